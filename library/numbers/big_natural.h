// Internal to the exact decimals: integers of any size, for the coefficients of exact values and
// for exponents too long for 64 bits.
#ifndef REALCHECK_LIBRARY_NUMBERS_BIG_NATURAL_H_
#define REALCHECK_LIBRARY_NUMBERS_BIG_NATURAL_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace realcheck::decimal_internal {

// Unsigned, in base 10^9, least significant limb first, no zero limb on top.
class BigNatural {
 public:
  static constexpr uint32_t kBase = 1000000000;
  static constexpr int64_t kLimbDigits = 9;

  BigNatural() = default;
  explicit BigNatural(uint64_t value) {
    while (value != 0) {
      limbs_.push_back(static_cast<uint32_t>(value % kBase));
      value /= kBase;
    }
  }
  // The integer written by the digits of `high` followed by those of `low`.
  static BigNatural FromDigits(std::string_view high, std::string_view low);

  bool IsZero() const { return limbs_.empty(); }
  int64_t DigitCount() const {
    if (limbs_.empty()) return 0;
    int64_t count = kLimbDigits * static_cast<int64_t>(limbs_.size() - 1);
    for (uint32_t top = limbs_.back(); top != 0; top /= 10) ++count;
    return count;
  }

  friend int Compare(const BigNatural& a, const BigNatural& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (size_t i = a.limbs_.size(); i-- > 0;) {
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    }
    return 0;
  }
  void Add(const BigNatural& other);
  // Requires *this >= other.
  void Subtract(const BigNatural& other);
  // *this * 10^count.
  BigNatural TimesPowerOfTen(int64_t count) const;
  friend BigNatural operator*(const BigNatural& a, const BigNatural& b);

  // The decimal digits, without leading zeros ("" for zero).
  std::string Digits() const;
  // The leading digits, at most 19 of them, and how many digits follow them.
  uint64_t Leading(int64_t& dropped) const;
  // The value, or `limit` when it is larger.
  uint64_t Saturated(uint64_t limit) const;

 private:
  static void AppendLimb(std::string& text, uint32_t limb, bool padded);
  void Trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }
  std::vector<uint32_t> limbs_;
};

BigNatural operator*(const BigNatural& a, const BigNatural& b);

// Signed, for exponents too long for 64 bits.
struct BigInteger {
  bool negative = false;  // never for zero
  BigNatural magnitude;

  static BigInteger From(bool negative, BigNatural magnitude) {
    BigInteger result;
    result.negative = negative && !magnitude.IsZero();
    result.magnitude = std::move(magnitude);
    return result;
  }
  static BigInteger From(int64_t value) {
    const uint64_t magnitude =
        value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    return From(value < 0, BigNatural(magnitude));
  }
  friend BigInteger operator+(const BigInteger& a, const BigInteger& b);
  friend BigInteger operator-(const BigInteger& a, const BigInteger& b) {
    return a + From(!b.negative, b.magnitude);
  }
  friend int Compare(const BigInteger& a, const BigInteger& b) {
    if (a.negative != b.negative) return a.negative ? -1 : 1;
    const int order = Compare(a.magnitude, b.magnitude);
    return a.negative ? -order : order;
  }
  // Clamped to within +-limit.
  int64_t Saturated(int64_t limit) const {
    const int64_t value = static_cast<int64_t>(magnitude.Saturated(static_cast<uint64_t>(limit)));
    return negative ? -value : value;
  }
};

BigInteger operator+(const BigInteger& a, const BigInteger& b);

}  // namespace realcheck::decimal_internal

#endif  // REALCHECK_LIBRARY_NUMBERS_BIG_NATURAL_H_
