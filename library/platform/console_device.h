// What the console needs of the system beneath it; the colours, the caret notation and the
// buffering are the same everywhere and live in console.cc.
#ifndef REALCHECK_LIBRARY_PLATFORM_CONSOLE_DEVICE_H_
#define REALCHECK_LIBRARY_PLATFORM_CONSOLE_DEVICE_H_

#include <cstddef>
#include <cstdint>

namespace realcheck::platform::console_device {

// "\n" or "\r\n".
extern const char kLineEnd[];

// Whether standard error is a terminal, which alone may get colours and the tone.
bool IsTerminal();

// UTF-8 bytes to standard error; failures are ignored.
void Write(const char* bytes, size_t size);

// Whether the terminal takes colours by a call rather than by ANSI sequences, and that call.
bool ColorsByCall();
void SetColorByCall(uint8_t color);

// Sounds the tone when `audible`, or waits as long; the text before it has gone out.
void Tone(unsigned frequency_hz, unsigned duration_ms, bool audible);

// Leaves the terminal as it was found, at exit.
void Release();

}  // namespace realcheck::platform::console_device

#endif  // REALCHECK_LIBRARY_PLATFORM_CONSOLE_DEVICE_H_
