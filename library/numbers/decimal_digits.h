// Internal to the exact decimals: the digits of a token read a word at a time, shared by the
// reading of the grammar's numbers and of the short ones.
#ifndef REALCHECK_LIBRARY_NUMBERS_DECIMAL_DIGITS_H_
#define REALCHECK_LIBRARY_NUMBERS_DECIMAL_DIGITS_H_

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "library/numbers/decimal.h"
#include "library/numbers/words.h"

// For the few small functions of the fast path that compilers would otherwise call.
#if defined(__GNUC__)
#define REALCHECK_DECIMAL_INLINE __attribute__((always_inline)) inline
#else
#define REALCHECK_DECIMAL_INLINE inline
#endif
// And for the rare ones they would otherwise fold into a hot caller, crowding its registers.
#if defined(__GNUC__)
#define REALCHECK_DECIMAL_COLD __attribute__((noinline, cold))
#else
#define REALCHECK_DECIMAL_COLD
#endif

namespace realcheck::decimal_internal {

inline bool IsDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }
inline uint32_t DigitValue(char c) { return static_cast<uint32_t>(c - '0'); }

// Nonzero in the lowest byte that is not an ASCII digit, and zero below it: a digit's high half
// is 3, and still 3 after adding 6. A carry out of a byte comes only from one above 0xF9, itself
// not a digit, and only changes the bytes above it.
inline uint64_t NonDigits(uint64_t word) {
  constexpr uint64_t kHigh = 0xF0F0F0F0F0F0F0F0;
  constexpr uint64_t kThrees = 0x3030303030303030;
  return ((word & kHigh) ^ kThrees) | (((word + 0x0606060606060606) & kHigh) ^ kThrees);
}

// The value of eight digit values (0 to 9) in bytes, the first the most significant: pairs,
// then fours, then all, each step a multiply that adds a lane to ten, a hundred or ten thousand
// times its neighbour.
REALCHECK_DECIMAL_INLINE uint64_t EightDigitValues(uint64_t word) {
  word = ((word * (10 * 256 + 1)) >> 8) & 0x00FF00FF00FF00FF;
  word = ((word * (100 * 65536 + 1)) >> 16) & 0x0000FFFF0000FFFF;
  return (word * (10000 * (uint64_t{1} << 32) + 1)) >> 32;
}

// The same for eight ASCII digits.
inline uint32_t EightDigitsValue(uint64_t word) {
  return static_cast<uint32_t>(EightDigitValues(word - 0x3030303030303030));
}

