#include <cstring>
#include <string_view>

#include "library/platform/console_device.h"
#include "library/platform/memory.h"

namespace realcheck::platform {

namespace {

char console_bytes[16 << 10];
size_t console_size = 0;
bool terminal = false;

}  // namespace

namespace memory {

void SetTerminal(bool is_terminal) { terminal = is_terminal; }

std::string_view ConsoleBytes() { return std::string_view(console_bytes, console_size); }

void ClearConsole() { console_size = 0; }

}  // namespace memory

namespace console_device {

const char kLineEnd[] = "\n";

bool IsTerminal() { return terminal; }

void Write(const char* bytes, size_t size) {
  const size_t room = sizeof(console_bytes) - console_size;
  const size_t count = size < room ? size : room;
  std::memcpy(console_bytes + console_size, bytes, count);
  console_size += count;
}

bool ColorsByCall() { return false; }

void SetColorByCall(uint8_t /*color*/) {}

// The bell as on a terminal; the wait would only hold up the caller, and changes no byte.
void Tone(unsigned /*frequency_hz*/, unsigned /*duration_ms*/, bool audible) {
  if (audible) Write("\a", 1);
}

void Release() {}

}  // namespace console_device

}  // namespace realcheck::platform
