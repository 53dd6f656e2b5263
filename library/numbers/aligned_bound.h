// A pair of numbers accepted from their texts alone, for the many pairs far within the tolerance.
// With the two texts aligned at their decimal points, the first place where their digits differ
// bounds the difference: if s and a agree on every digit of weight above 10^W, then s = P + x
// and a = P + y with the same P and x, y in [0, 10^(W+1)); reading the digits of weights 10^W
// and 10^(W-1) of each as the two-digit numbers X and Y, |s - a| < (|X - Y| + 1) * 10^(W-1).
// The allowed difference is at least ε, and at least ε_r * |a| with |a| at least its first two
// digits times the weight of the second; where the one bound is within the other, the pair is
// accepted without either number's value. The same two bounds cap the pair's closeness, so that
// a caller that only wants closenesses above some value (the closest call so far, a picture's
// point) can pass over the pair.
//
// Only the plainest shape is read: the same sign on both and then at most kDigitBytes digits with
// at most one point among or around them, no exponent, the points at the same place (as many
// digits before them). Everything else, every rejection and every pair near its limit is left to
// the exact comparison (decimal.h), which decides as it would without this.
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

// floor(1000 * log10(m)) for m = 10 to 99, at m - 10.
extern const int16_t kLeadThousandths[90];
// ceil(1000 * log10(k)) for k = 0 to 100 (0 for 0, which is never looked up).
extern const int16_t kSpanThousandths[101];

inline constexpr uint64_t kOnes = 0x0101010101010101;
inline constexpr uint64_t kTops = 0x8080808080808080;
inline constexpr uint64_t kLows = 0x7F7F7F7F7F7F7F7F;

// 0x80 in each byte that is zero, and nothing else: no sum carries out of a byte.
REALCHECK_ALIGNED_INLINE uint64_t ZeroByteTops(uint64_t word) {
  return ~(((word & kLows) + kLows) | word) & kTops;
}

// The low n bytes of a word set, n from 0 to 8.
REALCHECK_ALIGNED_INLINE uint64_t BytesBelow(size_t n) {
  return n >= 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * n)) - 1;
}

// A number's text after its sign, as digit values in two words: byte i of the 16 is the value
// of its byte i, 0 at its point and past its end.
struct AlignedDigits {
  uint64_t low = 0;
  uint64_t high = 0;
  size_t point = 0;  // the index of its point, or its length when it has none
};

// Whether the n <= 16 bytes at p, which has 16 bytes to read, are digits with at most one point
// among or around them and at least one digit; fills `digits` when they are.
REALCHECK_ALIGNED_INLINE bool ReadDigits(const char* p, size_t n, AlignedDigits& digits) {
  const uint64_t low_mask = BytesBelow(n);
  const uint64_t high_mask = n > 8 ? BytesBelow(n - 8) : 0;
  uint64_t low = (LoadEight(p) ^ (0x30 * kOnes)) & low_mask;
  uint64_t high = (LoadEight(p + 8) ^ (0x30 * kOnes)) & high_mask;
  // The bytes above 9 flagged: a carry out of a byte comes only from one above 9, and can only
  // flag more, which sends the text the exact way.
  const uint64_t low_others = ((low + 0x76 * kOnes) | low) & kTops;
  const uint64_t high_others = ((high + 0x76 * kOnes) | high) & kTops;
  constexpr uint64_t kPoint = '.' ^ '0';
  const uint64_t low_points = ZeroByteTops(low ^ (kPoint * kOnes)) & low_mask;
  const uint64_t high_points = ZeroByteTops(high ^ (kPoint * kOnes)) & high_mask;
  // Nothing but points, and one at most.
  const uint64_t points = low_points | high_points;
  if (((low_others ^ low_points) | (high_others ^ high_points)) != 0 ||
      (low_points != 0 && high_points != 0) || (points & (points - 1)) != 0) {
    return false;
  }
  digits.point =
      points == 0 ? n
                  : static_cast<size_t>(CountTrailingZeros(points)) / 8 + (low_points != 0 ? 0 : 8);
  digits.low = low ^ ((low_points >> 7) * kPoint);
  digits.high = high ^ ((high_points >> 7) * kPoint);
  return n > (points != 0 ? size_t{1} : size_t{0});
}

// Digit i, i < 18 (0 from 16 on).
REALCHECK_ALIGNED_INLINE unsigned DigitAt(const AlignedDigits& digits, size_t i) {
  const uint64_t word = i < 8 ? digits.low : i < 16 ? digits.high : 0;
  return static_cast<unsigned>((word >> (8 * (i & 7))) & 0xFF);
}

// The digit after digit i, past the point.
REALCHECK_ALIGNED_INLINE size_t NextDigit(size_t i, size_t point) {
  return i + 1 == point ? i + 2 : i + 1;
}

