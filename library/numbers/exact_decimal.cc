// The sign of a sum of exact values: every decision on numbers is the sign of a sum of at most
// three terms C * 10^E.
#include "library/numbers/exact_decimal.h"

#include <algorithm>

namespace realcheck::decimal_internal {

// The sign of the sum of `count` (at most three) terms, each a nonzero ±C * 10^E; 0 for a zero
// sum. With the terms ordered by magnitude m (m0 >= m1 >= m2):
// - When m0 >= mj + 2 for every other term, each of those is below 10^(m0 - 2), their sum below
//   2 * 10^(m0 - 2) < 10^(m0 - 1) <= |term0|: term0's sign decides.
// - When the smallest term's magnitude is at most the least exponent e of the others, the others
//   are multiples of 10^e, so their sum is 0 or at least 10^e > |smallest|: their sign decides,
//   and the smallest's only when they cancel exactly.
// - Otherwise m1 >= m0 - 1 and the smallest term's top digit lies above the others' lowest, so
//   the digit ranges [E, m) of the terms overlap or touch: from the least exponent to the largest
//   magnitude is no more than all their digits together, and the terms are aligned and added
//   exactly. A huge gap between exponents is thus never written out.
int SignOfSum(Term* terms, size_t count) {
  if (count == 0) return 0;
  SortFew(terms, count,
          [](const Term& a, const Term& b) { return a.value->Magnitude() > b.value->Magnitude(); });
  const int first_sign = terms[0].negative ? -1 : 1;
  if (count == 1 || terms[0].value->Magnitude() >= terms[1].value->Magnitude() + 2) {
    return first_sign;
  }
  const Term& smallest = terms[count - 1];
  int64_t least_other = terms[0].value->exponent;
  for (size_t i = 1; i + 1 < count; ++i)
    least_other = std::min(least_other, terms[i].value->exponent);
  if (smallest.value->Magnitude() <= least_other) {
    const int rest = SignOfSum(terms, count - 1);
    return rest != 0 ? rest : (smallest.negative ? -1 : 1);
  }
  int64_t least = least_other;
  least = std::min(least, smallest.value->exponent);
  BigNatural positive;
  BigNatural negative;
  for (size_t i = 0; i < count; ++i) {
    const Exact& value = *terms[i].value;
    (terms[i].negative ? negative : positive)
        .Add(value.coefficient.TimesPowerOfTen(value.exponent - least));
  }
  return Compare(positive, negative);
}

// The sign of |x| - |y|.
int CompareMagnitudes(const Exact& x, const Exact& y) {
  if (x.IsZero() || y.IsZero()) return (x.IsZero() ? 0 : 1) - (y.IsZero() ? 0 : 1);
  Term terms[2] = {{false, &x}, {true, &y}};
  return SignOfSum(terms, 2);
}

// The sign of x - y.
int CompareSigned(const Exact& x, const Exact& y) {
  Term terms[2];
  size_t count = 0;
  if (!x.IsZero()) terms[count++] = {x.negative, &x};
  if (!y.IsZero()) terms[count++] = {!y.negative, &y};
  return SignOfSum(terms, count);
}

// The sign of allowed - |s - a|; `allowed` may be null, for nothing allowed.
int Margin(const Exact* allowed, const Exact& s, const Exact& a) {
  Term terms[3];
  size_t count = 0;
  if (allowed != nullptr && !allowed->IsZero()) terms[count++] = {allowed->negative, allowed};
  if (s.IsZero() || a.IsZero()) {
    const Exact& other = s.IsZero() ? a : s;
    if (!other.IsZero()) terms[count++] = {true, &other};
  } else if (s.negative != a.negative) {
    terms[count++] = {true, &s};
    terms[count++] = {true, &a};
  } else {
    const int order = CompareMagnitudes(s, a);
    if (order != 0) {
      terms[count++] = {order > 0, &s};
      terms[count++] = {order < 0, &a};
    }
  }
  return SignOfSum(terms, count);
}

}  // namespace realcheck::decimal_internal
