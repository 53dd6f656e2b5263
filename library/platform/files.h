// Files by name: the three read-only streams, and the new file a verdict is written to.
#ifndef REALCHECK_LIBRARY_PLATFORM_FILES_H_
#define REALCHECK_LIBRARY_PLATFORM_FILES_H_

#include <cstddef>
#include <cstdint>

#include "library/platform/native.h"

namespace realcheck::platform {

using FileHandle = intptr_t;
inline constexpr FileHandle kNoFile = -1;

// Why a file did not open: only an absent file is the contestant's doing.
enum class OpenFailure : uint8_t {
  kNone,
  kMissing,       // nothing by that name: no such file or folder, or links that lead nowhere
  kNoAccess,      // permissions
  kTooManyFiles,  // the process's or the system's limit of open files
  kIoError,       // the disk or the device failed
  kOther,         // another reason: see system_code
};

struct OpenedFile {
  FileHandle handle = kNoFile;
  OpenFailure failure = OpenFailure::kNone;
  uint32_t system_code = 0;  // the system's own error number when the open failed
};

// Opens an existing file read-only, in binary, without waiting: a FIFO that no writer holds
// opens at once and reads as the data it has. Reads block as usual.
OpenedFile OpenForReading(const NativeChar* path);

// Reads up to `size` bytes: the count read, 0 at the end of the data, -1 on a read error.
// Interrupted reads are retried.
intptr_t ReadFile(FileHandle file, void* buffer, size_t size);

// Errors are ignored: the checker has read what it needs.
void CloseFile(FileHandle file);

// Standard input, read like any opened file; closing it is harmless.
FileHandle StandardInputFile();

// Writes the bytes to standard output; false when they do not all go out.
bool WriteStandardOutput(const void* data, size_t size);

// Creates or truncates the file, writes the bytes and closes it; false when any step fails
// (including data that fails to go out when the file is closed).
bool WriteNewFile(const NativeChar* path, const void* data, size_t size);

}  // namespace realcheck::platform

#endif  // REALCHECK_LIBRARY_PLATFORM_FILES_H_
