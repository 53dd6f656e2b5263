#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

#include "library/platform/files.h"

namespace realcheck::platform {

FileHandle OpenForReading(const NativeChar* path) {
  int fd;
  do {
    fd = open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  return fd < 0 ? kNoFile : fd;
}

intptr_t ReadFile(FileHandle file, void* buffer, size_t size) {
  ssize_t count;
  do {
    count = read(static_cast<int>(file), buffer, size);
  } while (count < 0 && errno == EINTR);
  return count;
}

void CloseFile(FileHandle file) { close(static_cast<int>(file)); }

FileHandle StandardInputFile() { return STDIN_FILENO; }

namespace {

bool WriteAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t count = write(fd, p, size);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    p += count;
    size -= static_cast<size_t>(count);
  }
  return true;
}

}  // namespace

bool WriteStandardOutput(const void* data, size_t size) {
  return WriteAll(STDOUT_FILENO, data, size);
}

bool WriteNewFile(const NativeChar* path, const void* data, size_t size) {
  int fd;
  do {
    fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, data, size);
  // A close that fails (data that did not go out) is as bad as a failed write.
  return close(fd) == 0 && written;
}

}  // namespace realcheck::platform
