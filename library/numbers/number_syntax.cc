/*
 * Maps each parser verdict to a fixed English sentence, a string literal that callers may keep and
 * must not free.
 */
#include "library/numbers/number_syntax.h"

namespace realcheck {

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
      // The bounds repeat kExponentLimit in number_text.cc, so the two must change together.
      return "the exponent lies outside -4998 to 4998";
    case NumberRule::kCharactersLeftOver:
      return "characters follow the number";
    case NumberRule::kOutOfRange:
      return "the value is too large for the 80-bit format";
  }
  // Reached only by a value outside the enumerators; with no default case, compilers can warn
  // about one left out.
  return "";
}

}  // namespace realcheck
