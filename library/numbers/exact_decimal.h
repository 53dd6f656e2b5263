// Internal to the exact decimals: exact values, C * 10^E, and the sign of a sum of a few of them,
// found without ever writing out the digits a huge gap between exponents would need.
#ifndef REALCHECK_LIBRARY_NUMBERS_EXACT_DECIMAL_H_
#define REALCHECK_LIBRARY_NUMBERS_EXACT_DECIMAL_H_

#include <cstddef>
#include <cstdint>
#include <utility>

#include "library/numbers/big_natural.h"

namespace realcheck::decimal_internal {

// A value as C * 10^E, C from the significant digits as written (no leading or trailing zeros
// for a token's own value), E the place of C's last digit.
struct Exact {
  bool negative = false;
  BigNatural coefficient;  // zero when empty
  int64_t digits = 0;      // of the coefficient
  int64_t exponent = 0;

  bool IsZero() const { return coefficient.IsZero(); }
  // 10^(magnitude - 1) <= C * 10^E < 10^magnitude.
  int64_t Magnitude() const { return exponent + digits; }
};

// Insertion sort, for the few values of one pair.
template <typename T, typename Less>
void SortFew(T* values, size_t count, Less less) {
  for (size_t i = 1; i < count; ++i) {
    for (size_t j = i; j > 0 && less(values[j], values[j - 1]); --j)
      std::swap(values[j], values[j - 1]);
  }
}

struct Term {
  bool negative;
  const Exact* value;
};

// The sign of the sum of `count` (at most three) terms, each a nonzero ±C * 10^E; 0 for a zero
// sum.
int SignOfSum(Term* terms, size_t count);

// The sign of |x| - |y|.
int CompareMagnitudes(const Exact& x, const Exact& y);

// The sign of x - y.
int CompareSigned(const Exact& x, const Exact& y);

// The sign of allowed - |s - a|; `allowed` may be null, for nothing allowed.
int Margin(const Exact* allowed, const Exact& s, const Exact& a);

}  // namespace realcheck::decimal_internal

#endif  // REALCHECK_LIBRARY_NUMBERS_EXACT_DECIMAL_H_
