/*
 * Turns message text into forms that a terminal or CMS can take. ShownText walks the bytes once
 * and either copies or escapes what it meets; CmsLine cuts a message at its line feeds and passes
 * each piece through ShownText. ArgumentUtf8 stands apart, and makes UTF-8 of a command-line
 * argument.
 */
#include "library/protocols/compare_text.h"

#include <cstddef>

#include "library/compare/shown_text.h"
#include "library/text/code_page.h"

namespace realcheck {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

}  // namespace

std::string ShownText(std::string_view text, ShownForm form) {
  // C1 controls (U+0080 to U+009F) include the one-character CSI that some terminals obey.
  const uint32_t escaped_below = form == ShownForm::kCms ? 0xC0 : 0xA0;
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    const auto byte = static_cast<uint8_t>(text[pos]);
    if (byte < 0x20 || byte == 0x7F) {
      out += '^';
      // Flipping bit 6 gives the caret letter: 0x1B becomes '[' and 0x7F becomes '?'.
      out += static_cast<char>(byte ^ 0x40);
      ++pos;
      continue;
    }
    const size_t start = pos;
    uint32_t code_point = 0;
    if (!DecodeUtf8(text, &pos, &code_point)) {
      out += "\\x";
      out += kHexDigits[byte >> 4];
      out += kHexDigits[byte & 15];
      ++pos;
    } else if ((code_point >= 0x80 && code_point < escaped_below) ||
               compare::IsInvisibleCharacter(code_point)) {
      compare::AppendCodePointEscape(out, code_point);
    } else {
      // The source bytes are copied as they stand, so a kept character needs no encoding again.
      out.append(text.substr(start, pos - start));
    }
  }
  return out;
}

std::string CmsLine(std::string_view message) {
  std::string line;
  while (!message.empty()) {
    const size_t end = message.find('\n');
    std::string_view piece = message.substr(0, end);
    // The message's indented lines read as well without the indent, after the joint.
    while (!piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
    if (!piece.empty()) {
      // Blank lines leave no joint: "a\n\n  b\n" gives "a | b".
      if (!line.empty()) line += " | ";
      // Escaping comes after the split, since ShownText would turn the line feeds into ^J.
      line += ShownText(piece, ShownForm::kCms);
    }
    // Without a last line feed, npos + 1 would wrap to 0 and the loop would never end.
    message.remove_prefix(end == std::string_view::npos ? message.size() : end + 1);
  }
  return line;
}

std::string ArgumentUtf8(const platform::NativeChar* argument) {
  std::string out;
  for (const platform::NativeChar* p = argument; *p != 0; ++p) {
    if constexpr (sizeof(platform::NativeChar) == 1) {
      out += static_cast<char>(*p);
    } else {
      const auto unit = static_cast<uint32_t>(static_cast<uint16_t>(*p));
      // At worst this reads the closing zero, which is no low surrogate.
      const auto next = static_cast<uint32_t>(static_cast<uint16_t>(p[1]));
      uint32_t code_point = unit;
      if (unit >= 0xD800 && unit <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF) {
        // For example, D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
        code_point = 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00);
        ++p;
      } else if (unit >= 0xD800 && unit <= 0xDFFF) {
        code_point = 0xFFFD;
      }
      // UTF-8 of the code point, written here: only this side needs it.
      if (code_point < 0x80) {
        out += static_cast<char>(code_point);
        continue;
      }
      const int continuations = code_point < 0x800 ? 1 : code_point < 0x10000 ? 2 : 3;
      static constexpr uint32_t kLeads[] = {0, 0xC0, 0xE0, 0xF0};
      // The lead byte takes the top bits, then each continuation six more: U+20AC gives E2 82 AC.
      out += static_cast<char>(kLeads[continuations] | (code_point >> (6 * continuations)));
      for (int k = continuations - 1; k >= 0; --k) {
        out += static_cast<char>(0x80 | ((code_point >> (6 * k)) & 0x3F));
      }
    }
  }
  return out;
}

}  // namespace realcheck
