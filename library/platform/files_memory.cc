#include <cstring>
#include <string_view>

#include "library/platform/files.h"
#include "library/platform/memory.h"

namespace realcheck::platform {

namespace {

// A run opens three files, each once.
constexpr size_t kMaxServed = 8;
constexpr size_t kMaxOpen = 8;

struct Served {
  std::string_view name;
  const uint8_t* data = nullptr;
  size_t size = 0;
};
Served served[kMaxServed];
size_t served_count = 0;

struct Open {
  const Served* file = nullptr;
  size_t position = 0;
};
Open open_files[kMaxOpen];

// The result file's three lines take well under 1 KiB.
char result_bytes[1024];
size_t result_size = 0;
bool result_written = false;

}  // namespace

namespace memory {

void ServeFile(std::string_view name, const uint8_t* data, size_t size) {
  for (size_t i = 0; i < served_count; ++i) {
    if (served[i].name == name) {
      served[i] = {name, data, size};
      return;
    }
  }
  if (served_count < kMaxServed) served[served_count++] = {name, data, size};
}

void ForgetFiles() {
  served_count = 0;
  for (Open& file : open_files) file = {};
  result_size = 0;
  result_written = false;
}

bool ResultFileWritten() { return result_written; }

std::string_view ResultFileBytes() { return std::string_view(result_bytes, result_size); }

}  // namespace memory

// A name not served is absent, as a missing file is.
OpenedFile OpenForReading(const NativeChar* path) {
  const std::string_view name(path);
  for (size_t i = 0; i < served_count; ++i) {
    if (served[i].name != name) continue;
    for (size_t handle = 0; handle < kMaxOpen; ++handle) {
      if (open_files[handle].file != nullptr) continue;
      open_files[handle] = {&served[i], 0};
      return {.handle = static_cast<FileHandle>(handle)};
    }
    return {.failure = OpenFailure::kTooManyFiles};
  }
  return {.failure = OpenFailure::kMissing};
}

bool FileIsMissing(const NativeChar* path) {
  for (size_t i = 0; i < served_count; ++i) {
    if (served[i].name == std::string_view(path)) return false;
  }
  return true;
}

intptr_t ReadFile(FileHandle file, void* buffer, size_t size) {
  Open& open = open_files[file];
  const size_t left = open.file->size - open.position;
  const size_t count = size < left ? size : left;
  if (count > 0) std::memcpy(buffer, open.file->data + open.position, count);
  open.position += count;
  return static_cast<intptr_t>(count);
}

void CloseFile(FileHandle file) {
  if (file >= 0 && static_cast<size_t>(file) < kMaxOpen) open_files[file] = {};
}

// The classic checker, which is what runs in memory, uses neither standard stream.
FileHandle StandardInputFile() { return kNoFile; }

bool WriteStandardOutput(const void* /*data*/, size_t /*size*/) { return true; }

// The memory side has no system codes: its one fault is its own.
WriteFailure WriteFailureOf(uint32_t /*system_code*/) { return WriteFailure::kOther; }

bool WriteNewFile(const NativeChar* /*path*/, const void* data, size_t size, WriteFault& fault) {
  result_written = true;
  result_size = 0;
  // More than the capture holds fails as a full disk would.
  if (size > sizeof(result_bytes)) {
    fault = {WriteFailure::kDiskFull, 0};
    return false;
  }
  std::memcpy(result_bytes, data, size);
  result_size = size;
  return true;
}

}  // namespace realcheck::platform
