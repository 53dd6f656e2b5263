// Internal to the exact decimals: the texts of exact values, for messages. A value is held as runs
// of digits, so that a difference across a huge gap of exponents is never written out.
#ifndef REALCHECK_LIBRARY_NUMBERS_EXACT_TEXT_H_
#define REALCHECK_LIBRARY_NUMBERS_EXACT_TEXT_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "library/numbers/decimal_digits.h"
#include "library/numbers/exact_decimal.h"
#include "library/numbers/exponent.h"

namespace realcheck::decimal_internal {

// A non-negative value as digits: `head`, then `fill_count` times `fill`, then `tail`, neither the
// first nor the last a zero; 10^(magnitude - 1) <= value < 10^magnitude, the magnitude mapped
// like the exponents. A difference across a huge gap of exponents is a short head and tail around
// a fill that is only counted.
struct Runs {
  std::string head;
  int64_t fill_count = 0;  // the true count, clamped to kExponentClamp
  char fill = '0';
  std::string tail;
  int64_t magnitude = 0;

  bool IsZero() const { return head.empty() && fill_count == 0 && tail.empty(); }
  int64_t Count() const {
    return std::min(kExponentClamp, fill_count + static_cast<int64_t>(head.size() + tail.size()));
  }
  char Digit(int64_t i) const {
    const auto head_size = static_cast<int64_t>(head.size());
    if (i < head_size) return head[static_cast<size_t>(i)];
    if (i - head_size < fill_count) return fill;
    return tail[static_cast<size_t>(i - head_size - fill_count)];
  }
  // The leading digits, at most 19, and how many they are.
  uint64_t Leading(int64_t& kept) const {
    kept = std::min<int64_t>(19, Count());
    uint64_t value = 0;
    for (int64_t i = 0; i < kept; ++i) value = value * 10 + DigitValue(Digit(i));
    return value;
  }
};

Runs RunsOf(const Exact& value);

// |s - a| as runs of digits.
Runs DifferenceRuns(const Exact& s, const Exact& a, const ExponentMap& map);

// DifferenceAndAllowedTexts from the runs of the difference and of the allowed difference, the
// latter's sign apart. They read no digit past the first max(19, max_bytes) of either.
DifferenceTexts TextsOfRuns(const Runs& difference, const ExponentMap& difference_map,
                            const Runs& allowed, bool allowed_negative,
                            const ExponentMap& allowed_map, size_t max_bytes);

}  // namespace realcheck::decimal_internal

#endif  // REALCHECK_LIBRARY_NUMBERS_EXACT_TEXT_H_
