// An exact unsigned integer of any size, just what the exact oracles need: 32-bit limbs, least
// significant first, the arithmetic done the slow and obvious way.
#ifndef REALCHECK_TESTS_SUPPORT_NUMBERS_BIG_UINT_H_
#define REALCHECK_TESTS_SUPPORT_NUMBERS_BIG_UINT_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace realcheck::support {

// Holds a non-negative integer as 32-bit limbs and does exact arithmetic on it. Zero is the empty
// vector, and the top limb is otherwise nonzero; the zero test, bit length and comparison rely on
// this. Operations that can leave zero limbs on top therefore end by trimming them. The operators
// and shifts build new values, while the two divisions write into existing objects, the long one
// using the private in-place helpers on its running remainder.
class BigUint {
 public:
  BigUint() = default;
  explicit BigUint(uint64_t value) {
    while (value != 0) {
      limbs_.push_back(static_cast<uint32_t>(value));
      value >>= 32;
    }
  }

  bool IsZero() const { return limbs_.empty(); }
  // Counts 32 bits for each limb below the top one, then the bits of the top limb: 2^32 has limbs
  // {0, 1}, giving 32 + 1 = 33.
  int64_t BitLength() const {
    if (limbs_.empty()) return 0;
    int64_t length = 32 * static_cast<int64_t>(limbs_.size() - 1);
    for (uint32_t top = limbs_.back(); top != 0; top >>= 1) ++length;
    return length;
  }
  bool Bit(int64_t index) const {
    if (index < 0) return false;
    const size_t limb = static_cast<size_t>(index / 32);
    return limb < limbs_.size() && ((limbs_[limb] >> (index % 32)) & 1) != 0;
  }
  // The value modulo 2^64; higher limbs are dropped without notice.
  uint64_t Low64() const {
    uint64_t value = 0;
    for (size_t i = std::min<size_t>(limbs_.size(), 2); i-- > 0;) value = (value << 32) | limbs_[i];
    return value;
  }

  BigUint ShiftedLeft(int64_t count) const {
    // Without this return a zero would gain empty low limbs and no longer count as zero.
    if (IsZero()) return *this;
    BigUint result;
    const size_t limbs = static_cast<size_t>(count / 32);
    const int bits = static_cast<int>(count % 32);
    result.limbs_.assign(limbs, 0);
    uint32_t carry = 0;
    for (uint32_t limb : limbs_) {
      // Whole-limb shifts are kept apart because shifting a 32-bit value by 32 is undefined.
      result.limbs_.push_back(bits == 0 ? limb : (limb << bits) | carry);
      carry = bits == 0 ? 0 : limb >> (32 - bits);
    }
    if (carry != 0) result.limbs_.push_back(carry);
    return result;
  }
  BigUint ShiftedRight(int64_t count) const {
    BigUint result;
    const size_t limbs = static_cast<size_t>(count / 32);
    const int bits = static_cast<int>(count % 32);
    for (size_t i = limbs; i < limbs_.size(); ++i) {
      // Joining each limb with the next one in 64 bits brings down the bits that cross over, and a
      // shift of 0 needs no special case.
      const uint64_t pair =
          limbs_[i] | (i + 1 < limbs_.size() ? uint64_t{limbs_[i + 1]} << 32 : uint64_t{0});
      result.limbs_.push_back(static_cast<uint32_t>(pair >> bits));
    }
    result.Trim();
    return result;
  }
  // The value modulo 2^count.
  BigUint LowBits(int64_t count) const {
    BigUint result = *this;
    const size_t limbs = static_cast<size_t>((count + 31) / 32);
    if (result.limbs_.size() > limbs) result.limbs_.resize(limbs);
    // For a count of 40, two limbs are kept and the upper is masked with 0xFF; with fewer limbs
    // the value is already below 2^count.
    if (count % 32 != 0 && result.limbs_.size() == limbs) {
      result.limbs_.back() &= (uint32_t{1} << (count % 32)) - 1;
    }
    result.Trim();
    return result;
  }

