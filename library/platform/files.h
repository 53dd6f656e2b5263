// Files by name: the three read-only streams and the result file.
#ifndef REALCHECK_LIBRARY_PLATFORM_FILES_H_
#define REALCHECK_LIBRARY_PLATFORM_FILES_H_

#include <cstddef>
#include <cstdint>

#include "library/platform/native.h"

namespace realcheck::platform {

using FileHandle = intptr_t;
inline constexpr FileHandle kNoFile = -1;

// Opens an existing file read-only, in binary; kNoFile when that fails.
FileHandle OpenForReading(const NativeChar* path);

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
