// The x87 unit as the oracle: its arithmetic on Extended values, with the flags of its status
// word, and the number-text steps run on it in long double. The reference the software Extended
// is compared with by the unit tests, the fuzzer and the number corpus; written apart from the
// library code on purpose, so that a slip in one is not copied into the other. X87Unavailable()
// tells whether the unit can serve here, and why not; the oracle is only called when it can.
//
// Every intermediate result goes through a volatile long double: that keeps the compiler from
// folding or reordering the operations, so each is one hardware rounding to 64 bits and the
// exception flags are read after all of them.
#ifndef REALCHECK_TESTS_SUPPORT_NUMBERS_X87_ORACLE_H_
#define REALCHECK_TESTS_SUPPORT_NUMBERS_X87_ORACLE_H_

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "library/numbers/extended.h"

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__)) && \
    LDBL_MANT_DIG == 64
#define REALCHECK_HAVE_X87 1
#else
#define REALCHECK_HAVE_X87 0
#endif

namespace realcheck::x87 {

struct Bits {
  uint16_t sign_exponent = 0;
  uint64_t significand = 0;
  friend bool operator==(const Bits&, const Bits&) = default;
};

struct OracleParse {
  bool accepted = false;
  Bits value;  // only when accepted
};

// The powers 10^(8 * 2^i), i = 0..9, as the oracle uses them.
struct LargePowers {
  long double power[10] = {};
};

// Why the x87 unit cannot serve as the oracle here; empty when it can: long double must be its
// 80-bit format, rounding to 64 bits and to nearest, with every exception masked.
inline std::string X87Unavailable() {
#if REALCHECK_HAVE_X87
  uint16_t control = 0;
  __asm__ volatile("fnstcw %0" : "=m"(control));
  const char* problem = nullptr;
  if (((control >> 8) & 3) != 3) {
    problem = "x87 precision control is not 64 bits";
  } else if (((control >> 10) & 3) != 0) {
    problem = "x87 rounding is not to nearest";
  } else if ((control & 0x3F) != 0x3F) {
    problem = "x87 exceptions are not all masked";
  } else if (std::fegetround() != FE_TONEAREST) {
    problem = "rounding is not to nearest";
  }
  if (problem == nullptr) return "";
  char text[96];
  std::snprintf(text, sizeof text, "%s (control word 0x%04X)", problem,
                static_cast<unsigned>(control));
  return text;
#else
  return "no x87 unit with an 80-bit long double on this platform";
#endif
}

// The 10-byte memory image, little-endian: significand, then sign and exponent. (The image
// needs 16 bytes of room; where long double is another type, the oracle is never called.)
inline long double FromBits(Bits bits) {
  unsigned char image[sizeof(long double) < 16 ? 16 : sizeof(long double)] = {};
  std::memcpy(image, &bits.significand, 8);
  std::memcpy(image + 8, &bits.sign_exponent, 2);
  long double value;
  std::memcpy(&value, image, sizeof value);
  return value;
}

inline Bits ToBits(long double value) {
  unsigned char image[sizeof(long double) < 16 ? 16 : sizeof(long double)] = {};
  std::memcpy(image, &value, sizeof value);
  Bits bits;
  std::memcpy(&bits.significand, image, 8);
  std::memcpy(&bits.sign_exponent, image + 8, 2);
  return bits;
}

// The compiler's own rounding of the decimal literals, for comparison with the library's table.
inline LargePowers LiteralLargePowers() {
  LargePowers p;
  p.power[0] = 1e8L;
  p.power[1] = 1e16L;
  p.power[2] = 1e32L;
  p.power[3] = 1e64L;
  p.power[4] = 1e128L;
  p.power[5] = 1e256L;
  p.power[6] = 1e512L;
  p.power[7] = 1e1024L;
  p.power[8] = 1e2048L;
  p.power[9] = 1e4096L;
  return p;
}

// x * 10^n, or x / 10^-n: one step with 10^4096 beyond 4096, then 10^(|n| mod 8) times the
// constants for the bits of |n| div 8, lowest first.
inline long double Scale(long double x, int n, const LargePowers& large) {
  volatile long double value = x;
  if (n > 4096) {
    value = value * large.power[9];
    n -= 4096;
  } else if (n < -4096) {
    value = value / large.power[9];
    n += 4096;
  }
  const int magnitude = n < 0 ? -n : n;
  static constexpr long double kSmall[8] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
  volatile long double factor = kSmall[magnitude % 8];
  for (int i = 0; i < 10; ++i) {
    if (((magnitude / 8) >> i) & 1) factor = factor * large.power[i];
  }
  if (n >= 0) {
    value = value * factor;
  } else {
    value = value / factor;
  }
  return value;
}

namespace internal {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
inline uint32_t HexValue(char c) {
  if (IsDigit(c)) return static_cast<uint32_t>(c - '0');
  return static_cast<uint32_t>((c | 0x20) - 'a' + 10);
}
inline size_t SpanOf(std::string_view s, size_t from, bool (*in)(char)) {
  size_t to = from;
  while (to < s.size() && in(s[to])) ++to;
  return to - from;
}

// The exponent after "E": false when refused. Lexes first, then evaluates the digits found.
inline bool Exponent(std::string_view s, size_t& at, long long& exponent) {
  if (at >= s.size()) return false;
  bool minus = false;
  if (s[at] == '-' || s[at] == '+') {
    minus = s[at++] == '-';
    if (at >= s.size()) return false;
  }
  long long value = 0;
  if (s[at] == '$') {
    if (++at >= s.size()) return false;
    std::string_view run = s.substr(at, SpanOf(s, at, IsHex));
    at += run.size();
    while (!run.empty() && run.front() == '0') run.remove_prefix(1);
    if (run.size() > 8) return false;
    uint32_t word = 0;
    for (char c : run) word = word * 16 + HexValue(c);
    value = static_cast<int32_t>(word);  // two's complement, as C++20 defines the conversion
  } else {
    std::string_view run = s.substr(at, SpanOf(s, at, IsDigit));
    at += run.size();
    while (!run.empty() && run.front() == '0') run.remove_prefix(1);
    if (run.size() > 5) return false;
    for (char c : run) value = value * 10 + (c - '0');
  }
  if (minus) value = -value;
  if (value > 4998 || value < -4998) return false;
  exponent = value;
  return true;
}

}  // namespace internal

inline OracleParse Parse(std::string_view token, const LargePowers& large) {
  using internal::IsDigit;
  using internal::SpanOf;
  size_t at = 0;
  while (at < token.size() && token[at] == ' ') ++at;
  if (at == token.size()) return {};
  const bool minus = token[at] == '-';
  if (token[at] == '-' || token[at] == '+') ++at;
  const std::string_view integer_digits = token.substr(at, SpanOf(token, at, IsDigit));
  at += integer_digits.size();
  bool point = false;
  std::string_view fraction_digits;
  if (at < token.size() && token[at] == '.') {
    point = true;
    ++at;
    fraction_digits = token.substr(at, SpanOf(token, at, IsDigit));
    at += fraction_digits.size();
  }
  if (integer_digits.empty() && !point) return {};
  long long exponent = 0;
  if (at < token.size() && (token[at] == 'e' || token[at] == 'E')) {
    ++at;
    if (!internal::Exponent(token, at, exponent)) return {};
  }
  if (at != token.size()) return {};

  std::feclearexcept(FE_ALL_EXCEPT);
  volatile long double accumulator = 0;
  volatile long double ten = 10;
  for (std::string_view run : {integer_digits, fraction_digits}) {
    for (char c : run) {
      volatile long double digit = c - '0';
      accumulator = accumulator * ten;
      accumulator = accumulator + digit;
    }
  }
  const int n = static_cast<int>(exponent) - static_cast<int>(fraction_digits.size());
  accumulator = Scale(accumulator, n, large);
  if (minus) accumulator = -accumulator;
  const long double result = accumulator;
  if (std::fetestexcept(FE_OVERFLOW | FE_INVALID) != 0) return {};
  return OracleParse{true, ToBits(result)};
}

// The ten-decimal text of the value with these bits.
inline std::string Format(Bits bits, const LargePowers& large) {
  const bool minus = (bits.sign_exponent & 0x8000) != 0;
  const int biased = bits.sign_exponent & 0x7FFF;
  std::string digits(18, '0');
  int e = 0;
  if (biased != 0) {
    const long product = static_cast<long>(biased - 16383) * 19728;
    // Floor division, spelled out.
    e = static_cast<int>(product >= 0 ? product / 65536 : -((-product + 65535) / 65536));
    volatile long double y = Scale(std::fabs(FromBits(bits)), 17 - e, large);
    y = std::rint(y);
    if (y >= 1e18L) {
      y = y / 10;
      y = std::rint(y);
      ++e;
    }
    const long double integral = y;
    uint64_t whole = 0;
    if (integral >= 18446744073709551616.0L) {
      whole = UINT64_MAX;
    } else if (integral >= 0) {
      whole = static_cast<uint64_t>(integral);
    }
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%018llu",
                  static_cast<unsigned long long>(whole % 1000000000000000000ull));
    digits = buffer;
  }
  if (e >= 36) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%c%c.%sE%c%04d", minus ? '-' : ' ', digits[0],
                  digits.substr(1).c_str(), e < 0 ? '-' : '+', e < 0 ? -e : e);
    return buffer;
  }
  const int keep = e + 11;
  if (keep < 0) {
    digits.assign(18, '0');
  } else if (keep < 18) {
    const bool up = digits[static_cast<size_t>(keep)] >= '5';
    digits.resize(static_cast<size_t>(keep));
    if (up) {
      // Add one to the kept digits as a decimal numeral.
      size_t i = digits.size();
      for (; i > 0 && digits[i - 1] == '9'; --i) digits[i - 1] = '0';
      if (i > 0) {
        ++digits[i - 1];
      } else {
        digits.assign(1, '1');
        ++e;
      }
    }
    digits.resize(18, '0');
  }
  std::string text = minus ? "-" : "";
  std::string fraction;
  if (e >= 0) {
    std::string padded = digits + std::string(static_cast<size_t>(e) + 11, '0');
    text += padded.substr(0, static_cast<size_t>(e) + 1);
    fraction = padded.substr(static_cast<size_t>(e) + 1, 10);
  } else {
    text += "0";
    fraction = (std::string(static_cast<size_t>(-e - 1), '0') + digits).substr(0, 10);
    fraction.resize(10, '0');
  }
  text += "." + fraction;
  return text.substr(0, 45);
}

