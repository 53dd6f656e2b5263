// A pair of numbers accepted from their texts alone, for the many pairs far within the tolerance.
// With the two texts aligned at their decimal points, the first place where their digits differ
// bounds the difference: if s and a agree on every digit of weight above 10^W, then s = P + x
// and a = P + y with the same P and x, y in [0, 10^(W+1)); reading the digits of weights 10^W
// to 10^(W-2) of each as the three-digit numbers X and Y, |s - a| < (|X - Y| + 1) * 10^(W-2).
// The allowed difference is at least ε, and at least ε_r * |a| with |a| at least its first three
// digits from the first that is not zero, times the weight of the third; where the one bound is
// within the other, the pair is accepted without either number's value. The same two bounds cap
// the pair's closeness, so that a caller that only wants closenesses above some value (the
// closest call so far, a picture's point) can pass over the pair. The first digit of each place
// alone gives a coarser bound, enough for most such pairs, which is tried first.
//
// Only the plainest shape is read: the same sign on both and then at most kDigitBytes bytes of
// digits with at most one point among or around them, and perhaps an exponent of a few digits;
// the points at the same place (as many digits before them) and the exponents of the same value.
// Everything else, every rejection and every pair near its limit is left to the exact comparison
// (decimal.h), which decides as it would without this. The texts are read with SSE2; where the
// build has none, nothing is proven here and every pair goes the exact way, as before.
#ifndef REALCHECK_LIBRARY_NUMBERS_ALIGNED_BOUND_H_
#define REALCHECK_LIBRARY_NUMBERS_ALIGNED_BOUND_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "library/numbers/decimal.h"
#include "library/numbers/words.h"

#if defined(__SSE2__) || defined(_M_X64)
#define REALCHECK_ALIGNED_SSE2 1
#include <emmintrin.h>
#else
#define REALCHECK_ALIGNED_SSE2 0
#endif

#if defined(__GNUC__)
#define REALCHECK_ALIGNED_INLINE __attribute__((always_inline)) inline
#else
#define REALCHECK_ALIGNED_INLINE inline
#endif

