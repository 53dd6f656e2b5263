// Real numbers as text: which tokens are numbers, their Extended values, and the ten-decimal form
// used in messages. Pure functions: nothing here ends the run.
#ifndef REALCHECK_LIBRARY_NUMBER_TEXT_H_
#define REALCHECK_LIBRARY_NUMBER_TEXT_H_

#include "library/extended.h"
#include "library/short_text.h"

namespace realcheck {

struct ParsedNumber {
  bool accepted = false;
  Extended value;  // meaningful only when accepted
};

ParsedNumber ParseNumber(const ShortText& text);

// At most 45 characters.
ShortText FormatNumber(Extended x);

}  // namespace realcheck

#endif  // REALCHECK_LIBRARY_NUMBER_TEXT_H_
