/*
 * Puts a verdict on the console in two halves, the name and then the comment with the line end.
 * Both texts go through ShowColored, which restores the resting colour after what it writes.
 */
#include "library/protocols/console_line.h"

#include "library/platform/console.h"

namespace realcheck {

namespace {

constexpr unsigned kToneHz = 100;
constexpr unsigned kToneMs = 30;

// Writes the text in the colour, then returns to the resting colour.
void ShowColored(bool shown, uint8_t color, const ShortText& text) {
  if (!shown) return;
  platform::SetConsoleColor(color);
  platform::WriteConsoleText(text);
  platform::SetConsoleColor(platform::kRestingColor);
}

}  // namespace

void ShowVerdictName(const VerdictReport& report, bool shown) {
  // The early colour and the tone depend on the report alone, so they come even when `shown` is
  // false and the name is withheld.
  if (report.color_first) platform::SetConsoleColor(report.color);
  if (report.tone) platform::SoundTone(kToneHz, kToneMs);
  ShowColored(shown, report.color, RussianText(report.name));
}

void ShowVerdictEnd(const VerdictReport& report, bool shown) {
  ShowColored(shown, platform::kRestingColor, report.console_text);
  platform::WriteConsoleLineEnd();
}

void ShowVerdictLine(const VerdictReport& report, bool shown) {
  ShowVerdictName(report, shown);
  ShowVerdictEnd(report, shown);
}

}  // namespace realcheck