namespace realcheck {

namespace aligned_bound_internal {

// floor(1000 * log10(m)) for m = 100 to 999, at m - 100.
extern const int16_t kLeadThousandths[900];
// ceil(1000 * log10(k)) for k = 0 to 1000 (0 for 0, which is never looked up).
extern const int16_t kSpanThousandths[1001];
// 32 bytes of ones and then 32 of zeros: the 16 bytes from 32 - n on mark their first n.
extern const uint8_t kWindow[64];

// The most digits of an exponent read here; longer ones go the exact way.
inline constexpr size_t kExponentDigits = 6;

// The exponent after the mantissa: the n bytes at p after the 'e' or 'E' are a sign and then 1
// to kExponentDigits digits.
REALCHECK_ALIGNED_INLINE bool ReadExponent(const char* p, size_t n, int64_t& exponent) {
  // p[0] is there to read even for an empty exponent: the token's room goes past its end.
  const bool negative = (n != 0) & (p[0] == '-');
  const size_t first = size_t{n != 0} & (size_t{p[0] == '-'} | size_t{p[0] == '+'});
  if (n == first || n - first > kExponentDigits) return false;
  int64_t value = 0;
  for (size_t i = first; i < n; ++i) {
    const auto digit = static_cast<unsigned>(static_cast<unsigned char>(p[i]) - '0');
    if (digit > 9) return false;
    value = 10 * value + digit;
  }
  // Without a branch on the sign, which exponents have as often as not.
  const int64_t sign = -static_cast<int64_t>(negative);
  exponent = (value ^ sign) - sign;
  return true;
}

// The digit after digit i, past the point.
REALCHECK_ALIGNED_INLINE size_t NextDigit(size_t i, size_t point) {
  return i + 1 == point ? i + 2 : i + 1;
}

// The power of ten of digit i of a mantissa whose point is at `point`, before the exponent.
REALCHECK_ALIGNED_INLINE int64_t WeightAt(size_t i, size_t point) {
  return static_cast<int64_t>(point) - static_cast<int64_t>(i) - (i < point ? 1 : 0);
}

// Three digits from digit i on, past the point.
REALCHECK_ALIGNED_INLINE unsigned ThreeDigits(const uint8_t* values, size_t i, size_t point) {
  const size_t second = NextDigit(i, point);
  const size_t third = NextDigit(second, point);
  return 100u * values[i] + 10u * values[second] + values[third];
}

// |x - y| without a branch: which one is larger is as likely as not.
REALCHECK_ALIGNED_INLINE unsigned Apart(unsigned x, unsigned y) {
  const int32_t difference = static_cast<int32_t>(x) - static_cast<int32_t>(y);
  const int32_t sign = -static_cast<int32_t>(difference < 0);
  return static_cast<unsigned>((difference ^ sign) - sign);
}

// The first n bits, n <= 32.
REALCHECK_ALIGNED_INLINE uint32_t LowBits(size_t n) {
  return static_cast<uint32_t>((uint64_t{1} << n) - 1);
}

// What the bound needs of a pair: where their digits first differ and where the answer's first
// digit that is not zero is, as indices of the mantissa's bytes, whose weights the point and
// the exponent give.
struct AlignedPair {
  size_t point = 0;  // the index of the point, or the mantissa's length when it has none
  int64_t exponent = 0;
  bool same = false;  // the same value
  size_t apart = 0;
  bool answer_zero = true;
  size_t lead = 0;
};

// The digits' values of the output and the answer by index, 0 at the point and for the places
// past the last (at least two more than read).
struct AlignedDigits {
  alignas(16) uint8_t values[2][48];
};

#if REALCHECK_ALIGNED_SSE2
// A number's text after its sign, in kVectors registers of 16 bytes: its digits' values (0 at
// its point, past its mantissa and past its end), its point, its exponent.
template <size_t kVectors>
struct VectorDigits {
  __m128i values[kVectors];
  size_t point;
  int64_t exponent;
};

// Whether the n <= 16 * kVectors bytes at p, with 16 * kVectors to read, are a number of the
// plain shape (digits with at most one point among or around them and at least one digit, then
// perhaps an exponent); fills `digits` when they are. Digits and points are found in the
// registers; the rare other byte must start the exponent, which is read a byte at a time.
template <size_t kVectors>
REALCHECK_ALIGNED_INLINE bool ReadVector(const char* p, size_t n, VectorDigits<kVectors>& digits) {
  __m128i shifted[kVectors];
  __m128i digit_bytes[kVectors];
  __m128i window[kVectors];
  uint32_t others = 0;
  uint32_t points = 0;
  for (size_t k = 0; k < kVectors; ++k) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    window[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kWindow + 32 - n + 16 * k));
    // A digit: from '0' to '9', unsigned after the shift.
    shifted[k] = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
    digit_bytes[k] = _mm_cmpeq_epi8(_mm_min_epu8(shifted[k], _mm_set1_epi8(9)), shifted[k]);
    const __m128i point_bytes = _mm_and_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('.')), window[k]);
    points |= static_cast<uint32_t>(_mm_movemask_epi8(point_bytes)) << (16 * k);
    others |= static_cast<uint32_t>(_mm_movemask_epi8(
                  _mm_andnot_si128(_mm_or_si128(digit_bytes[k], point_bytes), window[k])))
              << (16 * k);
  }
  // The mantissa ends at the first byte that is neither, which must be 'e' or 'E'.
  size_t mantissa = n;
  digits.exponent = 0;
  if (others != 0) {
    mantissa = static_cast<size_t>(CountTrailingZeros(others));
    if ((p[mantissa] | 0x20) != 'e' ||
        !ReadExponent(p + mantissa + 1, n - mantissa - 1, digits.exponent)) {
      return false;
    }
    points &= LowBits(mantissa);
    for (size_t k = 0; k < kVectors; ++k) {
      window[k] =
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(kWindow + 32 - mantissa + 16 * k));
    }
  }
  // One point at most, and a digit: every byte of the mantissa is one or the other.
  if ((points & (points - 1)) != 0 || mantissa <= size_t{points != 0}) return false;
  // The point, or the mantissa's end where there is none (whole numbers are common too).
  digits.point =
      static_cast<size_t>(CountTrailingZeros(uint64_t{points} | uint64_t{1} << mantissa));
  for (size_t k = 0; k < kVectors; ++k) {
    digits.values[k] = _mm_and_si128(shifted[k], _mm_and_si128(digit_bytes[k], window[k]));
  }
  return true;
}