// ---- Arithmetic on Extended values.

inline Bits BitsOf(Extended x) { return {x.sign_exponent(), x.significand()}; }
inline Extended ExtendedOf(Bits bits) {
  return Extended::FromBits(bits.sign_exponent, bits.significand);
}

// The library's constants as long doubles; the unit tests check them against the literals.
inline LargePowers LargePowersOf(const Extended (&powers)[10]) {
  LargePowers p;
  for (int i = 0; i < 10; ++i) p.power[i] = FromBits(BitsOf(powers[i]));
  return p;
}

enum class Operation { kAdd, kSubtract, kMultiply, kDivide };

struct Order {
  bool less = false;
  bool less_or_equal = false;
  bool equal = false;
};

namespace internal {

inline void ClearStatus() {
#if REALCHECK_HAVE_X87
  __asm__ volatile("fnclex" ::: "memory");
#endif
}

// The invalid, divide-by-zero and overflow flags of the status word.
inline ExtendedFlags Flags() {
  uint16_t status = 0;
#if REALCHECK_HAVE_X87
  __asm__ volatile("fnstsw %0" : "=a"(status)::"memory");
#endif
  ExtendedFlags flags;
  flags.invalid = (status & 0x01) != 0;
  flags.divide_by_zero = (status & 0x04) != 0;
  flags.overflow = (status & 0x08) != 0;
  return flags;
}

}  // namespace internal

