// Numbers from their tokens' digits, within a read's limits: what the reader and Number's own
// constructor share.
#ifndef REALCHECK_LIBRARY_API_NUMBER_BUILD_H_
#define REALCHECK_LIBRARY_API_NUMBER_BUILD_H_

#include <cstdint>
#include <string_view>

#include "library/numbers/decimal.h"
#include "realcheck/checker.h"

namespace realcheck::checker::detail {

// A number's digits as its token writes them: the value is
// (integer digits, fraction digits) * 10^(exponent - fraction's length).
struct DigitText {
  bool negative = false;
  std::string_view integer;
  std::string_view fraction;
  int64_t exponent = 0;  // saturated far beyond any limit (SaturatedExponent)
};

// An exponent's decimal digits; beyond +-10^15 it stays there, far past any limit a read has, so
// that no count of digits can overflow what follows.
int64_t SaturatedExponent(std::string_view digits, bool negative);

enum class Bound : uint8_t { kWithin, kTooManyDigits, kTooLarge, kTooSmall };

// The number, when its significant digits and its first digit's power of ten are within the
// limits (zero always is); nothing is built from a number beyond them.
Bound MakeNumber(const DigitText& text, const Limits& limits, Number& number);

// The same for the short form that almost every number in a file has (decimal.h's ShortDecimal),
// read in one pass.
Bound MakeShortNumber(const ShortDecimal& short_number, const Limits& limits, Number& number);

// The package format's grammar, and the classic checker's (realcheck's own number syntax), read
// into digits; false when the token is not a number of the grammar.
bool PackageDigits(std::string_view token, DigitText& text);
bool ClassicDigits(std::string_view token, DigitText& text);

}  // namespace realcheck::checker::detail

#endif  // REALCHECK_LIBRARY_API_NUMBER_BUILD_H_
