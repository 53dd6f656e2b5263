// Eight bytes as one word, and the bit scans that reading a word at a time needs (C++17 has no
// <bit>): for the scans of tokens and the reading of numbers.
#ifndef REALCHECK_LIBRARY_NUMBERS_WORDS_H_
#define REALCHECK_LIBRARY_NUMBERS_WORDS_H_

#include <cstdint>
#include <cstring>

namespace realcheck {

// Eight bytes as a little-endian word, the first in the lowest byte, whatever the host's order.
inline uint64_t LoadEight(const char* p) {
  uint64_t word;
  std::memcpy(&word, p, sizeof word);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  word = __builtin_bswap64(word);
#endif
  return word;
}

inline int CountTrailingZeros(uint64_t x) {  // x != 0
#if defined(__GNUC__)
  return __builtin_ctzll(x);
#else
  int count = 0;
  for (; (x & 1) == 0; x >>= 1) ++count;
  return count;
#endif
}

inline int CountLeadingZeros(uint64_t x) {  // x != 0
#if defined(__GNUC__)
  return __builtin_clzll(x);
#else
  int count = 0;
  for (; (x >> 63) == 0; x <<= 1) ++count;
  return count;
#endif
}

}  // namespace realcheck

#endif  // REALCHECK_LIBRARY_NUMBERS_WORDS_H_
