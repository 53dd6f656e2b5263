// Powers of ten for scaling decimal numbers in Extended.
#ifndef REALCHECK_LIBRARY_POWERS_OF_TEN_H_
#define REALCHECK_LIBRARY_POWERS_OF_TEN_H_

#include <cstdint>

#include "library/numbers/extended.h"

namespace realcheck {

// 10^0 to 10^7, exact.
inline constexpr uint32_t kSmallPowersOfTen[8] = {1,     10,     100,     1000,
                                                  10000, 100000, 1000000, 10000000};

// kLargePowersOfTen[i] is the Extended nearest to 10^(8 * 2^i): 10^8, 10^16, ..., 10^4096.
extern const Extended kLargePowersOfTen[10];

}  // namespace realcheck

#endif  // REALCHECK_LIBRARY_POWERS_OF_TEN_H_
