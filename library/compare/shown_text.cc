#include "library/compare/shown_text.h"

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

void AppendHex(std::string& out, uint8_t byte) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  out += "\\x";
  out += kDigits[byte >> 4];
  out += kDigits[byte & 15];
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
  out.append(bytes.data(), length);
  return length;
}

}  // namespace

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
