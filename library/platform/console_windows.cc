#include <windows.h>

#include "library/platform/console_device.h"

namespace realcheck::platform::console_device {

namespace {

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

}  // namespace

const char kLineEnd[] = "\r\n";

bool IsTerminal() { return GetTarget() != Target::kFile; }

void Write(const char* bytes, size_t size) {
  if (GetTarget() == Target::kFile) {
    if (console_handle == nullptr || console_handle == INVALID_HANDLE_VALUE) return;
    // The bytes unchanged to a file or pipe; a console that cannot be written changes nothing.
    while (size > 0) {
      DWORD written = 0;
      if (!WriteFile(console_handle, bytes, static_cast<DWORD>(size), &written, nullptr) ||
          written == 0) {
        return;
      }
      bytes += written;
      size -= written;
    }
    return;
  }
  // The console's own wide-character call shows the text whatever code page the console has.
  // UTF-8 never takes more units of UTF-16 than it has bytes.
  wchar_t wide[4096];
  const int units = size > sizeof(wide) / sizeof(wide[0])
                        ? 0
                        : MultiByteToWideChar(CP_UTF8, 0, bytes, static_cast<int>(size), wide,
                                              static_cast<int>(sizeof(wide) / sizeof(wide[0])));
  const wchar_t* p = wide;
  DWORD left = units > 0 ? static_cast<DWORD>(units) : 0;
  while (left > 0) {
    DWORD written = 0;
    if (!WriteConsoleW(console_handle, p, left, &written, nullptr) || written == 0) return;
    p += written;
    left -= written;
  }
}

bool ColorsByCall() { return GetTarget() == Target::kOldConsole; }

void SetColorByCall(uint8_t color) {
  // The text palette's indices are the console's foreground attribute bits.
  const WORD attributes = color == 7
                              ? attributes_at_start
                              : static_cast<WORD>((attributes_at_start & 0xFFF0) | (color & 15));
  SetConsoleTextAttribute(console_handle, attributes);
}

// Beep plays the tone itself and returns when it is over; without a console, or where the system
// has no way to sound it, the run waits as long instead.
void Tone(unsigned frequency_hz, unsigned duration_ms, bool audible) {
  if (audible && Beep(frequency_hz, duration_ms)) return;
  Sleep(duration_ms);
}

// The console outlives the process: hand it back as it was found.
void Release() {
  if (target == Target::kTerminal) SetConsoleMode(console_handle, mode_at_start);
}

}  // namespace realcheck::platform::console_device
