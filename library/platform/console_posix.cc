#include <cerrno>
#include <cstdlib>
#include <ctime>

#include <unistd.h>

#include "library/code_page.h"
#include "library/platform/console.h"

namespace realcheck::platform {

namespace {

constexpr int kConsole = STDERR_FILENO;

// Enough for everything one run writes; more is sent early.
char pending[4096];
size_t pending_size = 0;
uint8_t color_in_force = kRestingColor;
int terminal = -1;  // not yet asked

bool IsTerminal() {
  if (terminal < 0) terminal = isatty(kConsole) == 1 ? 1 : 0;
  return terminal == 1;
}

bool ColorsWanted() {
  const char* no_color = std::getenv("NO_COLOR");
  return (no_color == nullptr || no_color[0] == '\0') && IsTerminal();
}

void Send() {
  const char* p = pending;
  size_t size = pending_size;
  pending_size = 0;
  while (size > 0) {
    ssize_t count = write(kConsole, p, size);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return;  // a console that cannot be written changes nothing else
    p += count;
    size -= static_cast<size_t>(count);
  }
}

void Put(const char* bytes, size_t size) {
  if (sizeof(pending) - pending_size < size) Send();
  for (size_t i = 0; i < size; ++i) pending[pending_size++] = bytes[i];
}

void PutSequence(uint8_t color) {
  static constexpr const char* kSequences[16] = {"\x1b[30m", "\x1b[34m", "\x1b[32m", "\x1b[36m",
                                                 "\x1b[31m", "\x1b[35m", "\x1b[33m", "\x1b[0m",
                                                 "\x1b[90m", "\x1b[94m", "\x1b[92m", "\x1b[96m",
                                                 "\x1b[91m", "\x1b[95m", "\x1b[93m", "\x1b[97m"};
  const char* sequence = kSequences[color & 15];
  size_t size = 0;
  while (sequence[size] != '\0') ++size;
  Put(sequence, size);
}

}  // namespace

void SetConsoleColor(uint8_t color) {
  if (color == color_in_force) return;
  color_in_force = color;
  if (ColorsWanted()) PutSequence(color);
}

void WriteConsoleText(const ShortText& text) {
  for (char c : text.view()) {
    const uint8_t byte = static_cast<uint8_t>(c);
    // Control bytes come from contestants' files: never let them drive the terminal.
    if (byte < 0x20 || byte == 0x7F) {
      const char caret[2] = {'^', static_cast<char>(byte ^ 0x40)};
      Put(caret, 2);
    } else {
      char utf8[3];
      Put(utf8, Utf8FromCp866(byte, utf8));
    }
  }
}

void WriteConsoleLineEnd() { Put("\n", 1); }

void SoundTone(unsigned /*frequency_hz*/, unsigned duration_ms) {
  if (IsTerminal()) Put("\a", 1);
  Send();
  timespec wait = {static_cast<time_t>(duration_ms / 1000),
                   static_cast<long>(duration_ms % 1000) * 1000000L};
  while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
  }
}

void FlushConsole(bool at_exit) {
  if (at_exit && color_in_force != kRestingColor) {
    color_in_force = kRestingColor;
    if (ColorsWanted()) PutSequence(kRestingColor);
  }
  if (pending_size > 0) Send();
}

}  // namespace realcheck::platform