// Operands are read through volatile, so the hardware does the work at run time, on exactly these
// bits, one rounding per operation; the flags are those that operation raised.
inline Extended Arithmetic(Operation operation, Extended a, Extended b, ExtendedFlags* flags) {
  const volatile long double x = FromBits(BitsOf(a));
  const volatile long double y = FromBits(BitsOf(b));
  volatile long double out = 0;
  internal::ClearStatus();
  switch (operation) {
    case Operation::kAdd:
      out = x + y;
      break;
    case Operation::kSubtract:
      out = x - y;
      break;
    case Operation::kMultiply:
      out = x * y;
      break;
    case Operation::kDivide:
      out = x / y;
      break;
  }
  *flags = internal::Flags();
  return ExtendedOf(ToBits(out));
}

// FRNDINT, in the current rounding mode.
inline Extended RoundToIntegral(Extended a, ExtendedFlags* flags) {
  const volatile long double in = FromBits(BitsOf(a));
  volatile long double out = 0;
  internal::ClearStatus();
  long double x = in;
#if REALCHECK_HAVE_X87
  __asm__ volatile("frndint" : "+t"(x));
#endif
  out = x;
  *flags = internal::Flags();
  return ExtendedOf(ToBits(out));
}

inline Order Compare(Extended a, Extended b) {
  const volatile long double x = FromBits(BitsOf(a));
  const volatile long double y = FromBits(BitsOf(b));
  return {x < y, x <= y, x == y};
}

}  // namespace realcheck::x87

#endif  // REALCHECK_TESTS_SUPPORT_NUMBERS_X87_ORACLE_H_
