// The 80-bit extended real of the x87 unit, computed in software so that every processor and
// compiler gives the same bits. No host floating type is used anywhere in its implementation.
#ifndef REALCHECK_LIBRARY_EXTENDED_H_
#define REALCHECK_LIBRARY_EXTENDED_H_

#include <cstdint>

namespace realcheck {

// Sticky exception flags, as in the x87 status word: operations only ever set them; the caller
// clears them before a computation and examines them after it.
struct ExtendedFlags {
  bool overflow = false;
  bool invalid = false;
  bool divide_by_zero = false;
};

// Sign bit, 15-bit exponent biased by 16383, 64-bit significand with an explicit leading bit.
// Compares by bits with ==; use the free comparison functions for numeric order.
class Extended {
 public:
  static constexpr int kExponentBias = 16383;
  static constexpr uint16_t kMaxBiasedExponent = 0x7FFF;

  constexpr Extended() = default;  // +0

  static constexpr Extended FromBits(uint16_t sign_exponent, uint64_t significand) {
    Extended x;
    x.sign_exponent_ = sign_exponent;
    x.significand_ = significand;
    return x;
  }
  // Exact: every 64-bit integer fits the significand.
  static constexpr Extended FromUint64(uint64_t value) {
    if (value == 0) return Extended();
    int shift = 0;
    while ((value << shift) >> 63 == 0) ++shift;
    return FromBits(static_cast<uint16_t>(kExponentBias + 63 - shift), value << shift);
  }

  // The 10-byte little-endian memory image: significand first, then sign and exponent.
  static Extended FromBytes(const uint8_t bytes[10]);
  void ToBytes(uint8_t bytes[10]) const;

  constexpr uint16_t sign_exponent() const { return sign_exponent_; }
  constexpr uint64_t significand() const { return significand_; }
  constexpr bool sign() const { return (sign_exponent_ >> 15) != 0; }
  constexpr uint16_t biased_exponent() const { return sign_exponent_ & 0x7FFF; }

  constexpr bool IsZero() const { return biased_exponent() == 0 && significand_ == 0; }

  constexpr Extended Negated() const {
    return FromBits(static_cast<uint16_t>(sign_exponent_ ^ 0x8000), significand_);
  }
  constexpr Extended Abs() const {
    return FromBits(static_cast<uint16_t>(sign_exponent_ & 0x7FFF), significand_);
  }

  friend constexpr bool operator==(const Extended& a, const Extended& b) {
    return a.sign_exponent_ == b.sign_exponent_ && a.significand_ == b.significand_;
  }

 private:
  uint16_t sign_exponent_ = 0;
  uint64_t significand_ = 0;
};

// Each operation rounds once to 64 bits, to nearest with ties to even, with gradual underflow
// and infinities beyond the range, as the x87 does with all exceptions masked.
Extended Add(Extended a, Extended b, ExtendedFlags& flags);
Extended Subtract(Extended a, Extended b, ExtendedFlags& flags);
Extended Multiply(Extended a, Extended b, ExtendedFlags& flags);
Extended Divide(Extended a, Extended b, ExtendedFlags& flags);

// Nearest integral value, ties to even (the x87's FRNDINT in its default mode).
Extended RoundToIntegral(Extended x, ExtendedFlags& flags);

// The integral value of x, for 0 <= x < 2^64 holding an integer; fractions are truncated,
// negative values and NaNs give 0, values from 2^64 up give UINT64_MAX.
uint64_t ToUint64(Extended x);

// Numeric order: +0 equals -0, and any comparison with a NaN is false.
bool Less(Extended a, Extended b);
bool LessOrEqual(Extended a, Extended b);
bool Equal(Extended a, Extended b);

}  // namespace realcheck

#endif  // REALCHECK_LIBRARY_EXTENDED_H_
