// Files by name: the three read-only streams, and the new file a verdict is written to.
#ifndef REALCHECK_LIBRARY_PLATFORM_FILES_H_
#define REALCHECK_LIBRARY_PLATFORM_FILES_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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

// Whether nothing at all is found by that name, as an open that fails with kMissing finds
// nothing; the name is only looked up, never opened.
bool FileIsMissing(const NativeChar* path);

// Reads up to `size` bytes: the count read, 0 at the end of the data, -1 on a read error.
// Interrupted reads are retried.
intptr_t ReadFile(FileHandle file, void* buffer, size_t size);

// Errors are ignored: the checker has read what it needs.
void CloseFile(FileHandle file);

// Standard input, read like any opened file; closing it is harmless.
FileHandle StandardInputFile();

// Writes the bytes to standard output; false when they do not all go out.
bool WriteStandardOutput(const void* data, size_t size);

// Why a file could not be written. Each side maps its system's codes here, so that the words
// below are the same on every machine.
enum class WriteFailure : uint8_t {
  kNone,
  kNoFolder,      // a folder on the path does not exist
  kNotAFolder,    // a name on the path is a file, not a folder
  kNoAccess,      // permissions
  kIsFolder,      // the name is a folder's
  kReadOnly,      // a read-only file system or medium
  kDiskFull,      // no space left, or the quota used up
  kTooLarge,      // larger than the file system or the process's limit allows
  kNameTooLong,   // the name or a part of it is too long
  kBadName,       // a name no file can have
  kInUse,         // the file is a running program, or held by another process
  kTooManyFiles,  // the process's or the system's limit of open files
  kIoError,       // the disk or the device failed
  kOther,         // another reason: see system_code
};

struct WriteFault {
  WriteFailure failure = WriteFailure::kNone;
  uint32_t system_code = 0;  // the system's own error number when it gave one
};

// The side's mapping of its system's error number (errno, or a Windows error code).
WriteFailure WriteFailureOf(uint32_t system_code);

// Creates or truncates the file, writes the bytes and closes it; false when any step fails
// (including data that fails to go out when the file is closed), with `fault` saying why.
bool WriteNewFile(const NativeChar* path, const void* data, size_t size, WriteFault& fault);
inline bool WriteNewFile(const NativeChar* path, const void* data, size_t size) {
  WriteFault ignored;
  return WriteNewFile(path, data, size, ignored);
}

// Why a write failed, in a few English words of our own; a reason of no kind above is named by
// the system's code.
inline std::string WriteFaultWords(const WriteFault& fault) {
  std::string_view words;
  switch (fault.failure) {
    case WriteFailure::kNoFolder:
      words = "there is no such folder";
      break;
    case WriteFailure::kNotAFolder:
      words = "a part of the path is not a folder";
      break;
    case WriteFailure::kNoAccess:
      words = "permission denied";
      break;
    case WriteFailure::kIsFolder:
      words = "it is a folder";
      break;
    case WriteFailure::kReadOnly:
      words = "the file system is read-only";
      break;
    case WriteFailure::kDiskFull:
      words = "the disk is full";
      break;
    case WriteFailure::kTooLarge:
      words = "the file is too large";
      break;
    case WriteFailure::kNameTooLong:
      words = "the name is too long";
      break;
    case WriteFailure::kBadName:
      words = "no file can have that name";
      break;
    case WriteFailure::kInUse:
      words = "the file is in use";
      break;
    case WriteFailure::kTooManyFiles:
      words = "too many open files";
      break;
    case WriteFailure::kIoError:
      words = "an input/output error";
      break;
    case WriteFailure::kNone:
    case WriteFailure::kOther:
      return "system error code " + std::to_string(fault.system_code);
  }
  return std::string(words);
}

}  // namespace realcheck::platform

#endif  // REALCHECK_LIBRARY_PLATFORM_FILES_H_
