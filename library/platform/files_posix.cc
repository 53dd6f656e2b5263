#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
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

WriteFault FaultOf(int error) {
  const auto code = static_cast<uint32_t>(error);
  return {WriteFailureOf(code), code};
}

// A write that takes nothing reports no error: the device is full.
bool WriteAll(int fd, const void* data, size_t size, WriteFault& fault) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t count = write(fd, p, size);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      fault = count < 0 ? FaultOf(errno) : FaultOf(ENOSPC);
      return false;
    }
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

bool FileIsMissing(const NativeChar* path) {
  struct stat status;
  if (stat(path, &status) == 0) return false;
  return Failed(errno).failure == OpenFailure::kMissing;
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
  WriteFault ignored;
  return WriteAll(STDOUT_FILENO, data, size, ignored);
}

WriteFailure WriteFailureOf(uint32_t system_code) {
  switch (static_cast<int>(system_code)) {
    case ENOENT:
      return WriteFailure::kNoFolder;
    case ENOTDIR:
      return WriteFailure::kNotAFolder;
    case EACCES:
    case EPERM:
      return WriteFailure::kNoAccess;
    case EISDIR:
      return WriteFailure::kIsFolder;
    case EROFS:
      return WriteFailure::kReadOnly;
    case ENOSPC:
    case EDQUOT:
      return WriteFailure::kDiskFull;
    case EFBIG:
      return WriteFailure::kTooLarge;
    case ENAMETOOLONG:
      return WriteFailure::kNameTooLong;
    case ETXTBSY:
    case EBUSY:
      return WriteFailure::kInUse;
    case EMFILE:
    case ENFILE:
      return WriteFailure::kTooManyFiles;
    case EIO:
      return WriteFailure::kIoError;
    default:
      return WriteFailure::kOther;
  }
}

bool WriteNewFile(const NativeChar* path, const void* data, size_t size, WriteFault& fault) {
  int fd;
  do {
    fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    fault = FaultOf(errno);
    return false;
  }
  const bool written = WriteAll(fd, data, size, fault);
  // A close that fails (data that did not go out) is as bad as a failed write.
  if (close(fd) != 0) {
    if (written) fault = FaultOf(errno);
    return false;
  }
  return written;
}

}  // namespace realcheck::platform
