#include "library/compare/shown_text.h"

#include <cstdint>

namespace realcheck::compare {

namespace {

// The length of the well-formed UTF-8 character at the start of `bytes`, 0 when there is none
// (a stray or missing continuation, an overlong form, a surrogate, beyond U+10FFFF).
size_t CharLength(std::string_view bytes) {
  const auto at = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
  const uint8_t lead = at(0);
  size_t length = 0;
  uint8_t low = 0x80;
  uint8_t high = 0xBF;  // the second byte's range
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (bytes.size() < length || at(1) < low || at(1) > high) return 0;
  for (size_t i = 2; i < length; ++i) {
    if (at(i) < 0x80 || at(i) > 0xBF) return 0;
  }
  // U+0080 to U+009F: controls that some terminals obey.
  if (lead == 0xC2 && at(1) <= 0x9F) return 0;
  return length;
}

constexpr char kEscapeDigits[] = "0123456789ABCDEF";

void AppendHex(std::string& out, uint8_t byte) {
  out += "\\x";
  out += kEscapeDigits[byte >> 4];
  out += kEscapeDigits[byte & 15];
}

// The code point of a well-formed character of `length` bytes.
uint32_t CodePoint(std::string_view bytes, size_t length) {
  static constexpr uint8_t kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  uint32_t code_point = static_cast<uint8_t>(bytes[0]) & kLeadBits[length];
  for (size_t i = 1; i < length; ++i) {
    code_point = (code_point << 6) | (static_cast<uint8_t>(bytes[i]) & 0x3F);
  }
  return code_point;
}

// Appends the character at the start of `bytes` as shown; the count of bytes it took.
size_t AppendOne(std::string& out, std::string_view bytes) {
  const uint8_t byte = static_cast<uint8_t>(bytes[0]);
  if (byte < 32 || byte == 127) {
    out += '^';
    out += static_cast<char>(byte ^ 0x40);
    return 1;
  }
  if (byte < 128) {
    out += static_cast<char>(byte);
    return 1;
  }
  const size_t length = CharLength(bytes);
  if (length == 0) {
    AppendHex(out, byte);
    return 1;
  }
  const uint32_t code_point = CodePoint(bytes, length);
  if (IsInvisibleCharacter(code_point)) {
    AppendCodePointEscape(out, code_point);
  } else {
    out.append(bytes.data(), length);
  }
  return length;
}

struct Range {
  uint32_t first;
  uint32_t last;
};

// In order, for the search below.
constexpr Range kInvisible[] = {
    {0x00A0, 0x00A0},   {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},
    {0x06DD, 0x06DD},   {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},
    {0x1680, 0x1680},   {0x180E, 0x180E},   {0x2000, 0x200F},   {0x2028, 0x202F},
    {0x205F, 0x2064},   {0x2066, 0x206F},   {0x3000, 0x3000},   {0xFEFF, 0xFEFF},
    {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD}, {0x13430, 0x1343F},
    {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001}, {0xE0020, 0xE007F},
};

}  // namespace

bool IsInvisibleCharacter(uint32_t code_point) {
  for (const Range& range : kInvisible) {
    if (code_point < range.first) return false;
    if (code_point <= range.last) return true;
  }
  return false;
}

void AppendCodePointEscape(std::string& out, uint32_t code_point) {
  const int digits = code_point > 0xFFFF ? 8 : 4;
  out += code_point > 0xFFFF ? "\\U" : "\\u";
  for (int i = digits - 1; i >= 0; --i) out += kEscapeDigits[(code_point >> (4 * i)) & 15];
}

void AppendShown(std::string& out, std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) i += AppendOne(out, bytes.substr(i));
}

void AppendQuoted(std::string& out, std::string_view bytes, uint64_t length, bool longer) {
  out += '"';
  size_t i = 0;
  while (i < bytes.size()) {
    // A character is shown whole or not at all.
    const size_t next = CharLength(bytes.substr(i));
    if (i + (next == 0 ? 1 : next) > kShownBytes) break;
    i += AppendOne(out, bytes.substr(i));
  }
  out += '"';
  if (longer) {
    out += " (cut: more than " + std::to_string(length) + " bytes)";
  } else if (i < length) {
    out += " (cut: " + std::to_string(length) + " bytes in all)";
  }
}

}  // namespace realcheck::compare