// Both texts after their sign, the output's of at most 16 * kOutput bytes and the answer's of
// at most 16 * kAnswer; the shorter one's digits past its registers are zeros.
template <size_t kOutput, size_t kAnswer>
REALCHECK_ALIGNED_INLINE bool ReadPair(const char* output, size_t output_size, const char* answer,
                                       size_t answer_size, AlignedPair& pair,
                                       AlignedDigits& digits) {
  constexpr size_t kVectors = kOutput > kAnswer ? kOutput : kAnswer;
  constexpr size_t kBytes = 16 * kVectors;
  VectorDigits<kOutput> s_read;
  VectorDigits<kAnswer> a_read;
  if (!ReadVector(output, output_size, s_read) || !ReadVector(answer, answer_size, a_read) ||
      s_read.point != a_read.point || s_read.exponent != a_read.exponent) {
    return false;
  }
  pair.point = a_read.point;
  pair.exponent = a_read.exponent;
  const __m128i zero = _mm_setzero_si128();
  VectorDigits<kVectors> s;
  VectorDigits<kVectors> a;
  for (size_t k = 0; k < kVectors; ++k) {
    s.values[k] = k < kOutput ? s_read.values[k] : zero;
    a.values[k] = k < kAnswer ? a_read.values[k] : zero;
  }
  uint32_t same = 0;
  uint32_t zeros = 0;
  for (size_t k = 0; k < kVectors; ++k) {
    same |= static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(s.values[k], a.values[k])))
            << (16 * k);
    zeros |= static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(a.values[k], zero)))
             << (16 * k);
  }
  const uint32_t apart = ~same & LowBits(kBytes);
  pair.same = apart == 0;
  if (pair.same) return true;
  pair.apart = static_cast<size_t>(CountTrailingZeros(apart));
  for (size_t k = 0; k < kVectors; ++k) {
    _mm_store_si128(reinterpret_cast<__m128i*>(digits.values[0] + 16 * k), s.values[k]);
    _mm_store_si128(reinterpret_cast<__m128i*>(digits.values[1] + 16 * k), a.values[k]);
  }
  _mm_store_si128(reinterpret_cast<__m128i*>(digits.values[0] + kBytes), zero);
  _mm_store_si128(reinterpret_cast<__m128i*>(digits.values[1] + kBytes), zero);
  const uint32_t nonzero = ~zeros & LowBits(kBytes);
  pair.answer_zero = nonzero == 0;
  pair.lead = pair.answer_zero ? 0 : static_cast<size_t>(CountTrailingZeros(nonzero));
  return true;
}
#endif

}  // namespace aligned_bound_internal

class AlignedBound {
 public:
  // Whether this build proves anything here (it reads the texts with SSE2).
  static constexpr bool kAvailable = REALCHECK_ALIGNED_SSE2 != 0;
  // The longest text after the sign that is read; longer ones go the exact way. Those of at
  // most kShortBytes, most numbers, are read in one register.
  static constexpr size_t kDigitBytes = 32;
  static constexpr size_t kShortBytes = 16;
  // The bytes from a token's start that may be read: its sign and kDigitBytes.
  static constexpr size_t kRoomBytes = kDigitBytes + 1;
  // Below any closeness: for a tolerance that allows nothing here.
  static constexpr int64_t kNone = INT64_MIN / 4;

