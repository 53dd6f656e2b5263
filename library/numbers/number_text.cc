// Tokens to Extended values and back. Every step computes in Extended with one rounding per
// operation, in a fixed order, so that any machine gives the bits the x87 gives.
#include "library/numbers/number_text.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "library/numbers/powers_of_ten.h"

namespace realcheck {
namespace {

// Decimal exponents beyond this are refused outright; the range of Extended ends near 10^4932,
// and the margin lets a long fraction or a long integer part still meet it.
constexpr int kExponentLimit = 4998;

// 10^4096 is the largest constant; a scale beyond it takes one step with that constant first, so
// the factor itself never overflows.
constexpr int kLargestStep = 4096;
constexpr int kLargestConstant = 9;  // kLargePowersOfTen[9] is 10^4096

// The formatter works with 18 significant decimal digits, the most that a uint64_t holds
// whatever the digits are: 10^18 - 1 < 2^64 <= 10^19 - 1.
constexpr int kDigitCount = 18;
constexpr uint64_t kTenTo18 = 1000000000000000000u;

// Ten decimals in the fixed form; text beyond 45 characters is cut.
constexpr int kDecimals = 10;
constexpr size_t kMaxFormattedLength = 45;

// Values from 10^36 up are written in the scientific form.
constexpr int kScientificFrom = 36;

constexpr Extended kTen = Extended::FromUint64(10);
constexpr Extended kTenTo18Extended = Extended::FromUint64(kTenTo18);

constexpr bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// The value of a hexadecimal digit, or -1.
constexpr int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A run of decimal digits into the accumulator: each digit is one multiplication by ten and one
// addition, both rounded, in that order. Gives the position after the run.
size_t ReadDigitRun(std::string_view text, size_t at, Extended& accumulator, ExtendedFlags& flags) {
  while (at < text.size() && IsDecimalDigit(text[at])) {
    accumulator = Multiply(accumulator, kTen, flags);
    accumulator =
        Add(accumulator, Extended::FromUint64(static_cast<uint64_t>(text[at] - '0')), flags);
    ++at;
  }
  return at;
}

// Multiplies x by 10^n (divides by 10^-n when n < 0), rounding after every operation. Needs
// |n| <= 2 * 4096 + 7, which every caller keeps well within.
Extended ScaleByPowerOfTen(Extended x, int n, ExtendedFlags& flags) {
  assert(n <= 2 * kLargestStep + 7 && n >= -(2 * kLargestStep + 7));
  if (n > kLargestStep) {
    x = Multiply(x, kLargePowersOfTen[kLargestConstant], flags);
    n -= kLargestStep;
  } else if (n < -kLargestStep) {
    x = Divide(x, kLargePowersOfTen[kLargestConstant], flags);
    n += kLargestStep;
  }
  const unsigned magnitude = n < 0 ? static_cast<unsigned>(-n) : static_cast<unsigned>(n);
  Extended factor = Extended::FromUint64(kSmallPowersOfTen[magnitude % 8]);
  unsigned high = magnitude / 8;
  for (int i = 0; high != 0 && i <= kLargestConstant; ++i, high >>= 1) {
    if ((high & 1) != 0) factor = Multiply(factor, kLargePowersOfTen[i], flags);
  }
  return n >= 0 ? Multiply(x, factor, flags) : Divide(x, factor, flags);
}

// The exponent, read from just after the "E" at `letter`, or the rule that refuses it. A run that
// stops early leaves `at` on the character that stopped it.
NumberRejection ReadExponent(std::string_view text, size_t letter, size_t& at, int& exponent) {
  if (at == text.size()) return {NumberRule::kExponentIncomplete, at};
  bool negative = false;
  if (text[at] == '+' || text[at] == '-') {
    negative = text[at] == '-';
    ++at;
    if (at == text.size()) return {NumberRule::kExponentIncomplete, at};
  }
  int64_t value = 0;
  if (text[at] == '$') {
    ++at;
    if (at == text.size()) return {NumberRule::kExponentIncomplete, at};
    uint32_t bits = 0;
    for (; at < text.size() && HexDigitValue(text[at]) >= 0; ++at) {
      // A set bit would leave the 32 bits.
      if ((bits >> 28) != 0) return {NumberRule::kHexExponentTooWide, at};
      bits = (bits << 4) | static_cast<uint32_t>(HexDigitValue(text[at]));
    }
    // Two's complement: the top bit weighs -2^31.
    value = static_cast<int64_t>(bits) - (bits >= 0x80000000u ? (int64_t{1} << 32) : 0);
  } else {
    for (; at < text.size() && IsDecimalDigit(text[at]); ++at) {
      // Past the limit the exact value no longer matters: stop growing, so no run of digits
      // can overflow.
      if (value <= kExponentLimit) value = value * 10 + (text[at] - '0');
    }
  }
  if (negative) value = -value;
  if (value < -kExponentLimit || value > kExponentLimit) {
    return {NumberRule::kExponentOutOfRange, letter};
  }
  exponent = static_cast<int>(value);
  return {};
}

ParsedNumber Refused(NumberRule rule, size_t at) {
  ParsedNumber refused;
  refused.rejection = {rule, at};
  return refused;
}

}  // namespace

ParsedNumber ParseNumber(const ShortText& token) {
  const std::string_view text = token.view();
  size_t at = 0;
  // Leading spaces.
  while (at < text.size() && text[at] == ' ') ++at;
  if (at == text.size()) return Refused(NumberRule::kNothing, at);
  // Sign.
  bool negative = false;
  if (text[at] == '+' || text[at] == '-') {
    negative = text[at] == '-';
    ++at;
  }
  // Integer digits, the point and the fraction digits, all into one accumulator.
  ExtendedFlags flags;
  Extended accumulator;
  const size_t mantissa_start = at;
  at = ReadDigitRun(text, at, accumulator, flags);
  int fraction_digits = 0;
  if (at < text.size() && text[at] == '.') {
    const size_t fraction_start = ++at;
    at = ReadDigitRun(text, at, accumulator, flags);
    fraction_digits = static_cast<int>(at - fraction_start);
  }
  // A lone point is a number; a lone sign is not.
  if (at == mantissa_start) return Refused(NumberRule::kNoDigitOrPoint, at);
  // Exponent.
  int exponent = 0;
  if (at < text.size() && (text[at] == 'E' || text[at] == 'e')) {
    const size_t letter = at++;
    const NumberRejection refused = ReadExponent(text, letter, at, exponent);
    if (refused.rule != NumberRule::kAccepted) return Refused(refused.rule, refused.at);
  }
  // Nothing may follow.
  if (at != text.size()) return Refused(NumberRule::kCharactersLeftOver, at);
  // Scale, then sign.
  accumulator = ScaleByPowerOfTen(accumulator, exponent - fraction_digits, flags);
  if (negative) accumulator = accumulator.Negated();
  // Underflow is no fault; overflow and invalid operations are.
  if (flags.overflow || flags.invalid) return Refused(NumberRule::kOutOfRange, 0);
  return ParsedNumber{true, accumulator, {}};
}

ShortText FormatNumber(Extended x) {
  // Eighteen significant digits d[0..17] and the decimal exponent of d[0]. Zero and values
  // too small for a normal Extended have no digits.
  uint8_t digits[kDigitCount] = {};
  int exponent = 0;
  if (x.biased_exponent() != 0) {
    // Flags are not examined: any value gets some text.
    ExtendedFlags flags;
    // 19728 / 65536 = 0.301025..., just below log10(2) = 0.301029..., so the estimate is the
    // decimal exponent or one below it, and the correction under 10^18 catches the latter. The
    // shift rounds down for negative exponents too, as C++20 defines it.
    const int binary_exponent = x.biased_exponent() - Extended::kExponentBias;
    int estimate = (binary_exponent * 19728) >> 16;
    Extended y = ScaleByPowerOfTen(x.Abs(), kDigitCount - 1 - estimate, flags);
    y = RoundToIntegral(y, flags);
    if (LessOrEqual(kTenTo18Extended, y)) {
      y = RoundToIntegral(Divide(y, kTen, flags), flags);
      ++estimate;
    }
    // Only a value outside the finite range leaves y at 10^18 or more; its low digits serve.
    uint64_t integral = ToUint64(y);
    for (int i = kDigitCount - 1; i >= 0; --i) {
      digits[i] = static_cast<uint8_t>(integral % 10);
      integral /= 10;
    }
    exponent = estimate;
  }

  ShortText text;
  if (exponent >= kScientificFrom) {
    // Scientific form: blank or "-", d1 "." d2..d18 "E", the exponent's sign, four digits.
    text.Append(x.sign() ? '-' : ' ');
    text.Append(static_cast<char>('0' + digits[0]));
    text.Append('.');
    for (int i = 1; i < kDigitCount; ++i) text.Append(static_cast<char>('0' + digits[i]));
    text.Append('E');
    text.Append(exponent < 0 ? '-' : '+');
    const int magnitude = exponent < 0 ? -exponent : exponent;
    for (int weight = 1000; weight != 0; weight /= 10) {
      text.Append(static_cast<char>('0' + magnitude / weight % 10));
    }
    return text;
  }

  // Round to ten decimals: keep the digits down to 10^-10, rounding half up on the next one.
  const int kept = exponent + kDecimals + 1;
  if (kept < 0) {
    for (uint8_t& digit : digits) digit = 0;
  } else if (kept < kDigitCount) {
    const bool round_up = digits[kept] >= 5;
    for (int i = kept; i < kDigitCount; ++i) digits[i] = 0;
    if (round_up) {
      int i = kept - 1;
      while (i >= 0 && digits[i] == 9) digits[i--] = 0;
      if (i >= 0) {
        ++digits[i];
      } else {
        // The carry left d1: 9.99... became 10.00..., one digit 1 a place higher.
        digits[0] = 1;
        ++exponent;
      }
    }
  }

  // Fixed form. The digit at index i weighs 10^(exponent - i); positions outside the 18
  // digits read as 0.
  auto digit_at = [&digits](int i) -> char {
    return static_cast<char>('0' + (i >= 0 && i < kDigitCount ? digits[i] : 0));
  };
  if (x.sign()) text.Append('-');
  if (exponent >= 0) {
    for (int i = 0; i <= exponent; ++i) text.Append(digit_at(i));
  } else {
    text.Append('0');
  }
  text.Append('.');
  for (int place = 1; place <= kDecimals; ++place) text.Append(digit_at(exponent + place));

  // Cut, with no padding in front.
  return ShortText(text.view().substr(0, kMaxFormattedLength));
}

}  // namespace realcheck
