// Code page 866 as the tests know it, typed from another codec's output rather than taken from the
// library, so that the expected bytes of a message do not come from the code under test.
#ifndef REALCHECK_TESTS_E2E_CP866_TABLE_H_
#define REALCHECK_TESTS_E2E_CP866_TABLE_H_

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace realcheck::e2e {

// The characters of the bytes 0x80 to 0xFF, in order; every one lies in the Basic Multilingual
// Plane, so one UTF-16 unit is one code point. The last is the no-break space.
inline constexpr char16_t kCp866High[] =
    u"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмноп"
    u"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    u"рстуфхцчшщъыьэюяЁёЄєЇїЎў°∙·√№¤■\u00A0";
static_assert(sizeof(kCp866High) / sizeof(kCp866High[0]) == 128 + 1);

inline std::string Utf8Of(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

// The code page 866 bytes of a UTF-8 text the test wrote; a character outside the code page is a
// mistake in the test and stops it.
inline std::string Cp(std::string_view utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<uint8_t>(utf8[i]);
    char32_t c;
    if (lead < 0x80) {
      c = lead;
      i += 1;
    } else if ((lead & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
      c = static_cast<char32_t>(((lead & 0x1F) << 6) | (static_cast<uint8_t>(utf8[i + 1]) & 0x3F));
      i += 2;
    } else if ((lead & 0xF0) == 0xE0 && i + 2 < utf8.size()) {
      c = static_cast<char32_t>(((lead & 0x0F) << 12) |
                                ((static_cast<uint8_t>(utf8[i + 1]) & 0x3F) << 6) |
                                (static_cast<uint8_t>(utf8[i + 2]) & 0x3F));
      i += 3;
    } else {
      std::abort();
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    size_t k = 0;
    while (k < 128 && kCp866High[k] != c) ++k;
    if (k == 128) std::abort();
    out += static_cast<char>(0x80 + k);
  }
  return out;
}

// What the console shows for code page 866 bytes: UTF-8, with control bytes in caret notation.
inline std::string Shown(std::string_view cp866) {
  std::string out;
  for (char ch : cp866) {
    const auto byte = static_cast<uint8_t>(ch);
    if (byte < 0x20) {
      out += '^';
      out += static_cast<char>('@' + byte);
    } else if (byte == 0x7F) {
      out += "^?";
    } else if (byte < 0x80) {
      out += static_cast<char>(byte);
    } else {
      out += Utf8Of(kCp866High[byte - 0x80]);
    }
  }
  return out;
}

}  // namespace realcheck::e2e

#endif  // REALCHECK_TESTS_E2E_CP866_TABLE_H_
