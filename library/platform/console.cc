/*
 * Text and colour sequences gather in one buffer, which goes to console_device when the next piece
 * does not fit, before a tone or a colour set by call, and on a flush. A line end sends nothing by
 * itself, so a run must end with FlushConsole(true) or its last text is lost.
 */
#include "library/platform/console.h"

#include <cstdlib>
#include <cstring>

#include "library/platform/console_device.h"
#include "library/text/code_page.h"

namespace realcheck::platform {

namespace {

// Enough for everything one run writes; more is sent early, always between whole characters.
char pending[4096];
size_t pending_size = 0;
uint8_t color_in_force = kRestingColor;

// A terminal that says it is dumb takes neither colour sequences nor the bell.
bool TerminalControlsWanted() {
  const char* term = std::getenv("TERM");
  return console_device::IsTerminal() && (term == nullptr || std::strcmp(term, "dumb") != 0);
}

bool ColorsWanted() {
  const char* no_color = std::getenv("NO_COLOR");
  return (no_color == nullptr || no_color[0] == '\0') && TerminalControlsWanted();
}

void Send() {
  if (pending_size == 0) return;
  console_device::Write(pending, pending_size);
  pending_size = 0;
}

void Put(const char* bytes, size_t size) {
  // With 4094 bytes pending, a 3-byte character sends those first and then starts the empty
  // buffer, so it is never split.
  if (sizeof(pending) - pending_size < size) Send();
  for (size_t i = 0; i < size; ++i) pending[pending_size++] = bytes[i];
}

void PutColor(uint8_t color) {
  if (console_device::ColorsByCall()) {
    Send();  // the call must not overtake the text before it
    console_device::SetColorByCall(color);
    return;
  }
  // Palette order, where 1 is blue and 4 is red, unlike ANSI's 34 and 31. Entry 7 resets to the
  // terminal's own colours instead of forcing white.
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
  // Recorded even when no colour is shown, so repeated requests return early.
  color_in_force = color;
  if (ColorsWanted()) PutColor(color);
}

void WriteConsoleText(const ShortText& text) {
  for (char c : text.view()) {
    char shown[3];
    Put(shown, ShownUtf8(static_cast<uint8_t>(c), shown));
  }
}

void WriteConsoleUtf8(std::string_view utf8) { Put(utf8.data(), utf8.size()); }

void WriteConsoleLineEnd() {
  size_t size = 0;
  while (console_device::kLineEnd[size] != '\0') ++size;
  Put(console_device::kLineEnd, size);
}

void SoundTone(unsigned frequency_hz, unsigned duration_ms) {
  // Tone bypasses the buffer, so earlier text must go out first.
  Send();
  console_device::Tone(frequency_hz, duration_ms, TerminalControlsWanted());
}

bool ConsoleIsTerminal() { return console_device::IsTerminal(); }

void FlushConsole(bool at_exit) {
  if (at_exit && color_in_force != kRestingColor) {
    color_in_force = kRestingColor;
    if (ColorsWanted()) PutColor(kRestingColor);
  }
  Send();
  // Comes after the send, because on Windows it restores a console mode that may not understand
  // the colour sequences just written.
  if (at_exit) console_device::Release();
}

}  // namespace realcheck::platform
