// The memory side of the platform layer: files are buffers served by name, the console is a
// buffer, the result file is captured, and the end of the process returns to the caller of
// RunProcess. One run at a time; nothing here is thread-safe, as a process has one run too.
// Standard input reads as a file that does not exist, and standard output is discarded: the
// classic checker, the one judged in memory, uses neither.
#ifndef REALCHECK_LIBRARY_PLATFORM_MEMORY_H_
#define REALCHECK_LIBRARY_PLATFORM_MEMORY_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace realcheck::platform::memory {

// Makes OpenForReading find `name`; the bytes stay the caller's and must outlive the run.
// Names not served do not exist. Serving a name again replaces its bytes.
void ServeFile(std::string_view name, const uint8_t* data, size_t size);

// Forgets every served file and the captured result file.
void ForgetFiles();

// Whether standard error acts as a terminal: colours (unless NO_COLOR is set) and the bell
// (unless TERM is dumb).
void SetTerminal(bool terminal);

// Runs `body` as main would run, until EndProcess, and gives the status it was given. The body
// must end through EndProcess; a body that returns ends with status 0, as main does.
int RunProcess(int argc, char** argv, void (*body)(int argc, char** argv));

// What was written to standard error since the last ClearConsole, in UTF-8 as a terminal gets
// it; past 16 KiB (far more than a run writes) further bytes are lost, as on a full console.
std::string_view ConsoleBytes();
void ClearConsole();

// Whether the run created a file, and its bytes (the last one created, as each run makes one).
bool ResultFileWritten();
std::string_view ResultFileBytes();

}  // namespace realcheck::platform::memory

#endif  // REALCHECK_LIBRARY_PLATFORM_MEMORY_H_
