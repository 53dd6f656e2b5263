// Start-up of the classic checker:
//   realcheck INPUT OUTPUT ANSWER [RESULT_FILE]
#ifndef REALCHECK_LIBRARY_PROTOCOLS_CLASSIC_STARTUP_H_
#define REALCHECK_LIBRARY_PROTOCOLS_CLASSIC_STARTUP_H_

#include "library/protocols/classic_carrier.h"
#include "library/verdict.h"

namespace realcheck {

// Returns only when the command line is good and the three streams are open; from the first
// thing it does, verdicts go out through `carrier` (see StartClassicRun).
void StartUpClassic(int argc, char** argv, VerdictCarrier carrier = CarryOutClassicVerdict);

}  // namespace realcheck

#endif  // REALCHECK_LIBRARY_PROTOCOLS_CLASSIC_STARTUP_H_
