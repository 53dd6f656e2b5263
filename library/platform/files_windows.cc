#include <windows.h>

#include "library/platform/files.h"

namespace realcheck::platform {

namespace {
HANDLE AsHandle(FileHandle file) { return reinterpret_cast<HANDLE>(file); }
}  // namespace

FileHandle OpenForReading(const NativeChar* path) {
  // Backup semantics let a folder open, so that it fails as a read error, as it does elsewhere.
  HANDLE file = CreateFileW(
      path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN | FILE_FLAG_BACKUP_SEMANTICS,
      nullptr);
  return file == INVALID_HANDLE_VALUE ? kNoFile : reinterpret_cast<FileHandle>(file);
}

intptr_t ReadFile(FileHandle file, void* buffer, size_t size) {
  DWORD count = 0;
  const DWORD wanted = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
  if (::ReadFile(AsHandle(file), buffer, wanted, &count, nullptr)) return count;
  // The writer of a pipe has gone: the data is complete.
  return GetLastError() == ERROR_BROKEN_PIPE ? 0 : -1;
}

void CloseFile(FileHandle file) { CloseHandle(AsHandle(file)); }

bool WriteNewFile(const NativeChar* path, const void* data, size_t size) {
  HANDLE file = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool written = true;
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    DWORD count = 0;
    if (!WriteFile(file, p, static_cast<DWORD>(size), &count, nullptr) || count == 0) {
      written = false;
      break;
    }
    p += count;
    size -= count;
  }
  return CloseHandle(file) != 0 && written;
}

}  // namespace realcheck::platform
