// Start-up of the output validator of the problem package format:
//   realcheck-validator INPUT ANSWER FEEDBACK_DIR [ARGS...] < OUTPUT
#ifndef REALCHECK_LIBRARY_VALIDATOR_STARTUP_H_
#define REALCHECK_LIBRARY_VALIDATOR_STARTUP_H_

#include "library/text/short_text.h"

namespace realcheck {

// How messages name the contestant's output, which has no file name of its own.
ShortText StandardInputName();

// Returns only when the command line is good and the three streams are open, the output on
// standard input. The tolerance is fixed, so any argument after the feedback folder is a fault
// of the problem's author and fails the run, naming it.
void StartUpValidator(int argc, char** argv);

}  // namespace realcheck

#endif  // REALCHECK_LIBRARY_VALIDATOR_STARTUP_H_