// ParseShortDecimal's reading of the lengths most numbers have (a sign, then 7 to 16 bytes of
// digits and at most one point), inline for the readers that want a number in registers; a
// token of another length is `other_length()`'s.
template <typename OtherLength>
REALCHECK_DECIMAL_INLINE bool ReadCommonShort(const char* begin, size_t size, ShortDecimal& number,
                                              OtherLength other_length) {
  if (size < 8 || size > 17) return other_length();
  const char first = *begin;
  // Without a branch: the sign is as often one as the other.
  const bool negative = first == '-';
  number.negative = negative;
  const unsigned sign = static_cast<unsigned>(negative) | static_cast<unsigned>(first == '+');
  const auto n = static_cast<unsigned>(size) - sign;  // 7 to 17
  if (n > 16) return other_length();
  // The n bytes after the sign as digit values (each byte xor '0'), right-aligned in 16 places
  // behind zeros: the first eight places in `head`, the last eight in `tail`. No byte outside
  // the token is read.
  constexpr uint64_t kZeros = 0x3030303030303030;
  uint64_t tail = LoadEight(begin + size - 8) ^ kZeros;
  uint64_t head = 0;
  if (n > 8) {
    head = (LoadEight(begin + sign) ^ kZeros) << (8 * (16 - n));
  } else if (n < 8) {
    tail &= ~uint64_t{0xFF};  // the sign's place
  }
  // Flagged in the first byte above 9, which is the first that was not a digit (a carry out of
  // a byte comes only from one above 9 and only changes the bytes above it).
  constexpr uint64_t kTops = 0x8080808080808080;
  const uint64_t head_others = ((head + 0x7676767676767676) | head) & kTops;
  const uint64_t tail_others = ((tail + 0x7676767676767676) | tail) & kTops;
  unsigned fraction = 0;
  if ((head_others | tail_others) != 0) {
    // One point, and only digits besides it: one flag, in a byte that is a point. The places
    // before it move up over it.
    constexpr uint64_t kPoint = '.' ^ '0';
    if (head_others != 0) {
      if (((head_others & (head_others - 1)) | tail_others) != 0) return false;
      const auto place = static_cast<unsigned>(CountTrailingZeros(head_others)) - 7;
      if (((head >> place) & 0xFF) != kPoint) return false;
      const uint64_t below = (head_others >> 7) - 1;
      head = (head ^ (kPoint << place)) + (head & below) * 255;
      fraction = 15 - place / 8;
    } else {
      if ((tail_others & (tail_others - 1)) != 0) return false;
      const auto place = static_cast<unsigned>(CountTrailingZeros(tail_others)) - 7;
      if (((tail >> place) & 0xFF) != kPoint) return false;
      const uint64_t below = (tail_others >> 7) - 1;
      tail = (tail ^ (kPoint << place)) + (tail & below) * 255 + (head >> 56);
      head <<= 8;
      fraction = 7 - place / 8;
    }
  }
  number.coefficient = EightDigitValues(head) * 100000000 + EightDigitValues(tail);
  number.exponent = -static_cast<int32_t>(fraction);
  return true;
}

inline constexpr uint64_t kPowersOfTen[9] = {1,      10,      100,      1000,     10000,
                                             100000, 1000000, 10000000, 100000000};

// A token read a word at a time. Near its end a word comes from the token's last eight bytes,
// shifted down so that the wanted ones come first: never a byte outside the token, and no branch
// on where the end is.
class TokenWords {
 public:
  TokenWords(const char* begin, const char* end) : begin_(begin), end_(end) {}

  // The first byte from p on that is not a digit, or the end; the digits are folded into `value`
  // (value * 10^n + theirs, modulo 2^64: exact while all the digits folded are at most 19).
  REALCHECK_DECIMAL_INLINE const char* ReadDigits(const char* p, uint64_t& value) const {
    if (end_ - begin_ < 8) {
      for (; p != end_ && IsDigit(*p); ++p) value = value * 10 + DigitValue(*p);
      return p;
    }
    while (p != end_) {
      // The bytes past the end read as zero bytes, which are not digits.
      const char* const from = std::min(p, end_ - 8);
      const uint64_t word = LoadEight(from) >> (8 * static_cast<unsigned>(p - from));
      const uint64_t non_digits = NonDigits(word);
      if (non_digits != 0) {
        const auto count = static_cast<unsigned>(CountTrailingZeros(non_digits)) / 8;
        if (count != 0) {
          // The digits moved up, zeros put before them.
          const unsigned missing = 8 * (8 - count);
          const uint64_t digits =
              (word << missing) | (uint64_t{0x3030303030303030} >> (64 - missing));
          value = value * kPowersOfTen[count] + EightDigitsValue(digits);
        }
        return p + count;
      }
      value = value * 100000000 + EightDigitsValue(word);
      p += 8;
    }
    return p;
  }

 private:
  const char* begin_;
  const char* end_;
};

inline std::string_view StripLeadingZeros(std::string_view digits) {
  size_t i = 0;
  while (i < digits.size() && digits[i] == '0') ++i;
  return digits.substr(i);
}

// value * 10^n + the n digits.
inline uint64_t Accumulate(std::string_view digits, uint64_t value) {
  for (char c : digits) value = value * 10 + DigitValue(c);
  return value;
}

}  // namespace realcheck::decimal_internal

#endif  // REALCHECK_LIBRARY_NUMBERS_DECIMAL_DIGITS_H_
