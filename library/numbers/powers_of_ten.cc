#include "library/numbers/powers_of_ten.h"

namespace realcheck {

// Each is 10^n rounded once to a 64-bit significand, to nearest with ties to even, from the exact
// integer: with k = bit length of 10^n, the significand is 10^n / 2^(k - 64) rounded by the
// remainder, and the biased exponent is k - 1 + 16383 (no rounding carried into 2^64). None of
// the ten is a tie. 10^8 and 10^16 are exact; the rest note the rounding direction.
const Extended kLargePowersOfTen[10] = {
    Extended::FromBits(0x4019, 0xBEBC200000000000),  // 10^8
    Extended::FromBits(0x4034, 0x8E1BC9BF04000000),  // 10^16
    Extended::FromBits(0x4069, 0x9DC5ADA82B70B59E),  // 10^32, rounded up
    Extended::FromBits(0x40D3, 0xC2781F49FFCFA6D5),  // 10^64, rounded down
    Extended::FromBits(0x41A8, 0x93BA47C980E98CE0),  // 10^128, rounded up
    Extended::FromBits(0x4351, 0xAA7EEBFB9DF9DE8E),  // 10^256, rounded up
    Extended::FromBits(0x46A3, 0xE319A0AEA60E91C7),  // 10^512, rounded up
    Extended::FromBits(0x4D48, 0xC976758681750C17),  // 10^1024, rounded down
    Extended::FromBits(0x5A92, 0x9E8B3B5DC53D5DE5),  // 10^2048, rounded up
    Extended::FromBits(0x7525, 0xC46052028A20979B),  // 10^4096, rounded up
};

}  // namespace realcheck
