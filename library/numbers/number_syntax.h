// The rules of the number syntax in words, for people reading why a token was refused; the
// parser itself names the rule (ParsedNumber::rejection).
#ifndef REALCHECK_LIBRARY_NUMBER_SYNTAX_H_
#define REALCHECK_LIBRARY_NUMBER_SYNTAX_H_

#include "library/numbers/number_text.h"

namespace realcheck {

// The rule in a sentence, in English.
const char* DescribeNumberRule(NumberRule rule);

}  // namespace realcheck

#endif  // REALCHECK_LIBRARY_NUMBER_SYNTAX_H_
