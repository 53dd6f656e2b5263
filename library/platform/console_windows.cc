#include <cstdlib>

#include <windows.h>

#include "library/code_page.h"
#include "library/platform/console.h"

namespace realcheck::platform {

namespace {

// Enough for everything one run writes; more is sent early.
char pending[4096];
size_t pending_size = 0;
uint8_t color_in_force = kRestingColor;
int console = -1;  // not yet asked

HANDLE ErrorHandle() { return GetStdHandle(STD_ERROR_HANDLE); }

bool IsConsole() {
  if (console < 0) {
    DWORD mode = 0;
    HANDLE handle = ErrorHandle();
    console = handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)
                  ? 1
                  : 0;
    if (console == 1) SetConsoleMode(handle, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
  }
  return console == 1;
}

bool ColorsWanted() {
  const char* no_color = std::getenv("NO_COLOR");
  return (no_color == nullptr || no_color[0] == '\0') && IsConsole();
}

void Send() {
  const size_t size = pending_size;
  pending_size = 0;
  HANDLE handle = ErrorHandle();
  if (size == 0 || handle == nullptr || handle == INVALID_HANDLE_VALUE) return;
  if (IsConsole()) {
    // The console's own wide-character call shows the text whatever its code page is.
    wchar_t wide[sizeof(pending)];
    const int units = MultiByteToWideChar(CP_UTF8, 0, pending, static_cast<int>(size), wide,
                                          static_cast<int>(sizeof(pending)));
    DWORD written = 0;
    if (units > 0) WriteConsoleW(handle, wide, static_cast<DWORD>(units), &written, nullptr);
    return;
  }
  const char* p = pending;
  size_t left = size;
  while (left > 0) {
    DWORD written = 0;
    if (!WriteFile(handle, p, static_cast<DWORD>(left), &written, nullptr) || written == 0) return;
    p += written;
    left -= written;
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

void WriteConsoleLineEnd() { Put("\r\n", 2); }

void SoundTone(unsigned frequency_hz, unsigned duration_ms) {
  Send();
  if (IsConsole() && Beep(frequency_hz, duration_ms)) return;
  Sleep(duration_ms);
}

void FlushConsole(bool at_exit) {
  if (at_exit && color_in_force != kRestingColor) {
    color_in_force = kRestingColor;
    if (ColorsWanted()) PutSequence(kRestingColor);
  }
  if (pending_size > 0) Send();
}

}  // namespace realcheck::platform
