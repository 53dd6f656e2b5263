// The text console: standard error, in UTF-8, coloured only on a terminal. Text is collected and
// goes out in as few writes as possible; a console that cannot be written changes nothing else.
#ifndef REALCHECK_LIBRARY_PLATFORM_CONSOLE_H_
#define REALCHECK_LIBRARY_PLATFORM_CONSOLE_H_

#include <cstdint>
#include <string_view>

#include "library/text/short_text.h"

namespace realcheck::platform {

inline constexpr uint8_t kRestingColor = 7;

// Sets the foreground colour by its index in the 16-colour text palette.
void SetConsoleColor(uint8_t color);

// Code page 866 text at the cursor; control bytes appear in caret notation.
void WriteConsoleText(const ShortText& text);

// Text already in the form it is shown in (UTF-8, no control bytes), as it is.
void WriteConsoleUtf8(std::string_view utf8);

void WriteConsoleLineEnd();

// The 100 Hz tone: the bell on a terminal that is not dumb, then the wait, terminal or not.
void SoundTone(unsigned frequency_hz, unsigned duration_ms);

// Whether standard error is a terminal, where a person reads it rather than a program.
bool ConsoleIsTerminal();

// Sends what was collected; restores the resting colour first when `at_exit` is set.
void FlushConsole(bool at_exit);

}  // namespace realcheck::platform

#endif  // REALCHECK_LIBRARY_PLATFORM_CONSOLE_H_
