// Internal to the exact decimals: how close a difference came to its limit, floor(1000 * log10(
// difference / allowed)), from the leading bits of each, in integers. Inline, for the fast paths.
#ifndef REALCHECK_LIBRARY_NUMBERS_CLOSENESS_H_
#define REALCHECK_LIBRARY_NUMBERS_CLOSENESS_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "library/numbers/decimal.h"
#include "library/numbers/decimal_digits.h"
#include "library/numbers/words.h"

namespace realcheck::decimal_internal {

struct Exact;
struct Runs;
class ExponentMap;

// round(2^32 * log2(1 + i / 256)), i = 0 to 256.
extern const uint64_t kLog2Table[257];

// floor(x / 2^shift), for either sign.
// Without a branch: x + 2^63 shifted as unsigned, then 2^63's share taken off again.
REALCHECK_DECIMAL_INLINE int64_t FloorShift(int64_t x, int shift) {  // 0 < shift < 63
  const uint64_t biased = static_cast<uint64_t>(x) + (uint64_t{1} << 63);
  return static_cast<int64_t>(biased >> shift) - (int64_t{1} << (63 - shift));
}

// 2^32 * log2(x) for x = high * 2^64 + low >= 1, from its leading 33 bits: the table's two
// neighbouring points interpolated, within 2^-18 of the true value. Monotone in x.
REALCHECK_DECIMAL_INLINE int64_t Log2Fixed(uint64_t high, uint64_t low) {
  int bits;
  uint64_t top;  // the leading 64 bits, the first one set
  if (high != 0) {
    const int zeros = CountLeadingZeros(high);
    bits = 128 - zeros;
    top = zeros == 0 ? high : (high << zeros) | (low >> (64 - zeros));
  } else {
    const int zeros = CountLeadingZeros(low);
    bits = 64 - zeros;
    top = low << zeros;
  }
  const size_t index = static_cast<size_t>((top >> 55) & 0xFF);
  const uint64_t fraction = (top >> 31) & 0xFFFFFF;
  const uint64_t base = kLog2Table[index];
  const uint64_t step = kLog2Table[index + 1] - base;
  return (int64_t{bits} - 1) * (int64_t{1} << 32) +
         static_cast<int64_t>(base + ((step * fraction) >> 24));
}

// floor(1000 * log10(x / y)) + 1000 * exponent_difference, with x, y >= 1 given as 128-bit
// (high, low) pairs, clamped to +-kClosenessRange. The interpolation lies below the logarithm by
// less than 3e-6 and the cut to 16 bits loses less than 2^-16, so the ratio's thousandths come out
// within (-0.006, +0.001) of the truth; adding 0.0078 first makes an exact power of ten come out
// exact, and at worst lifts a value within 0.0078 below an integer to it.
// The ratio's part: floor(1000 * log10(x / y)), with x's and y's logarithms as Log2Fixed makes
// them; below 2^16 in size.
REALCHECK_DECIMAL_INLINE int64_t RatioThousandths(int64_t x_log, int64_t y_log) {
  constexpr int64_t kThousandthsPerBit = 315652829;  // 1000 * log10(2) * 2^20, rounded
  const int64_t bits = FloorShift(x_log - y_log, 16);
  constexpr int64_t kLift = int64_t{1} << 29;  // 2^36 / 128
  return FloorShift(bits * kThousandthsPerBit + kLift, 36);
}

REALCHECK_DECIMAL_INLINE int64_t ClosenessOfLogs(int64_t x_log, int64_t y_log,
                                                 int64_t exponent_difference) {
  constexpr int64_t kExponentReach = int64_t{1} << 50;
  if (exponent_difference > kExponentReach) return kClosenessRange;
  if (exponent_difference < -kExponentReach) return -kClosenessRange;
  const int64_t thousandths = 1000 * exponent_difference + RatioThousandths(x_log, y_log);
  return std::clamp(thousandths, -kClosenessRange, kClosenessRange);
}

REALCHECK_DECIMAL_INLINE int64_t ClosenessOf(uint64_t x_high, uint64_t x_low, uint64_t y_high,
                                             uint64_t y_low, int64_t exponent_difference) {
  return ClosenessOfLogs(Log2Fixed(x_high, x_low), Log2Fixed(y_high, y_low), exponent_difference);
}

// The closeness agreeing with the exact order of the difference and the allowed one: negative
// when below, 0 when equal, not negative when above. The logarithm's rounding could otherwise
// put a difference right at the limit a thousandth to either side.
REALCHECK_DECIMAL_INLINE int64_t Consistent(int64_t closeness, int order) {
  if (closeness == kIdentical || closeness == kBeyondLimit) return closeness;
  if (order == 0) return 0;
  return order < 0 ? std::min<int64_t>(closeness, -1) : std::max<int64_t>(closeness, 0);
}

// The closeness of the exact path: of |s - a| as runs of digits against the allowed difference
// (null for nothing allowed), their exponents mapped by `map`.
int64_t ExactCloseness(const ExponentMap& map, const Runs& difference, const Exact* allowed);

}  // namespace realcheck::decimal_internal

#endif  // REALCHECK_LIBRARY_NUMBERS_CLOSENESS_H_
