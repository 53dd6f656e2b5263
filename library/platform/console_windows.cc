#include <windows.h>

#include <cstdlib>

#include "library/code_page.h"
#include "library/platform/console.h"

namespace realcheck::platform {

namespace {

// Enough for everything one run writes; more is sent early, always between whole characters.
char pending[4096];
size_t pending_size = 0;
uint8_t color_in_force = kRestingColor;

enum class Target {
  kUnknown,    // not yet asked
  kFile,       // a file or pipe (or nothing at all): plain bytes
  kTerminal,   // a console that understands the colour sequences
  kOldConsole  // a console without virtual-terminal processing: colours by attribute
};
Target target = Target::kUnknown;
HANDLE console_handle = nullptr;
DWORD mode_at_start = 0;
WORD attributes_at_start = 0;

Target GetTarget() {
  if (target != Target::kUnknown) return target;
  target = Target::kFile;
  console_handle = GetStdHandle(STD_ERROR_HANDLE);
  if (console_handle == nullptr || console_handle == INVALID_HANDLE_VALUE) return target;
  if (!GetConsoleMode(console_handle, &mode_at_start)) return target;
  if (SetConsoleMode(console_handle, mode_at_start | ENABLE_PROCESSED_OUTPUT |
                                         ENABLE_VIRTUAL_TERMINAL_PROCESSING)) {
    target = Target::kTerminal;
    return target;
  }
  // Consoles older than Windows 10 show the sequences as text.
  CONSOLE_SCREEN_BUFFER_INFO info;
  attributes_at_start =
      GetConsoleScreenBufferInfo(console_handle, &info) ? info.wAttributes : WORD{0x07};
  target = Target::kOldConsole;
  return target;
}

bool IsConsole() { return GetTarget() != Target::kFile; }

bool ColorsWanted() {
  const char* no_color = std::getenv("NO_COLOR");
  return (no_color == nullptr || no_color[0] == '\0') && IsConsole();
}

void Send() {
  const size_t size = pending_size;
  pending_size = 0;
  if (size == 0) return;
  if (GetTarget() == Target::kFile) {
    if (console_handle == nullptr || console_handle == INVALID_HANDLE_VALUE) return;
    // The bytes unchanged to a file or pipe; a console that cannot be written changes nothing.
    const char* p = pending;
    size_t left = size;
    while (left > 0) {
      DWORD written = 0;
      if (!WriteFile(console_handle, p, static_cast<DWORD>(left), &written, nullptr) ||
          written == 0) {
        return;
      }
      p += written;
      left -= written;
    }
    return;
  }
  // The console's own wide-character call shows the text whatever code page the console has.
  wchar_t wide[sizeof(pending)];
  const int units = MultiByteToWideChar(CP_UTF8, 0, pending, static_cast<int>(size), wide,
                                        static_cast<int>(sizeof(pending)));
  const wchar_t* p = wide;
  DWORD left = units > 0 ? static_cast<DWORD>(units) : 0;
  while (left > 0) {
    DWORD written = 0;
    if (!WriteConsoleW(console_handle, p, left, &written, nullptr) || written == 0) return;
    p += written;
    left -= written;
  }
}

void Put(const char* bytes, size_t size) {
  if (sizeof(pending) - pending_size < size) Send();
  for (size_t i = 0; i < size; ++i) pending[pending_size++] = bytes[i];
}

void PutColor(uint8_t color) {
  if (GetTarget() == Target::kOldConsole) {
    // The text palette's indices are the console's foreground attribute bits.
    Send();
    const WORD attributes = color == kRestingColor
                                ? attributes_at_start
                                : static_cast<WORD>((attributes_at_start & 0xFFF0) | (color & 15));
    SetConsoleTextAttribute(console_handle, attributes);
    return;
  }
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
  if (ColorsWanted()) PutColor(color);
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

// Beep plays the tone itself and returns when it is over; without a console, or where the system
// has no way to sound it, the run waits as long instead.
void SoundTone(unsigned frequency_hz, unsigned duration_ms) {
  Send();
  if (IsConsole() && Beep(frequency_hz, duration_ms)) return;
  Sleep(duration_ms);
}

void FlushConsole(bool at_exit) {
  if (at_exit && color_in_force != kRestingColor) {
    color_in_force = kRestingColor;
    if (ColorsWanted()) PutColor(kRestingColor);
  }
  if (pending_size > 0) Send();
  // The console outlives the process: hand it back as it was found.
  if (at_exit && target == Target::kTerminal) SetConsoleMode(console_handle, mode_at_start);
}

}  // namespace realcheck::platform
