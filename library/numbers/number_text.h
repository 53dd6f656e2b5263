// Real numbers as text: which tokens are numbers, their Extended values, and the ten-decimal form
// used in messages. Pure functions: nothing here ends the run.
#ifndef REALCHECK_LIBRARY_NUMBER_TEXT_H_
#define REALCHECK_LIBRARY_NUMBER_TEXT_H_

#include <cstddef>
#include <cstdint>

#include "library/numbers/extended.h"
#include "library/text/short_text.h"

namespace realcheck {

// The rule of the number syntax that refuses a token, for people reading why.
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

struct ParsedNumber {
  bool accepted = false;
  Extended value;  // meaningful only when accepted
  // Why a refused token is refused; the first rule that does, left to right.
  NumberRejection rejection;
};

ParsedNumber ParseNumber(const ShortText& text);

// At most 45 characters.
ShortText FormatNumber(Extended x);

}  // namespace realcheck

#endif  // REALCHECK_LIBRARY_NUMBER_TEXT_H_