  explicit AlignedBound(const PreparedTolerance& tolerance);

  // Whether the texts alone prove the pair accepted: ParseDecimal reads both, and
  // CompareDecimals of their parts accepts the pair. When they do, `closeness_bound` is at
  // least the closeness CompareDecimals gives (kIdentical for the same value). The kRoomBytes
  // bytes from each token's start must be there to read, past the token's end too. With
  // `coarse`, from the first digit where they differ and the answer's first alone (which is
  // what Skips tries first), else from three of each.
  REALCHECK_ALIGNED_INLINE bool Prove(std::string_view output, std::string_view answer,
                                      int64_t& closeness_bound, bool coarse = false) const {
    aligned_bound_internal::AlignedPair pair;
    aligned_bound_internal::AlignedDigits digits;
    if (!Read(output, answer, pair, digits)) return false;
    if (pair.same) {
      closeness_bound = kIdentical;
      return true;
    }
    return Bound(pair, digits, coarse, closeness_bound);
  }

  // Whether the pair is proven accepted with a closeness not above `wanted_above`, which is not
  // kIdentical: a pair that then changes nothing for a caller that only wants closenesses above
  // it, and needs neither its value nor the rest of its decision. The bytes as for Prove. Most
  // such pairs are far enough within the bar for the coarse bound.
  REALCHECK_ALIGNED_INLINE bool Skips(std::string_view output, std::string_view answer,
                                      int64_t wanted_above) const {
    if (!kAvailable || !usable_ || wanted_above == kIdentical) return false;
    aligned_bound_internal::AlignedPair pair;
    aligned_bound_internal::AlignedDigits digits;
    if (!Read(output, answer, pair, digits)) return false;
    if (pair.same) return true;
    int64_t bound = 0;
    return (Bound(pair, digits, true, bound) && bound <= wanted_above) ||
           (Bound(pair, digits, false, bound) && bound <= wanted_above);
  }

  // For the suites only: with false, every AlignedBound made after proves nothing, so that the
  // engine can be held against itself without it.
  static void EnableForTests(bool enabled);

 private:
  // A lower bound of 1000 * log10 of ε, and of ε_r (without |a|'s share); kNone for one that
  // is not set, is zero, or is too long to be read here.
  int64_t absolute_floor_ = kNone;
  int64_t relative_floor_ = kNone;
  bool usable_ = false;
  // How common outputs longer than kShortBytes have been: up by 4 for each, down by 1 for each
  // shorter one, within 0 to 64. Only the way of reading depends on it.
#if REALCHECK_ALIGNED_SSE2
  mutable uint32_t long_outputs_ = 0;
#endif

  // Both texts read for the bound; false where they are not of the shape read here.
  REALCHECK_ALIGNED_INLINE bool Read(std::string_view output, std::string_view answer,
                                     aligned_bound_internal::AlignedPair& pair,
                                     aligned_bound_internal::AlignedDigits& digits) const;
  // Whether the pair read, of different values, is proven accepted, and its bound.
  REALCHECK_ALIGNED_INLINE bool Bound(const aligned_bound_internal::AlignedPair& pair,
                                      const aligned_bound_internal::AlignedDigits& digits,
                                      bool coarse, int64_t& closeness_bound) const;
};

