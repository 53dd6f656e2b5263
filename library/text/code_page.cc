/*
 * Converts single code page 866 bytes to UTF-8, with a variant that shows control bytes in caret
 * notation.
 */
#include "library/text/code_page.h"

namespace realcheck {

// Returns how many bytes of `out` were set and adds no terminator. For example, 0x80 is U+0410 and
// gives D0 90.
size_t Utf8FromCp866(uint8_t byte, char out[3]) {
  if (byte < 0x80) {
    out[0] = static_cast<char>(byte);
    return 1;
  }
  uint32_t c = kCp866UpperHalf[byte - 0x80];
  if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  out[0] = static_cast<char>(0xE0 | (c >> 12));
  out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[2] = static_cast<char>(0x80 | (c & 0x3F));
  return 3;
}

size_t ShownUtf8(uint8_t byte, char out[3]) {
  if (byte < 0x20 || byte == 0x7F) {
    out[0] = '^';
    out[1] = static_cast<char>(byte ^ 0x40);
    return 2;
  }
  return Utf8FromCp866(byte, out);
}

}  // namespace realcheck
