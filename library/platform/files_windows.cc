#include <windows.h>

#include <cwchar>
#include <string>

#include "library/platform/files.h"

namespace realcheck::platform {

namespace {

HANDLE AsHandle(FileHandle file) { return reinterpret_cast<HANDLE>(file); }

bool StartsWith(const std::wstring& text, const wchar_t* prefix) {
  return text.compare(0, std::wcslen(prefix), prefix) == 0;
}

// A path of MAX_PATH characters or more opens only in the extended form "\\?\", which the system
// takes literally: so it is made whole (current folder, "..", "/") first. Shorter paths, device
// names such as "NUL" among them, are passed on as given.
std::wstring OpenablePath(const NativeChar* path) {
  const DWORD needed = GetFullPathNameW(path, 0, nullptr, nullptr);
  if (needed == 0) return path;
  std::wstring full(needed, L'\0');
  const DWORD length = GetFullPathNameW(path, needed, full.data(), nullptr);
  if (length == 0 || length >= needed) return path;
  full.resize(length);
  if (full.size() < MAX_PATH || StartsWith(full, L"\\\\?\\") || StartsWith(full, L"\\\\.\\")) {
    return path;
  }
  if (StartsWith(full, L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

OpenedFile Failed(DWORD error) {
  OpenedFile failed;
  failed.system_code = error;
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:  // a name no file can have
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_CANT_RESOLVE_FILENAME:  // links that lead to no file
      failed.failure = OpenFailure::kMissing;
      break;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:  // another process holds the file without sharing it
    case ERROR_LOCK_VIOLATION:
      failed.failure = OpenFailure::kNoAccess;
      break;
    case ERROR_TOO_MANY_OPEN_FILES:
      failed.failure = OpenFailure::kTooManyFiles;
      break;
    case ERROR_IO_DEVICE:
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_SECTOR_NOT_FOUND:
      failed.failure = OpenFailure::kIoError;
      break;
    default:
      failed.failure = OpenFailure::kOther;
  }
  return failed;
}

WriteFault FaultOf(DWORD error) { return {WriteFailureOf(error), error}; }

// A write that takes nothing reports no error: the device is full.
bool WriteAll(HANDLE file, const void* data, size_t size, WriteFault& fault) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    DWORD count = 0;
    const DWORD wanted = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
    if (!WriteFile(file, p, wanted, &count, nullptr)) {
      fault = FaultOf(GetLastError());
      return false;
    }
    if (count == 0) {
      fault = FaultOf(ERROR_DISK_FULL);
      return false;
    }
    p += count;
    size -= count;
  }
  return true;
}

}  // namespace

// Opening never waits here: a pipe whose instances are all busy fails at once.
OpenedFile OpenForReading(const NativeChar* path) {
  // Backup semantics let a folder open, so that it fails as a read error, as it does elsewhere.
  // Sharing everything: the testing system may still hold the files open.
  HANDLE file = CreateFileW(
      OpenablePath(path).c_str(), GENERIC_READ,
      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return Failed(GetLastError());
  OpenedFile opened;
  opened.handle = reinterpret_cast<FileHandle>(file);
  return opened;
}

bool FileIsMissing(const NativeChar* path) {
  if (GetFileAttributesW(OpenablePath(path).c_str()) != INVALID_FILE_ATTRIBUTES) return false;
  return Failed(GetLastError()).failure == OpenFailure::kMissing;
}

intptr_t ReadFile(FileHandle file, void* buffer, size_t size) {
  DWORD count = 0;
  const DWORD wanted = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
  if (::ReadFile(AsHandle(file), buffer, wanted, &count, nullptr)) return count;
  // The writer of a pipe has gone: the data is complete.
  return GetLastError() == ERROR_BROKEN_PIPE ? 0 : -1;
}

void CloseFile(FileHandle file) { CloseHandle(AsHandle(file)); }

WriteFailure WriteFailureOf(uint32_t system_code) {
  switch (system_code) {
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILE_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return WriteFailure::kNoFolder;
    case ERROR_DIRECTORY:
      return WriteFailure::kNotAFolder;
    case ERROR_ACCESS_DENIED:
      return WriteFailure::kNoAccess;
    case ERROR_WRITE_PROTECT:
      return WriteFailure::kReadOnly;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return WriteFailure::kDiskFull;
    case ERROR_FILE_TOO_LARGE:
      return WriteFailure::kTooLarge;
    case ERROR_FILENAME_EXCED_RANGE:
      return WriteFailure::kNameTooLong;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
      return WriteFailure::kBadName;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
      return WriteFailure::kInUse;
    case ERROR_TOO_MANY_OPEN_FILES:
      return WriteFailure::kTooManyFiles;
    case ERROR_IO_DEVICE:
    case ERROR_CRC:
    case ERROR_WRITE_FAULT:
    case ERROR_SECTOR_NOT_FOUND:
      return WriteFailure::kIoError;
    default:
      return WriteFailure::kOther;
  }
}

bool WriteNewFile(const NativeChar* path, const void* data, size_t size, WriteFault& fault) {
  // Default security: the folder's inherited permissions, as a new file gets them anywhere.
  const std::wstring openable = OpenablePath(path);
  HANDLE file = CreateFileW(openable.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    // The system denies access to a folder's name as it does to a file it guards: tell them apart.
    const DWORD attributes = error == ERROR_ACCESS_DENIED ? GetFileAttributesW(openable.c_str())
                                                          : INVALID_FILE_ATTRIBUTES;
    const bool folder =
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    fault = folder ? WriteFault{WriteFailure::kIsFolder, error} : FaultOf(error);
    return false;
  }
  const bool written = WriteAll(file, data, size, fault);
  // A close that fails (data that did not go out) is as bad as a failed write.
  if (CloseHandle(file) == 0) {
    if (written) fault = FaultOf(GetLastError());
    return false;
  }
  return written;
}

FileHandle StandardInputFile() {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  return input == nullptr || input == INVALID_HANDLE_VALUE ? kNoFile
                                                           : reinterpret_cast<FileHandle>(input);
}

bool WriteStandardOutput(const void* data, size_t size) {
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  WriteFault ignored;
  return output != nullptr && output != INVALID_HANDLE_VALUE &&
         WriteAll(output, data, size, ignored);
}

}  // namespace realcheck::platform
