// The verdict's line on the console, as the classic checker and the validator show it: the colour
// and tone that come first, the coloured name, the comment and the line end.
#ifndef REALCHECK_LIBRARY_PROTOCOLS_CONSOLE_LINE_H_
#define REALCHECK_LIBRARY_PROTOCOLS_CONSOLE_LINE_H_

#include "library/verdict.h"

namespace realcheck {

// The colour that comes first, the tone, then the name unless `shown` is false.
void ShowVerdictName(const VerdictReport& report, bool shown);

// The comment unless `shown` is false, then the line end, which comes either way.
void ShowVerdictEnd(const VerdictReport& report, bool shown);

// Both, one after the other.
void ShowVerdictLine(const VerdictReport& report, bool shown);

}  // namespace realcheck

#endif  // REALCHECK_LIBRARY_PROTOCOLS_CONSOLE_LINE_H_
