// The same left-to-right walk as ParseNumber, stopping at the first rule that refuses; a token
// that every rule of the syntax lets through is refused only when its value is too large, which
// ParseNumber alone can tell.
#include "library/number_syntax.h"

#include <string_view>

#include "library/number_text.h"

namespace realcheck {
namespace {

// The bound on an exponent's size in both directions, and the point at which CheckExponent stops
// accumulating decimal digits. The sentence for kExponentOutOfRange spells the same number out, so
// the two change together.
constexpr int64_t kLargestExponent = 4998;

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Returns `at` unchanged when no digit stands there, which lets the caller tell an empty run by
// comparing positions.
size_t SkipDigits(std::string_view text, size_t at) {
  while (at < text.size() && IsDigit(text[at])) ++at;
  return at;
}

// From just after the E; kAccepted when the exponent passes, `at` then on what follows it.
NumberRejection CheckExponent(std::string_view text, size_t& at) {
  // An exponent out of range is reported at its E, since no single digit is to blame.
  const size_t letter = at - 1;
  if (at == text.size()) return {NumberRule::kExponentIncomplete, at};
  const bool negative = text[at] == '-';
  if (text[at] == '+' || text[at] == '-') {
    if (++at == text.size()) return {NumberRule::kExponentIncomplete, at};
  }
  int64_t value = 0;
  if (text[at] == '$') {
    if (++at == text.size()) return {NumberRule::kExponentIncomplete, at};
    uint32_t bits = 0;
    for (; at < text.size() && HexValue(text[at]) >= 0; ++at) {
      // Tested before the shift, while the top four bits can still be seen: leading zeros cost
      // nothing, so $000000001 passes, but $100000000 is refused at its ninth digit.
      if ((bits >> 28) != 0) return {NumberRule::kHexExponentTooWide, at};
      bits = (bits << 4) | static_cast<uint32_t>(HexValue(text[at]));
    }
    // The 32 bits are read as two's complement: $FFFFFFFF is -1, and a minus sign before it makes
    // 1.
    value = static_cast<int64_t>(bits) - (bits >= 0x80000000u ? (int64_t{1} << 32) : 0);
  } else {
    for (; at < text.size() && IsDigit(text[at]); ++at) {
      // Growth stops once the value is past the limit, so it never exceeds 49989 however many
      // digits follow; the loop still consumes them.
      if (value <= kLargestExponent) value = value * 10 + (text[at] - '0');
    }
  }
  if (negative) value = -value;
  if (value < -kLargestExponent || value > kLargestExponent) {
    return {NumberRule::kExponentOutOfRange, letter};
  }
  // Also reached when no digit was read: in 1Ex the exponent is 0 and `at` stays on the x, which
  // ExplainRejection then reports as left over.
  return {};
}

}  // namespace

NumberRejection ExplainRejection(const ShortText& token) {
  const std::string_view text = token.view();
  size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  if (at == text.size()) return {NumberRule::kNothing, at};
  if (text[at] == '+' || text[at] == '-') ++at;
  const size_t mantissa = at;
  at = SkipDigits(text, at);
  if (at < text.size() && text[at] == '.') at = SkipDigits(text, at + 1);
  // A lone point moves `at` past `mantissa` and so passes.
  if (at == mantissa) return {NumberRule::kNoDigitOrPoint, at};
  if (at < text.size() && (text[at] == 'E' || text[at] == 'e')) {
    ++at;
    const NumberRejection exponent = CheckExponent(text, at);
    if (exponent.rule != NumberRule::kAccepted) return exponent;
  }
  if (at != text.size()) return {NumberRule::kCharactersLeftOver, at};
  if (!ParseNumber(token).accepted) return {NumberRule::kOutOfRange, 0};
  return {};
}

const char* DescribeNumberRule(NumberRule rule) {
  switch (rule) {
    case NumberRule::kAccepted:
      return "a number";
    case NumberRule::kNothing:
      return "there is no number: the token is empty or spaces only";
    case NumberRule::kNoDigitOrPoint:
      return "a number needs a digit or a point, after an optional sign";
    case NumberRule::kExponentIncomplete:
      return "the exponent has no digits: the token ends after E, its sign or $";
    case NumberRule::kHexExponentTooWide:
      return "the hexadecimal exponent does not fit in 32 bits";
    case NumberRule::kExponentOutOfRange:
      return "the exponent lies outside -4998 to 4998";
    case NumberRule::kCharactersLeftOver:
      return "characters follow the number";
    case NumberRule::kOutOfRange:
      return "the value is too large for the 80-bit format";
  }
  return "";
}

}  // namespace realcheck
