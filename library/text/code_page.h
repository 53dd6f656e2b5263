// Code page 866, the one encoding of every text inside the checker. Messages are written in the
// sources as UTF-8 and converted at compile time; names from the command line at run time.
#ifndef REALCHECK_LIBRARY_CODE_PAGE_H_
#define REALCHECK_LIBRARY_CODE_PAGE_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "library/base/cxx17.h"
#include "library/text/short_text.h"

namespace realcheck {

// Unicode code points of the bytes 0x80 to 0xFF; the bytes below 0x80 are ASCII.
inline constexpr uint16_t kCp866UpperHalf[128] = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // 80
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // 88
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // 90
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // 98
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // A0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // E0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // E8
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,  // F8
};

// The code page 866 byte of a code point, or '?' where the code page lacks it.
constexpr char Cp866FromCodePoint(uint32_t code_point) {
  if (code_point < 0x80) return static_cast<char>(code_point);
  for (size_t i = 0; i < 128; ++i) {
    if (kCp866UpperHalf[i] == code_point) return static_cast<char>(0x80 + i);
  }
  return '?';
}

// Decodes one UTF-8 sequence at text[*pos]; gives false (and leaves *pos) when the bytes there are
// not well-formed UTF-8 (overlong forms, surrogates and code points past U+10FFFF included).
constexpr bool DecodeUtf8(std::string_view text, size_t* pos, uint32_t* code_point) {
  size_t i = *pos;
  auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  uint8_t lead = byte(i);
  size_t length = 0;
  uint32_t value = 0;
  uint32_t minimum = 0;
  if (lead < 0x80) {
    *code_point = lead;
    *pos = i + 1;
    return true;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1Fu, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0Fu, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07u, minimum = 0x10000;
  } else {
    return false;
  }
  if (text.size() - i < length) return false;
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return false;
    value = (value << 6) | (byte(i + k) & 0x3Fu);
  }
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
  *code_point = value;
  *pos = i + length;
  return true;
}

// A name as it enters a message: valid UTF-8 is converted character by character, anything else
// is taken byte for byte. The result is cut to 255 characters.
constexpr ShortText Cp866FromUtf8(std::string_view text) {
  ShortText out;
  size_t pos = 0;
  while (pos < text.size()) {
    uint32_t code_point = 0;
    if (!DecodeUtf8(text, &pos, &code_point)) return ShortText(text);
    out.Append(Cp866FromCodePoint(code_point));
  }
  return out;
}

// For the checker's own messages, written in the sources as UTF-8: evaluated at compile time.
REALCHECK_CONSTEVAL ShortText Cp866(std::basic_string_view<Utf8Char> utf8) {
  char bytes[4 * ShortText::kMaxLength] = {};
  size_t n = 0;
  for (Utf8Char c : utf8) bytes[n++] = static_cast<char>(c);
  return Cp866FromUtf8(std::string_view(bytes, n));
}

// Writes the UTF-8 form of one code page 866 byte; gives its length (1 to 3).
size_t Utf8FromCp866(uint8_t byte, char out[3]);

// One byte as a message shows it to a reader: the control bytes 0x00 to 0x1F and 0x7F in caret
// notation (^@ to ^_, ^?), so that a contestant's file cannot drive a terminal; every other byte as
// its character's UTF-8. Gives the length (1 to 3).
size_t ShownUtf8(uint8_t byte, char out[3]);

}  // namespace realcheck

#endif  // REALCHECK_LIBRARY_CODE_PAGE_H_
