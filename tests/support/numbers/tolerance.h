// The tolerance of realcheck-compare's exact decimals as the suites write it: each ε as text,
// empty where it is not set.
#ifndef REALCHECK_TESTS_SUPPORT_NUMBERS_TOLERANCE_H_
#define REALCHECK_TESTS_SUPPORT_NUMBERS_TOLERANCE_H_

#include <string>
#include <string_view>

#include "library/numbers/decimal.h"

namespace realcheck::support {

inline DecimalTolerance Tolerance(std::string_view absolute, std::string_view relative) {
  DecimalTolerance tolerance;
  tolerance.has_absolute = !absolute.empty();
  tolerance.absolute = std::string(absolute);
  tolerance.has_relative = !relative.empty();
  tolerance.relative = std::string(relative);
  return tolerance;
}

}  // namespace realcheck::support

#endif  // REALCHECK_TESTS_SUPPORT_NUMBERS_TOLERANCE_H_
