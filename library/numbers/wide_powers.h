// Powers of ten in 128 bits, and how far each may scale, for the paths that decide the numbers
// contests print in 128-bit integers.
#ifndef REALCHECK_LIBRARY_NUMBERS_WIDE_POWERS_H_
#define REALCHECK_LIBRARY_NUMBERS_WIDE_POWERS_H_

#if defined(__SIZEOF_INT128__)

namespace realcheck {

__extension__ typedef unsigned __int128 WideUint;

// 10^k for k from 0 to 38, and the largest value whose product with it fits 128 bits.
struct WidePowers {
  WideUint power[39];
  WideUint limit[39];
  constexpr WidePowers() : power(), limit() {
    WideUint p = 1;
    for (int k = 0; k < 39; ++k) {
      power[k] = p;
      limit[k] = ~WideUint{0} / p;
      if (k < 38) p *= 10;
    }
  }
};
inline constexpr WidePowers kWidePowers;

}  // namespace realcheck

#endif  // __SIZEOF_INT128__

#endif  // REALCHECK_LIBRARY_NUMBERS_WIDE_POWERS_H_
