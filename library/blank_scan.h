// The scan for the first byte that is not a blank, which decides how fast a long run of trailing
// blanks is skipped.
#ifndef REALCHECK_LIBRARY_BLANK_SCAN_H_
#define REALCHECK_LIBRARY_BLANK_SCAN_H_

#include <cstdint>

namespace realcheck {

// The first byte in [begin, end) other than tab, line feed, carriage return and space, or end.
const uint8_t* FindNonBlank(const uint8_t* begin, const uint8_t* end);

}  // namespace realcheck

#endif  // REALCHECK_LIBRARY_BLANK_SCAN_H_
