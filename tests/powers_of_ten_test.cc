#include "library/numbers/powers_of_ten.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "library/numbers/extended.h"
#include "tests/support/numbers/big_uint.h"
#include "tests/support/numbers/extended_hex.h"
#include "tests/support/numbers/x87_oracle.h"

namespace realcheck {
namespace {

using support::BigUint;

// 10^n rounded to a 64-bit significand, to nearest with ties to even, read off the exact integer
// bit by bit: the top 64 bits, the next bit, and whether any bit below it is set.
Extended NearestPowerOfTen(int n) {
  BigUint power(1);
  const BigUint ten(10);
  for (int i = 0; i < n; ++i) power = power * ten;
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
  if (const std::string reason = x87::X87Unavailable(); !reason.empty()) GTEST_SKIP() << reason;
  const x87::LargePowers literals = x87::LiteralLargePowers();
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(Hex(kLargePowersOfTen[i]), Hex(x87::ExtendedOf(x87::ToBits(literals.power[i]))))
        << "10^" << (8 << i);
  }
}

}  // namespace
}  // namespace realcheck
