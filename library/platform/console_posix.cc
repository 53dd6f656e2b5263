#include <cerrno>
#include <ctime>

#include <unistd.h>

#include "library/platform/console_device.h"

namespace realcheck::platform::console_device {

namespace {

constexpr int kConsole = STDERR_FILENO;
int terminal = -1;  // not yet asked: most runs never need to

}  // namespace

const char kLineEnd[] = "\n";

bool IsTerminal() {
  if (terminal < 0) terminal = isatty(kConsole) == 1 ? 1 : 0;
  return terminal == 1;
}

void Write(const char* bytes, size_t size) {
  while (size > 0) {
    const ssize_t count = write(kConsole, bytes, size);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return;  // a console that cannot be written changes nothing else
    bytes += count;
    size -= static_cast<size_t>(count);
  }
}

bool ColorsByCall() { return false; }

void SetColorByCall(uint8_t /*color*/) {}

// A terminal's bell stands for the tone; the wait is kept either way.
void Tone(unsigned /*frequency_hz*/, unsigned duration_ms, bool audible) {
  if (audible) Write("\a", 1);
  timespec wait = {static_cast<time_t>(duration_ms / 1000),
                   static_cast<long>(duration_ms % 1000) * 1000000L};
  while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
  }
}

void Release() {}

}  // namespace realcheck::platform::console_device
