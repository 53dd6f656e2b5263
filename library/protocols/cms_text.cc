#include "library/protocols/cms_text.h"

#include "library/text/code_page.h"

namespace realcheck {

size_t CmsShown(uint8_t byte, char out[6]) {
  // Byte 0x7F is a control byte, in caret notation already; of the upper half only the degree
  // sign, the middle dot, the currency sign and the no-break space fall below U+00C0.
  const uint32_t code_point = byte < 0x80 ? byte : kCp866UpperHalf[byte - 0x80];
  if (code_point < 0x80 || code_point >= 0xC0) return ShownUtf8(byte, out);
  constexpr char kHex[] = "0123456789ABCDEF";
  out[0] = '\\';
  out[1] = 'u';
  out[2] = '0';
  out[3] = '0';
  out[4] = kHex[code_point >> 4];
  out[5] = kHex[code_point & 15];
  return 6;
}

void AppendCmsText(MessageText& line, std::string_view cp866) {
  for (char c : cp866) {
    char shown[6];
    line.Append(std::string_view(shown, CmsShown(static_cast<uint8_t>(c), shown)));
  }
}

}  // namespace realcheck