// The power of ten of digit i of a text whose point is at `point`.
REALCHECK_ALIGNED_INLINE int64_t WeightAt(size_t i, size_t point) {
  return static_cast<int64_t>(point) - static_cast<int64_t>(i) - (i < point ? 1 : 0);
}

// The first byte that is not zero of the 16, or 16 when none is.
REALCHECK_ALIGNED_INLINE size_t FirstSet(uint64_t low, uint64_t high) {
  if (low != 0) return static_cast<size_t>(CountTrailingZeros(low)) / 8;
  if (high != 0) return 8 + static_cast<size_t>(CountTrailingZeros(high)) / 8;
  return 16;
}

// What the bound needs of a pair: where their digits first differ and the two digits from there
// on of each, and the answer's first two digits that are not zero and their place.
struct AlignedPair {
  size_t point = 0;
  size_t apart = 16;  // 16: the same value
  unsigned output_digits = 0;
  unsigned answer_digits = 0;
  size_t lead = 16;  // 16: the answer is zero
  unsigned lead_digits = 0;
};

// Both texts after their sign, eight bytes a word.
REALCHECK_ALIGNED_INLINE bool ReadPairInWords(const char* output, size_t output_size,
                                              const char* answer, size_t answer_size,
                                              AlignedPair& pair) {
  AlignedDigits s;
  AlignedDigits a;
  if (!ReadDigits(output, output_size, s) || !ReadDigits(answer, answer_size, a) ||
      s.point != a.point) {
    return false;
  }
  pair.point = a.point;
  pair.apart = FirstSet(s.low ^ a.low, s.high ^ a.high);
  if (pair.apart == 16) return true;
  const size_t next = NextDigit(pair.apart, a.point);
  pair.output_digits = 10 * DigitAt(s, pair.apart) + DigitAt(s, next);
  pair.answer_digits = 10 * DigitAt(a, pair.apart) + DigitAt(a, next);
  pair.lead = FirstSet(a.low, a.high);
  if (pair.lead != 16) {
    pair.lead_digits = 10 * DigitAt(a, pair.lead) + DigitAt(a, NextDigit(pair.lead, a.point));
  }
  return true;
}

#if REALCHECK_ALIGNED_SSE2
// ReadDigits in one register: the digit values (0 at the point and past the end) and the point.
REALCHECK_ALIGNED_INLINE bool ReadVector(const char* p, size_t n, __m128i& values, size_t& point) {
  const __m128i places = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  const __m128i inside = _mm_cmpgt_epi8(_mm_set1_epi8(static_cast<char>(n)), places);
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i shifted = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
  // A digit: from '0' to '9', unsigned after the shift.
  const __m128i digits =
      _mm_and_si128(_mm_cmpeq_epi8(_mm_min_epu8(shifted, _mm_set1_epi8(9)), shifted), inside);
  const auto all = static_cast<unsigned>(_mm_movemask_epi8(inside));
  const auto digit = static_cast<unsigned>(_mm_movemask_epi8(digits));
  const unsigned points =
      static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('.')))) & all;
  if ((digit | points) != all || (points & (points - 1)) != 0 || digit == 0) return false;
  point = points == 0 ? n : static_cast<size_t>(CountTrailingZeros(points));
  values = _mm_and_si128(shifted, digits);
  return true;
}

// ReadPairInWords with SSE2.
REALCHECK_ALIGNED_INLINE bool ReadPairInVectors(const char* output, size_t output_size,
                                                const char* answer, size_t answer_size,
                                                AlignedPair& pair) {
  __m128i s;
  __m128i a;
  size_t output_point = 0;
  if (!ReadVector(output, output_size, s, output_point) ||
      !ReadVector(answer, answer_size, a, pair.point) || output_point != pair.point) {
    return false;
  }
  const __m128i zero = _mm_setzero_si128();
  const unsigned apart = ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(s, a))) & 0xFFFF;
  if (apart == 0) return true;
  pair.apart = static_cast<size_t>(CountTrailingZeros(apart));
  // The digits by index, and zeros for the two places past the 16.
  alignas(16) uint8_t values[2][32];
  _mm_store_si128(reinterpret_cast<__m128i*>(values[0]), s);
  _mm_store_si128(reinterpret_cast<__m128i*>(values[0] + 16), zero);
  _mm_store_si128(reinterpret_cast<__m128i*>(values[1]), a);
  _mm_store_si128(reinterpret_cast<__m128i*>(values[1] + 16), zero);
  const size_t next = NextDigit(pair.apart, pair.point);
  pair.output_digits = 10u * values[0][pair.apart] + values[0][next];
  pair.answer_digits = 10u * values[1][pair.apart] + values[1][next];
  const unsigned nonzero =
      ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(a, zero))) & 0xFFFF;
  if (nonzero != 0) {
    pair.lead = static_cast<size_t>(CountTrailingZeros(nonzero));
    pair.lead_digits = 10u * values[1][pair.lead] + values[1][NextDigit(pair.lead, pair.point)];
  }
  return true;
}
#endif

}  // namespace aligned_bound_internal

