// Extended values as tests show them: the sign-and-exponent and the significand in hex.
#ifndef REALCHECK_TESTS_SUPPORT_NUMBERS_EXTENDED_HEX_H_
#define REALCHECK_TESTS_SUPPORT_NUMBERS_EXTENDED_HEX_H_

#include <cstdio>
#include <ostream>
#include <string>

#include "library/numbers/extended.h"

namespace realcheck {

inline std::string Hex(Extended x) {
  char text[32];
  std::snprintf(text, sizeof text, "%04X:%016llX", static_cast<unsigned>(x.sign_exponent()),
                static_cast<unsigned long long>(x.significand()));
  return text;
}

// GoogleTest shows Extended values in hex.
inline void PrintTo(const Extended& x, std::ostream* os) { *os << Hex(x); }

}  // namespace realcheck

#endif  // REALCHECK_TESTS_SUPPORT_NUMBERS_EXTENDED_HEX_H_
