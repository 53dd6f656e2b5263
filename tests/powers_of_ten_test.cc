#include "library/powers_of_ten.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "library/extended.h"
#include "tests/support/extended_hex.h"

namespace realcheck {
namespace {

// Just enough of an unsigned big integer to hold 10^4096 exactly: 32-bit limbs, least
// significant first.
class BigUint {
 public:
  explicit BigUint(uint32_t value) : limbs_{value} {}

  void MultiplyBy(uint32_t factor) {
    uint64_t carry = 0;
    for (uint32_t& limb : limbs_) {
      carry += uint64_t{limb} * factor;
      limb = static_cast<uint32_t>(carry);
      carry >>= 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<uint32_t>(carry));
  }

  int64_t BitLength() const {
    int64_t length = 32 * static_cast<int64_t>(limbs_.size() - 1);
    for (uint32_t top = limbs_.back(); top != 0; top >>= 1) ++length;
    return length;
  }

  bool Bit(int64_t index) const {
    if (index < 0) return false;
    const size_t limb = static_cast<size_t>(index / 32);
    return limb < limbs_.size() && ((limbs_[limb] >> (index % 32)) & 1) != 0;
  }

 private:
  std::vector<uint32_t> limbs_;
};

// 10^n rounded to a 64-bit significand, to nearest with ties to even, read off the exact integer
// bit by bit: the top 64 bits, the next bit, and whether any bit below it is set.
Extended NearestPowerOfTen(int n) {
  BigUint power(1);
  for (int i = 0; i < n; ++i) power.MultiplyBy(10);
  const int64_t length = power.BitLength();
  uint64_t significand = 0;
  for (int64_t i = length - 1; i >= length - 64; --i) {
    significand = (significand << 1) | (power.Bit(i) ? 1 : 0);
  }
  const bool half = power.Bit(length - 65);
  bool below_half = false;
  for (int64_t i = length - 66; i >= 0 && !below_half; --i) below_half = power.Bit(i);
  int64_t exponent = length - 1;
  if (half && (below_half || (significand & 1) != 0)) {
    ++significand;
    if (significand == 0) {
      significand = uint64_t{1} << 63;
      ++exponent;
    }
  }
  return Extended::FromBits(static_cast<uint16_t>(exponent + Extended::kExponentBias), significand);
}

TEST(PowersOfTenTest, SmallPowersAreExact) {
  uint32_t power = 1;
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(kSmallPowersOfTen[i], power) << "10^" << i;
    power *= 10;
  }
}

TEST(PowersOfTenTest, LargePowersAreTheNearestExtended) {
  for (int i = 0; i < 10; ++i) {
    const int n = 8 << i;
    EXPECT_EQ(Hex(kLargePowersOfTen[i]), Hex(NearestPowerOfTen(n))) << "10^" << n;
  }
}

// The compiler rounds decimal literals correctly to the x87 format, a second, independent
// derivation where long double is that format.
TEST(PowersOfTenTest, LargePowersMatchTheCompilersLiterals) {
#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64
  const long double literals[10] = {1e8L,   1e16L,  1e32L,   1e64L,   1e128L,
                                    1e256L, 1e512L, 1e1024L, 1e2048L, 1e4096L};
  for (int i = 0; i < 10; ++i) {
    uint8_t bytes[10];
    std::memcpy(bytes, &literals[i], sizeof bytes);
    EXPECT_EQ(Hex(kLargePowersOfTen[i]), Hex(Extended::FromBytes(bytes))) << "10^" << (8 << i);
  }
#else
  GTEST_SKIP() << "long double is not the x87 80-bit format here";
#endif
}

}  // namespace
}  // namespace realcheck