class AlignedBound {
 public:
  // The longest text after the sign that is read; longer ones go the exact way.
  static constexpr size_t kDigitBytes = 16;
  // The bytes from a token's start that may be read: its sign and kDigitBytes.
  static constexpr size_t kRoomBytes = kDigitBytes + 1;
  // Below any closeness: for a tolerance that allows nothing here.
  static constexpr int64_t kNone = INT64_MIN / 4;

  explicit AlignedBound(const PreparedTolerance& tolerance);

  // Whether the texts alone prove the pair accepted: CompareDecimals of their parts accepts it.
  // When they do, `closeness_bound` is at least the closeness CompareDecimals gives (kIdentical
  // for the same value). The kRoomBytes bytes from each token's start must be there to read,
  // past the token's end too.
  REALCHECK_ALIGNED_INLINE bool Prove(std::string_view output, std::string_view answer,
                                      int64_t& closeness_bound) const {
#if REALCHECK_ALIGNED_SSE2
    return ProveIn<Unit::kSse2>(output, answer, closeness_bound);
#else
    return ProveIn<Unit::kWords>(output, answer, closeness_bound);
#endif
  }
  // Prove with the texts read eight bytes a word, or with SSE2 where the build has it (as Prove
  // does): for the suites, which hold each against the exact comparison.
  enum class Unit : uint8_t { kWords, kSse2 };
  static constexpr bool kHasSse2 = REALCHECK_ALIGNED_SSE2 != 0;
  template <Unit kUnit>
  REALCHECK_ALIGNED_INLINE bool ProveIn(std::string_view output, std::string_view answer,
                                        int64_t& closeness_bound) const;

  // Whether the pair is proven accepted with a closeness not above `wanted_above`, which is not
  // kIdentical: a pair that then changes nothing for a caller that only wants closenesses above
  // it, and needs neither its value nor the rest of its decision. The bytes as for Prove.
  REALCHECK_ALIGNED_INLINE bool Skips(std::string_view output, std::string_view answer,
                                      int64_t wanted_above) const {
    int64_t bound = 0;
    return usable_ && wanted_above != kIdentical && Prove(output, answer, bound) &&
           bound <= wanted_above;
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
};

template <AlignedBound::Unit kUnit>
REALCHECK_ALIGNED_INLINE bool AlignedBound::ProveIn(std::string_view output,
                                                    std::string_view answer,
                                                    int64_t& closeness_bound) const {
  namespace in = aligned_bound_internal;
  if (answer.empty() || output.empty()) return false;
  // The same sign, or none on both: -0 and 0 go the exact way.
  const char sign = answer[0];
  const size_t signed_ = size_t{sign == '-'} + size_t{sign == '+'};
  if (signed_ != 0 && output[0] != sign) return false;
  const size_t output_size = output.size() - signed_;
  const size_t answer_size = answer.size() - signed_;
  if (output_size > kDigitBytes || answer_size > kDigitBytes) return false;
  in::AlignedPair pair;
  bool read = false;
#if REALCHECK_ALIGNED_SSE2
  if constexpr (kUnit == Unit::kSse2) {
    read = in::ReadPairInVectors(output.data() + signed_, output_size, answer.data() + signed_,
                                 answer_size, pair);
  } else {
    read = in::ReadPairInWords(output.data() + signed_, output_size, answer.data() + signed_,
                               answer_size, pair);
  }
#else
  read = in::ReadPairInWords(output.data() + signed_, output_size, answer.data() + signed_,
                             answer_size, pair);
#endif
  if (!read) return false;
  if (pair.apart == 16) {
    closeness_bound = kIdentical;
    return true;
  }
  // |s - a| < (|X - Y| + 1) * 10^(weight - 1), in thousandths of its logarithm rounded up.
  const unsigned x = pair.output_digits;
  const unsigned y = pair.answer_digits;
  const int64_t difference = 1000 * (in::WeightAt(pair.apart, pair.point) - 1) +
                             in::kSpanThousandths[(x > y ? x - y : y - x) + 1];
  // The allowed difference, at least: in thousandths of its logarithm rounded down.
  int64_t allowed = absolute_floor_;
  if (relative_floor_ != kNone && pair.lead != 16) {
    const int64_t relative = relative_floor_ + in::kLeadThousandths[pair.lead_digits - 10] +
                             1000 * (in::WeightAt(pair.lead, pair.point) - 1);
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
#undef REALCHECK_ALIGNED_SSE2

#endif  // REALCHECK_LIBRARY_NUMBERS_ALIGNED_BOUND_H_
