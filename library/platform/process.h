// Process start and end.
#ifndef REALCHECK_LIBRARY_PLATFORM_PROCESS_H_
#define REALCHECK_LIBRARY_PLATFORM_PROCESS_H_

#include <string_view>

#include "library/platform/files.h"

namespace realcheck::platform {

// Puts the null device in place of a closed standard input, output or error, so that no file
// the checker opens takes the number where console text goes; makes a broken pipe or a file-size
// limit fail a write instead of ending the process.
void PrepareProcess();

// Flushes the console, leaving the terminal in its resting colour, and ends the process.
[[noreturn]] void EndProcess(int status);

// The answer to an option such as --help or --version: its text on standard output, status 0.
[[noreturn]] inline void EndWithText(std::string_view text) {
  WriteStandardOutput(text.data(), text.size());
  EndProcess(0);
}

}  // namespace realcheck::platform

#endif  // REALCHECK_LIBRARY_PLATFORM_PROCESS_H_
