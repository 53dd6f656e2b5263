// Process start and end.
#ifndef REALCHECK_LIBRARY_PLATFORM_PROCESS_H_
#define REALCHECK_LIBRARY_PLATFORM_PROCESS_H_

namespace realcheck::platform {

// Puts the null device in place of a closed standard input, output or error, so that no file
// the checker opens takes the number where console text goes; makes a broken pipe or a file-size
// limit fail a write instead of ending the process.
void PrepareProcess();

// Flushes the console, leaving the terminal in its resting colour, and ends the process.
[[noreturn]] void EndProcess(int status);

}  // namespace realcheck::platform

#endif  // REALCHECK_LIBRARY_PLATFORM_PROCESS_H_
