// The fast path, which decides the numbers contests print in 128-bit integers, and the short
// numbers' own path: almost every number in a file has at most 19 digits and no exponent, and the
// short decider keeps a plan for the pairs of exponents it meets. It only ever answers what it has
// computed exactly, and leaves everything else to the exact path.
#include "library/numbers/short_decimal.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "library/numbers/closeness.h"
#include "library/numbers/decimal_digits.h"
#include "library/numbers/wide_powers.h"
#include "library/numbers/words.h"

namespace realcheck {
namespace {

using decimal_internal::ClosenessOf;
using decimal_internal::Consistent;
using decimal_internal::DigitValue;
using decimal_internal::EightDigitValues;
using decimal_internal::Log2Fixed;
using decimal_internal::RatioThousandths;
using decimal_internal::StripLeadingZeros;
using decimal_internal::TokenWords;

// ParseShortDecimal for any length, a word at a time as ParseDecimal reads.
bool ParseShortSlowly(std::string_view token, ShortDecimal& number) {
  const char* p = token.data();
  const char* const end = p + token.size();
  if (p == end) return false;
  const TokenWords words(p, end);
  number.negative = *p == '-';
  p += *p == '-' || *p == '+' ? 1 : 0;
  uint64_t coefficient = 0;
  const char* const integer = p;
  p = words.ReadDigits(p, coefficient);
  auto digits = static_cast<size_t>(p - integer);
  size_t fraction = 0;
  if (p != end && *p == '.') {
    const char* const first = ++p;
    p = words.ReadDigits(p, coefficient);
    fraction = static_cast<size_t>(p - first);
    digits += fraction;
  }
  // Anything else, an exponent among it, is for ParseDecimal.
  if (p != end || digits == 0 || digits > 19) return false;
  number.coefficient = coefficient;
  number.exponent = -static_cast<int32_t>(fraction);
  return true;
}

// The fast path: up to 38 significant digits, exponents of up to four digits, in 128 bits; the
// parts keep those of up to 19 digits ready.

#if defined(__SIZEOF_INT128__)
struct FastNumber {
  bool negative = false;
  WideUint coefficient = 0;  // below 10^38
  int32_t exponent = 0;      // of its last digit, within +-(2^24 + 10^4)
};

// The parts' own fast form, or up to 38 significant digits read from their digits.
REALCHECK_DECIMAL_INLINE bool ReadFast(const DecimalParts& parts, FastNumber& number) {
  number.negative = parts.negative;
  if (parts.small == DecimalParts::Small::kFits) {
    number.coefficient = parts.small_coefficient;
    number.exponent = parts.small_exponent;
    return true;
  }
  int32_t exponent = 0;
  if (!parts.exponent.empty()) {
    const std::string_view written = StripLeadingZeros(parts.exponent);
    if (written.size() > 4) return false;
    for (char c : written) exponent = exponent * 10 + static_cast<int32_t>(DigitValue(c));
    if (parts.exponent_negative) exponent = -exponent;
  }
  if (parts.fraction.size() > (size_t{1} << 24)) return false;
  const std::string_view integer = StripLeadingZeros(parts.integer);
  const std::string_view fraction =
      integer.empty() ? StripLeadingZeros(parts.fraction) : parts.fraction;
  if (integer.size() + fraction.size() > 38) return false;
  WideUint coefficient = 0;
  for (char c : integer) coefficient = coefficient * 10 + DigitValue(c);
  for (char c : fraction) coefficient = coefficient * 10 + DigitValue(c);
  number.coefficient = coefficient;
  number.exponent = exponent - static_cast<int32_t>(parts.fraction.size());
  return true;
}

// The sign of x * 10^ex - y * 10^ey, exactly: a side whose scaling would leave 128 bits is
// larger than any 128-bit value.
REALCHECK_DECIMAL_INLINE int CompareScaled(WideUint x, int32_t ex, WideUint y, int32_t ey) {
  if (x == 0 || y == 0) return (x != 0 ? 1 : 0) - (y != 0 ? 1 : 0);
  int sign = 1;
  if (ex < ey) {
    std::swap(x, y);
    std::swap(ex, ey);
    sign = -1;
  }
  const int32_t shift = ex - ey;
  if (shift > 38 || x > kWidePowers.limit[shift]) return sign;
  const WideUint scaled = x * kWidePowers.power[shift];
  return scaled > y ? sign : scaled < y ? -sign : 0;
}

REALCHECK_DECIMAL_INLINE bool DecideFastNumbers(const FastNumber& s, const FastNumber& a,
                                                const PreparedTolerance& tolerance,
                                                DecimalDecision& decision) {
  // |s - a| = difference * 10^exponent, when each side scaled and their sum fit 128 bits.
  WideUint difference;
  int32_t exponent;
  if (s.coefficient == 0 || a.coefficient == 0) {
    difference = s.coefficient | a.coefficient;
    exponent = s.coefficient != 0 ? s.exponent : a.exponent;
  } else {
    exponent = std::min(s.exponent, a.exponent);
    const int32_t s_shift = s.exponent - exponent;
    const int32_t a_shift = a.exponent - exponent;
    if (s_shift > 38 || a_shift > 38 || s.coefficient > kWidePowers.limit[s_shift] ||
        a.coefficient > kWidePowers.limit[a_shift]) {
      return false;
    }
    const WideUint x = s.coefficient * kWidePowers.power[s_shift];
    const WideUint y = a.coefficient * kWidePowers.power[a_shift];
    WideUint sum;
    if (__builtin_add_overflow(x, y, &sum) && s.negative != a.negative) return false;
    // Without a branch: |x - y| or x + y, by signs as often alike as not.
    WideUint apart;
    const WideUint below = WideUint{0} - WideUint{__builtin_sub_overflow(x, y, &apart)};
    apart = (apart ^ below) - below;
    const WideUint opposite = WideUint{0} - WideUint{s.negative != a.negative};
    difference = (sum & opposite) | (apart & ~opposite);
  }
  const bool absolute = tolerance.tolerance.has_absolute;
  const bool relative = tolerance.tolerance.has_relative;
  if ((absolute && !tolerance.absolute.fits) || (relative && !tolerance.relative.fits) ||
      (!absolute && !relative)) {
    return false;
  }
  // Each allowed difference: ε * 10^e, or ε * |a| * 10^(e + ea) when the product fits.
  WideUint allowed = tolerance.absolute.coefficient;
  int32_t allowed_exponent = tolerance.absolute.exponent;
  decision.applied = ToleranceKind::kAbsolute;
  if (relative) {
    WideUint product;
    if (__builtin_mul_overflow(WideUint{tolerance.relative.coefficient}, a.coefficient, &product)) {
      return false;
    }
    const int32_t product_exponent = tolerance.relative.exponent + a.exponent;
    if (!absolute || CompareScaled(allowed, allowed_exponent, product, product_exponent) < 0) {
      allowed = product;
      allowed_exponent = product_exponent;
      decision.applied = ToleranceKind::kRelative;
    }
  }
  const int order = CompareScaled(difference, exponent, allowed, allowed_exponent);
  decision.accepted = order <= 0;
  if (difference == 0) {
    decision.closeness = kIdentical;
  } else if (allowed == 0) {
    decision.closeness = kBeyondLimit;
  } else {
    decision.closeness =
        ClosenessOf(static_cast<uint64_t>(difference >> 64), static_cast<uint64_t>(difference),
                    static_cast<uint64_t>(allowed >> 64), static_cast<uint64_t>(allowed),
                    int64_t{exponent} - allowed_exponent);
    decision.closeness = Consistent(decision.closeness, order);
  }
  return true;
}

bool DecideShort(const ShortDecimal& output, const ShortDecimal& answer,
                 const PreparedTolerance& tolerance, DecimalDecision& decision) {
  const FastNumber s{output.negative, output.coefficient, output.exponent};
  const FastNumber a{answer.negative, answer.coefficient, answer.exponent};
  return DecideFastNumbers(s, a, tolerance, decision);
}
#else
bool DecideShort(const ShortDecimal&, const ShortDecimal&, const PreparedTolerance&,
                 DecimalDecision&) {
  return false;
}
#endif

}  // namespace

namespace decimal_internal {

#if defined(__SIZEOF_INT128__)
bool DecideFast(const DecimalParts& output, const DecimalParts& answer,
                const PreparedTolerance& tolerance, DecimalDecision& decision) {
  FastNumber s;
  FastNumber a;
  if (!ReadFast(output, s) || !ReadFast(answer, a)) return false;
  return DecideFastNumbers(s, a, tolerance, decision);
}

#else
bool DecideFast(const DecimalParts&, const DecimalParts&, const PreparedTolerance&,
                DecimalDecision&) {
  return false;
}

#endif

}  // namespace decimal_internal

bool ParseShortDecimal(std::string_view token, ShortDecimal& number) {
  return decimal_internal::ReadCommonShort(token.data(), token.size(), number,
                                           [&] { return ParseShortSlowly(token, number); });
}

bool CompareShortDecimals(const ShortDecimal& output, const ShortDecimal& answer,
                          const PreparedTolerance& tolerance, DecimalDecision& decision) {
  return DecideShort(output, answer, tolerance, decision);
}

ShortDecider::ShortDecider(const PreparedTolerance& tolerance)
    : tolerance_(tolerance),
      relative_coefficient_(tolerance.relative.coefficient),
      absolute_zero_(tolerance.absolute.coefficient == 0),
      relative_zero_(tolerance.relative.coefficient == 0) {}

REALCHECK_DECIMAL_COLD bool ShortDecider::DecideGenerally(const ShortDecimal& output,
                                                          const ShortDecimal& answer,
                                                          DecimalDecision& decision) const {
  return DecideShort(output, answer, tolerance_, decision);
}

// Out of the way, so that the pair's own way makes no call but its last.
REALCHECK_DECIMAL_COLD bool ShortDecider::Replan(const ShortDecimal& output,
                                                 const ShortDecimal& answer,
                                                 DecimalDecision& decision, int64_t wanted_above) {
  const uint64_t key = Key(output.exponent, answer.exponent);
  const size_t set = SetOf(key);
  MakePlan(plans_[set][replaced_[set]], output.exponent, answer.exponent);
  replaced_[set] ^= 1;
  return Decide(output, answer, decision, wanted_above);
}

#if defined(__SIZEOF_INT128__)
REALCHECK_DECIMAL_COLD void ShortDecider::MakePlan(Plan& plan, int32_t output_exponent,
                                                   int32_t answer_exponent) const {
  plan = Plan();
  plan.key = Key(output_exponent, answer_exponent);
  plan.relative_coefficient = relative_coefficient_;
  plan.absolute_zero = absolute_zero_;
  plan.relative_zero = relative_zero_;
  const bool absolute = tolerance_.tolerance.has_absolute;
  const bool relative = tolerance_.tolerance.has_relative;
  // What the general way cannot decide, or only through its wide case, it keeps.
  if ((!absolute && !relative) || (absolute && !tolerance_.absolute.fits) ||
      (relative && !tolerance_.relative.fits)) {
    return;
  }
  constexpr int64_t kMaxScale = 18;  // 10^18 < 2^62
  const int64_t exponent = std::min<int64_t>(output_exponent, answer_exponent);
  const int64_t output_shift = int64_t{output_exponent} - exponent;
  const int64_t answer_shift = int64_t{answer_exponent} - exponent;
  if (output_shift > kMaxScale || answer_shift > kMaxScale) return;
  // Each scaled value below 2^62, so that their sum, the difference, stays below 10^19.
  constexpr uint64_t kScaledLimit = (uint64_t{1} << 62) - 1;
  const auto output_scale = static_cast<uint64_t>(kWidePowers.power[output_shift]);
  const auto answer_scale = static_cast<uint64_t>(kWidePowers.power[answer_shift]);

  // The absolute limit: difference * 10^exponent against ε * 10^e. A difference below 10^19
  // meets 10^19 * c or c * 10^19 as it would any larger power, so the shift is cut there.
  constexpr int64_t kCut = 19;
  if (absolute) {
    const int64_t shift = exponent - tolerance_.absolute.exponent;
    const WideUint bound = WideUint{tolerance_.absolute.coefficient} *
                           kWidePowers.power[std::clamp<int64_t>(-shift, 0, kCut)];
    plan.absolute_scale =
        static_cast<uint64_t>(kWidePowers.power[std::clamp<int64_t>(shift, 0, kCut)]);
    plan.absolute_bound_high = static_cast<uint64_t>(bound >> 64);
    plan.absolute_bound_low = static_cast<uint64_t>(bound);
    plan.absolute_thousandths = 1000 * shift;
    if (!absolute_zero_) plan.absolute_log = Log2Fixed(0, tolerance_.absolute.coefficient);
  }
  // The relative one: difference * 10^exponent against ε * ca * 10^(e + ea), exactly.
  if (relative) {
    const int64_t shift = exponent - tolerance_.relative.exponent - int64_t{answer_exponent};
    if (shift > kCut ||
        (shift < 0 && (-shift > kCut ||
                       (WideUint{relative_coefficient_} * kWidePowers.power[-shift]) >> 64 != 0))) {
      return;
    }
    plan.relative_scale = static_cast<uint64_t>(kWidePowers.power[std::max<int64_t>(shift, 0)]);
    plan.relative_factor = static_cast<uint64_t>(WideUint{relative_coefficient_} *
                                                 kWidePowers.power[std::max<int64_t>(-shift, 0)]);
    plan.relative_thousandths = 1000 * shift;
  }
  // Which applies: the relative ε where ε_r * ca * 10^(er + ea) > ε_a * 10^ea, ties absolute.
  constexpr uint64_t kNever = ~uint64_t{0};
  if (!relative) {
    plan.relative_from = kNever;
  } else if (!absolute) {
    plan.relative_from = 0;
  } else if (relative_zero_) {
    plan.relative_from = kNever;
  } else {
    // ε_r * ca > ε_a * 10^gap, or ε_r * 10^-gap * ca > ε_a: ca > floor(N / M).
    const int64_t gap =
        tolerance_.absolute.exponent - tolerance_.relative.exponent - int64_t{answer_exponent};
    const WideUint epsilon = tolerance_.absolute.coefficient;
    if (gap >= 0) {
      if (epsilon == 0) {
        plan.relative_from = 1;
      } else if (gap > 38 || epsilon > kWidePowers.limit[gap]) {
        plan.relative_from = kNever;  // N beyond 2^128, above any ε_r * ca here
      } else {
        const WideUint quotient = epsilon * kWidePowers.power[gap] / relative_coefficient_;
        plan.relative_from =
            quotient >= kScaledLimit ? kNever : static_cast<uint64_t>(quotient) + 1;
      }
    } else if (-gap > 38 || relative_coefficient_ > kWidePowers.limit[-gap]) {
      plan.relative_from = 1;  // M beyond 2^128, above any ε_a
    } else {
      const WideUint quotient = epsilon / (relative_coefficient_ * kWidePowers.power[-gap]);
      plan.relative_from = quotient >= kScaledLimit ? kNever : static_cast<uint64_t>(quotient) + 1;
    }
  }
  plan.output_scale = output_scale;
  plan.answer_scale = answer_scale;
  plan.output_limit = kScaledLimit / output_scale;
  plan.answer_limit = kScaledLimit / answer_scale;
}

bool ShortDecider::Decide(const ShortDecimal& output, const ShortDecimal& answer,
                          DecimalDecision& decision, int64_t wanted_above) {
  const uint64_t key = Key(output.exponent, answer.exponent);
  const Plan* found = plans_[SetOf(key)];
  if (found->key != key && (++found)->key != key) {
    return Replan(output, answer, decision, wanted_above);
  }
  const Plan& plan = *found;
  const uint64_t s = output.coefficient;
  const uint64_t a = answer.coefficient;
  // Zeros, and coefficients beyond the plan's limits, the general way.
  if (s - 1 >= plan.output_limit || a - 1 >= plan.answer_limit) {
    return DecideGenerally(output, answer, decision);
  }
  const uint64_t x = s * plan.output_scale;
  const uint64_t y = a * plan.answer_scale;
  // Without a branch: |x - y| or x + y, by signs as often alike as not.
  const uint64_t apart = x > y ? x - y : y - x;
  const uint64_t opposite = uint64_t{0} - uint64_t{output.negative != answer.negative};
  const uint64_t difference = ((x + y) & opposite) | (apart & ~opposite);
  const bool relative = a >= plan.relative_from;
  WideUint scaled;
  WideUint limit;
  if (relative) {
    scaled = WideUint{difference} * plan.relative_scale;
    limit = WideUint{plan.relative_factor} * a;
  } else {
    scaled = WideUint{difference} * plan.absolute_scale;
    limit = (WideUint{plan.absolute_bound_high} << 64) | plan.absolute_bound_low;
  }
  decision.accepted = scaled <= limit;
  decision.applied = relative ? ToleranceKind::kRelative : ToleranceKind::kAbsolute;
  if (difference == 0) {
    decision.closeness = kIdentical;
  } else if (relative ? plan.relative_zero : plan.absolute_zero) {
    decision.closeness = kBeyondLimit;
  } else {
    // ε * |a|, mostly a power of ten times |a|.
    const WideUint allowed = relative ? WideUint{plan.relative_coefficient} * a
                                      : WideUint{tolerance_.absolute.coefficient};
    const auto allowed_high = static_cast<uint64_t>(allowed >> 64);
    const auto allowed_low = static_cast<uint64_t>(allowed);
    int64_t thousandths = relative ? plan.relative_thousandths : plan.absolute_thousandths;
    if (decision.accepted && wanted_above != kIdentical) {
      // With d < 2^bd and the allowed difference at least 2^(ba - 1), the ratio is below
      // 2^(bd - ba + 1); the closeness, less than one above 1000 log10 of the ratio (and the
      // thousandths of the exponents), is at most this bound (1000 log10 2 = 301.03).
      const int64_t bits = (64 - int64_t{CountLeadingZeros(difference)}) -
                           (allowed_high != 0 ? 128 - int64_t{CountLeadingZeros(allowed_high)}
                                              : 64 - int64_t{CountLeadingZeros(allowed_low)}) +
                           1;
      if (thousandths + (bits >= 0 ? 302 * bits : 301 * bits) <= wanted_above) {
        decision.closeness = kIdentical;
        return true;
      }
    }
    // ClosenessOfLogs, whose limits a plan's exponents never reach: they differ by less than
    // 2^34, and the thousandths stay below 2^45.
    int64_t allowed_log = plan.absolute_log;
    if (relative) {
      allowed_log =
          plan.relative_coefficient == 1 ? Log2Fixed(0, a) : Log2Fixed(allowed_high, allowed_low);
    }
    // And Consistent, for a closeness that is neither of its marks.
    const int64_t closeness = thousandths + RatioThousandths(Log2Fixed(0, difference), allowed_log);
    decision.closeness = scaled > limit   ? std::max<int64_t>(closeness, 0)
                         : scaled < limit ? std::min<int64_t>(closeness, -1)
                                          : 0;
  }
  return true;
}
#else
void ShortDecider::MakePlan(Plan&, int32_t, int32_t) const {}

bool ShortDecider::Decide(const ShortDecimal& output, const ShortDecimal& answer,
                          DecimalDecision& decision, int64_t) {
  return DecideGenerally(output, answer, decision);
}
#endif

}  // namespace realcheck