  friend int Compare(const BigUint& a, const BigUint& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (size_t i = a.limbs_.size(); i-- > 0;) {
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    }
    return 0;
  }
  friend BigUint operator+(const BigUint& a, const BigUint& b) {
    BigUint result;
    uint64_t carry = 0;
    for (size_t i = 0; i < std::max(a.limbs_.size(), b.limbs_.size()); ++i) {
      carry += uint64_t{a.Limb(i)} + b.Limb(i);
      result.limbs_.push_back(static_cast<uint32_t>(carry));
      carry >>= 32;
    }
    // No trim is needed: if the top limb wraps to zero, this carry lands above it.
    if (carry != 0) result.limbs_.push_back(static_cast<uint32_t>(carry));
    return result;
  }
  // Requires a >= b.
  friend BigUint operator-(const BigUint& a, const BigUint& b) {
    BigUint result;
    int64_t borrow = 0;
    for (size_t i = 0; i < a.limbs_.size(); ++i) {
      int64_t difference = int64_t{a.limbs_[i]} - int64_t{b.Limb(i)} - borrow;
      borrow = difference < 0 ? 1 : 0;
      if (difference < 0) difference += int64_t{1} << 32;
      result.limbs_.push_back(static_cast<uint32_t>(difference));
    }
    result.Trim();
    return result;
  }
  friend BigUint operator*(const BigUint& a, const BigUint& b) {
    BigUint result;
    result.limbs_.assign(a.limbs_.size() + b.limbs_.size(), 0);
    for (size_t i = 0; i < a.limbs_.size(); ++i) {
      uint64_t carry = 0;
      for (size_t j = 0; j < b.limbs_.size(); ++j) {
        // Cannot overflow: (2^32 - 1)^2 + 2 * (2^32 - 1) is exactly 2^64 - 1.
        carry += uint64_t{a.limbs_[i]} * b.limbs_[j] + result.limbs_[i + j];
        result.limbs_[i + j] = static_cast<uint32_t>(carry);
        carry >>= 32;
      }
      // Earlier rows have not reached this limb, so it is assigned rather than added to.
      result.limbs_[i + b.limbs_.size()] = static_cast<uint32_t>(carry);
    }
    result.Trim();
    return result;
  }

  // Divides in place by a nonzero 32-bit divisor; returns the remainder.
  uint32_t DivideInPlace(uint32_t divisor) {
    uint64_t remainder = 0;
    for (size_t i = limbs_.size(); i-- > 0;) {
      const uint64_t value = (remainder << 32) | limbs_[i];
      // The remainder stays below the divisor, so this quotient fits in 32 bits.
      limbs_[i] = static_cast<uint32_t>(value / divisor);
      remainder = value % divisor;
    }
    Trim();
    return static_cast<uint32_t>(remainder);
  }

  // Restoring division, one bit at a time.
  static void DivideWithRemainder(const BigUint& n, const BigUint& d, BigUint* quotient,
                                  BigUint* remainder) {
    // Requires a nonzero d, and outputs distinct from each other and from both inputs, which are
    // still read after this. For 7 / 2 the remainder goes 1, 3 to 1, 3 to 1, setting quotient bits
    // 1 and 0: 3, remainder 1.
    quotient->limbs_.assign(n.limbs_.size(), 0);
    remainder->limbs_.clear();
    for (int64_t i = n.BitLength() - 1; i >= 0; --i) {
      remainder->ShiftLeftOnePlace(n.Bit(i));
      // The remainder was below d before the shift, so it is now below 2d and one subtraction is
      // enough.
      if (Compare(*remainder, d) >= 0) {
        remainder->SubtractInPlace(d);
        quotient->limbs_[static_cast<size_t>(i / 32)] |= uint32_t{1} << (i % 32);
      }
    }
    quotient->Trim();
  }

 private:
  uint32_t Limb(size_t i) const { return i < limbs_.size() ? limbs_[i] : 0; }
  void Trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }
  void ShiftLeftOnePlace(bool low_bit) {
    uint32_t carry = low_bit ? 1 : 0;
    for (uint32_t& limb : limbs_) {
      const uint32_t next = limb >> 31;
      limb = (limb << 1) | carry;
      carry = next;
    }
    if (carry != 0) limbs_.push_back(carry);
  }
  // Requires *this >= b.
  void SubtractInPlace(const BigUint& b) {
    uint32_t borrow = 0;
    for (size_t i = 0; i < limbs_.size(); ++i) {
      // Added in 64 bits, as 0xFFFFFFFF plus a borrow would wrap to 0 in 32.
      const uint64_t subtrahend = uint64_t{b.Limb(i)} + borrow;
      borrow = limbs_[i] < subtrahend ? 1 : 0;
      limbs_[i] = static_cast<uint32_t>(limbs_[i] - subtrahend);
    }
    Trim();
  }
  std::vector<uint32_t> limbs_;
};

}  // namespace realcheck::support

#endif  // REALCHECK_TESTS_SUPPORT_NUMBERS_BIG_UINT_H_
