// Which rule of the number syntax refuses a token: the reason behind a presentation error, for
// people reading it. Pure, like the parser beside it, and in agreement with it: a token is
// refused here exactly when ParseNumber refuses it.
#ifndef REALCHECK_LIBRARY_NUMBER_SYNTAX_H_
#define REALCHECK_LIBRARY_NUMBER_SYNTAX_H_

#include <cstddef>
#include <cstdint>

#include "library/short_text.h"

namespace realcheck {

enum class NumberRule : uint8_t {
  kAccepted = 0,        // no rule refuses the token
  kNothing,             // empty, or spaces only
  kNoDigitOrPoint,      // neither a digit nor a point before the exponent or the end
  kExponentIncomplete,  // the token ends right after the E, the exponent's sign or the $
  kHexExponentTooWide,  // the hexadecimal exponent needs more than 32 bits
  kExponentOutOfRange,  // the exponent lies outside -4998 to 4998
  kCharactersLeftOver,  // a character follows the number
  kOutOfRange,          // the value lies beyond the largest number
};

struct NumberRejection {
  NumberRule rule = NumberRule::kAccepted;
  size_t at = 0;  // where the rule applies: the first character it refuses, or the token's end
};

NumberRejection ExplainRejection(const ShortText& token);

// The rule in a sentence, in English.
const char* DescribeNumberRule(NumberRule rule);

}  // namespace realcheck

#endif  // REALCHECK_LIBRARY_NUMBER_SYNTAX_H_
