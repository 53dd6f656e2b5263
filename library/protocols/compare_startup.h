// Start-up of realcheck-compare, one program in three roles, chosen by its command line and by
// its own data:
//   realcheck-compare INPUT ANSWER FEEDBACK_DIR [ARGUMENTS...] < OUTPUT
//       the package format's output validator;
//   realcheck-compare --write-cms-checker CHECKER [ARGUMENTS...]
//       writes CHECKER, a copy of this program with the arguments built in;
//   CHECKER INPUT CORRECT_OUTPUT CONTESTANT_OUTPUT [batch|outputonly]
//       that copy, as CMS starts its checker.
// A judge passes file paths, so a first argument that starts with "--" is always an option.
#ifndef REALCHECK_LIBRARY_PROTOCOLS_COMPARE_STARTUP_H_
#define REALCHECK_LIBRARY_PROTOCOLS_COMPARE_STARTUP_H_

namespace realcheck {

// Runs the program as its command line and its data say, and ends the process.
[[noreturn]] void RunCompare(int argc, char** argv);

}  // namespace realcheck

#endif  // REALCHECK_LIBRARY_PROTOCOLS_COMPARE_STARTUP_H_
