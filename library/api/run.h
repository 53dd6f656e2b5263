// One run of a jury's checker in one form: the form's start-up opens the three files, the
// jury's code runs, and the outcome, decided once, goes to the form's carrier, which ends the run.
#ifndef REALCHECK_LIBRARY_API_RUN_H_
#define REALCHECK_LIBRARY_API_RUN_H_

#include <string>

#include "library/api/forms.h"
#include "library/api/outcome.h"
#include "library/platform/native.h"

namespace realcheck::checker::detail {

// What the start-ups share: the files by path (a missing or unreadable input or answer fails the
// run on the jury's side, a missing output rejects it), then the jury's code, then the carrier.
struct RunFiles {
  const platform::NativeChar* input = nullptr;
  const platform::NativeChar* answer = nullptr;
  const platform::NativeChar* output = nullptr;  // null for standard input
  std::string input_name;                        // for messages, UTF-8
  std::string answer_name;
  std::string output_name;
};
// The files that the command line's arguments name, at these places; an output at 0 is standard
// input.
RunFiles ArgumentFiles(int input, int answer, int output);
[[noreturn]] void RunChecker(const RunFiles& files, OutcomeCarrier carrier);

}  // namespace realcheck::checker::detail

#endif  // REALCHECK_LIBRARY_API_RUN_H_
