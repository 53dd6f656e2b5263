#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

#include "library/platform/files.h"

namespace realcheck::platform {

namespace {

OpenedFile Failed(int error) {
  OpenedFile failed;
  failed.system_code = static_cast<uint32_t>(error);
  switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ELOOP:  // links that lead to no file
      failed.failure = OpenFailure::kMissing;
      break;
    case EACCES:
    case EPERM:
      failed.failure = OpenFailure::kNoAccess;
      break;
    case EMFILE:
    case ENFILE:
      failed.failure = OpenFailure::kTooManyFiles;
      break;
    case EIO:
      failed.failure = OpenFailure::kIoError;
      break;
    default:
      failed.failure = OpenFailure::kOther;
  }
  return failed;
}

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

OpenedFile OpenForReading(const NativeChar* path) {
  // A FIFO's open waits for a writer unless it is non-blocking. Reads must block again, though:
  // a non-blocking read of a FIFO whose writer is silent would fail at once.
  int fd;
  do {
    fd = open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return Failed(errno);
  // Of the status flags that F_SETFL sets, the open above asked for O_NONBLOCK alone.
  if (fcntl(fd, F_SETFL, 0) == -1) {
    const int error = errno;
    close(fd);
    return Failed(error);
  }
  OpenedFile opened;
  opened.handle = fd;
  return opened;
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