REALCHECK_ALIGNED_INLINE bool AlignedBound::Read(
    std::string_view output, std::string_view answer, aligned_bound_internal::AlignedPair& pair,
    aligned_bound_internal::AlignedDigits& digits) const {
#if REALCHECK_ALIGNED_SSE2
  namespace in = aligned_bound_internal;
  if (answer.empty() || output.empty()) return false;
  // The same sign, or none on both: -0 and 0 go the exact way.
  const char sign = answer[0];
  const size_t signed_ = size_t{sign == '-'} + size_t{sign == '+'};
  // Without a branch on the sign, which numbers have as often as not.
  if ((signed_ != 0) & (output[0] != sign)) return false;
  const size_t output_size = output.size() - signed_;
  const size_t answer_size = answer.size() - signed_;
  if (output_size > kDigitBytes || answer_size > kDigitBytes) return false;
  const char* const s = output.data() + signed_;
  const char* const a = answer.data() + signed_;
  // Each text in the registers its length needs, but where outputs longer than kShortBytes
  // have been common of late, every output in two: a choice by each one's length would then be
  // a guess. Either way the pair is read alike.
  const bool long_output = output_size > kShortBytes;
  // Without a branch on the output's length, which is what is being guessed.
  uint32_t count = long_outputs_ + (uint32_t{long_output} << 2);
  count -= uint32_t{!long_output} & uint32_t{count != 0};
  long_outputs_ = count < 64 ? count : 64;
  if (answer_size > kShortBytes) {
    return in::ReadPair<2, 2>(s, output_size, a, answer_size, pair, digits);
  }
  if (long_outputs_ > 8 || long_output) {
    return in::ReadPair<2, 1>(s, output_size, a, answer_size, pair, digits);
  }
  return in::ReadPair<1, 1>(s, output_size, a, answer_size, pair, digits);
#else
  static_cast<void>(output);
  static_cast<void>(answer);
  static_cast<void>(pair);
  static_cast<void>(digits);
  return false;
#endif
}

REALCHECK_ALIGNED_INLINE bool AlignedBound::Bound(
    const aligned_bound_internal::AlignedPair& pair,
    const aligned_bound_internal::AlignedDigits& digits, bool coarse,
    int64_t& closeness_bound) const {
  namespace in = aligned_bound_internal;
  // |s - a| < (|X - Y| + 1) * 10^(weight - 2) for the three digits X and Y from where they
  // differ, and < (|x - y| + 1) * 10^weight for the first ones alone: in thousandths of its
  // logarithm rounded up.
  unsigned span = 0;
  if (coarse) {
    span = 100 * in::Apart(digits.values[0][pair.apart], digits.values[1][pair.apart]) + 100;
  } else {
    span = in::Apart(in::ThreeDigits(digits.values[0], pair.apart, pair.point),
                     in::ThreeDigits(digits.values[1], pair.apart, pair.point)) +
           1;
  }
  const int64_t difference = 1000 * (in::WeightAt(pair.apart, pair.point) + pair.exponent - 2) +
                             in::kSpanThousandths[span];
  // The allowed difference, at least: in thousandths of its logarithm rounded down, with |a|
  // at least its first digit, or its first three, times their weight.
  int64_t allowed = absolute_floor_;
  if (relative_floor_ != kNone && !pair.answer_zero) {
    const unsigned lead = coarse ? 100u * digits.values[1][pair.lead]
                                 : in::ThreeDigits(digits.values[1], pair.lead, pair.point);
    const int64_t relative = relative_floor_ + in::kLeadThousandths[lead - 100] +
                             1000 * (in::WeightAt(pair.lead, pair.point) + pair.exponent - 2);
    allowed = relative > allowed ? relative : allowed;
  }
  if (allowed == kNone || difference > allowed) return false;
  // The closeness, below 1000 * log10(|s - a| / allowed) + 1 (decimal.h), is at most 0 when
  // the pair is accepted.
  const int64_t bound = difference - allowed + 1;
  closeness_bound = bound < 0 ? bound : 0;
  return true;
}

}  // namespace realcheck

#undef REALCHECK_ALIGNED_INLINE

#endif  // REALCHECK_LIBRARY_NUMBERS_ALIGNED_BOUND_H_
