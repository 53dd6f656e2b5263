// Numbers compared on their exact decimal values: the reading of the grammar's numbers, and the
// comparison, which tries the fast path (short_decimal) and otherwise decides exactly. Every value
// is C * 10^E, C an integer; each decision is the sign of a sum of at most three such terms
// (exact_decimal), found without ever writing out the digits a huge gap between exponents would
// need (exponent). No floating point anywhere, so every machine decides alike.
#include "library/numbers/decimal.h"

#include <string>
#include <string_view>

#include "library/numbers/closeness.h"
#include "library/numbers/decimal_digits.h"
#include "library/numbers/exact_decimal.h"
#include "library/numbers/exact_text.h"
#include "library/numbers/exponent.h"
#include "library/numbers/long_decimal.h"
#include "library/numbers/short_decimal.h"

namespace realcheck {
namespace {

using decimal_internal::Accumulate;
using decimal_internal::CompareSigned;
using decimal_internal::Consistent;
using decimal_internal::DecideFast;
using decimal_internal::DifferenceRuns;
using decimal_internal::Exact;
using decimal_internal::ExactCloseness;
using decimal_internal::ExactSet;
using decimal_internal::kAbsolute;
using decimal_internal::kAnswer;
using decimal_internal::kOutput;
using decimal_internal::kRelative;
using decimal_internal::kRelativeAllowed;
using decimal_internal::Margin;
using decimal_internal::ReadTolerance;
using decimal_internal::StripLeadingZeros;
using decimal_internal::TokenWords;

PreparedTolerance::Small PrepareSmall(bool set, const std::string& epsilon) {
  PreparedTolerance::Small small;
  DecimalParts parts;
  if (set && ParseDecimal(epsilon, parts) && parts.small == DecimalParts::Small::kFits &&
      (!parts.negative || parts.small_coefficient == 0)) {
    small.fits = true;
    small.coefficient = parts.small_coefficient;
    small.exponent = parts.small_exponent;
  }
  return small;
}

}  // namespace

namespace decimal_internal {

DecimalDecision DecideExactly(const DecimalParts& output, const DecimalParts& answer,
                              const DecimalTolerance& tolerance) {
  ExactSet set;
  set.Read(kOutput, output);
  set.Read(kAnswer, answer);
  if (tolerance.has_absolute) ReadTolerance(set, kAbsolute, tolerance.absolute);
  if (tolerance.has_relative) ReadTolerance(set, kRelative, tolerance.relative);
  set.Finish();
  DecimalDecision decision;
  const Exact* allowed = nullptr;
  if (tolerance.has_absolute && tolerance.has_relative) {
    const bool absolute = CompareSigned(set.Value(kAbsolute), set.Value(kRelativeAllowed)) >= 0;
    decision.applied = absolute ? ToleranceKind::kAbsolute : ToleranceKind::kRelative;
    allowed = &set.Value(absolute ? kAbsolute : kRelativeAllowed);
  } else if (tolerance.has_absolute) {
    allowed = &set.Value(kAbsolute);
  } else if (tolerance.has_relative) {
    decision.applied = ToleranceKind::kRelative;
    allowed = &set.Value(kRelativeAllowed);
  }
  const Exact& s = set.Value(kOutput);
  const Exact& a = set.Value(kAnswer);
  const int margin = Margin(allowed, s, a);
  decision.accepted = margin >= 0;
  decision.closeness =
      Consistent(ExactCloseness(set.Map(), DifferenceRuns(s, a, set.Map()), allowed), -margin);
  return decision;
}

}  // namespace decimal_internal

bool ParseDecimal(std::string_view token, DecimalParts& parts) {
  const char* p = token.data();
  const char* const end = p + token.size();
  if (p == end) return false;
  const TokenWords words(p, end);
  // Written field by field straight into `parts`: a local copy, or a whole new value, costs
  // more than the rest of the work on a short token.
  DecimalParts& result = parts;
  result.fraction = std::string_view();
  result.exponent_negative = false;
  result.exponent = std::string_view();
  result.small = DecimalParts::Small::kTooLong;
  // Without a branch: the sign is as often one as the other.
  result.negative = *p == '-';
  p += *p == '-' || *p == '+' ? 1 : 0;
  // The digits are folded into the coefficient as they are found.
  uint64_t coefficient = 0;
  const char* const integer = p;
  p = words.ReadDigits(p, coefficient);
  result.integer = std::string_view(integer, static_cast<size_t>(p - integer));
  if (p != end && *p == '.') {
    const char* const fraction = ++p;
    p = words.ReadDigits(p, coefficient);
    result.fraction = std::string_view(fraction, static_cast<size_t>(p - fraction));
  }
  if (result.integer.empty() && result.fraction.empty()) return false;
  uint64_t exponent = 0;
  if (p != end && (*p == 'e' || *p == 'E')) {
    ++p;
    if (p != end && (*p == '+' || *p == '-')) {
      result.exponent_negative = *p == '-';
      ++p;
    }
    const char* const digits = p;
    p = words.ReadDigits(p, exponent);
    if (p == digits) return false;
    result.exponent = std::string_view(digits, static_cast<size_t>(p - digits));
    // Beyond 19 digits the folded value wrapped: only leading zeros can keep it short.
    if (result.exponent.size() > 19) {
      const std::string_view written = StripLeadingZeros(result.exponent);
      exponent = written.size() > 4 ? 10000 : Accumulate(written, 0);
    }
  }
  if (p != end) return false;
  // The fast path's form: at most 19 digits from the first that is not zero, below 10^19, and
  // an exponent of at most four digits.
  if (exponent > 9999 || result.fraction.size() > (size_t{1} << 24)) return true;
  if (result.integer.size() + result.fraction.size() > 19) {
    const std::string_view significant_integer = StripLeadingZeros(result.integer);
    const std::string_view significant_fraction =
        significant_integer.empty() ? StripLeadingZeros(result.fraction) : result.fraction;
    if (significant_integer.size() + significant_fraction.size() > 19) return true;
    coefficient = Accumulate(significant_fraction, Accumulate(significant_integer, 0));
  }
  const auto written = static_cast<int32_t>(exponent);
  result.small = DecimalParts::Small::kFits;
  result.small_coefficient = coefficient;
  result.small_exponent = (result.exponent_negative ? -written : written) -
                          static_cast<int32_t>(result.fraction.size());
  return true;
}

bool IsTolerance(std::string_view epsilon) {
  DecimalParts parts;
  if (!ParseDecimal(epsilon, parts)) return false;
  const auto zero = [](std::string_view digits) {
    return digits.find_first_not_of('0') == std::string_view::npos;
  };
  return !parts.negative || (zero(parts.integer) && zero(parts.fraction));
}

PreparedTolerance PrepareTolerance(const DecimalTolerance& tolerance) {
  PreparedTolerance prepared;
  prepared.tolerance = tolerance;
  prepared.absolute = PrepareSmall(tolerance.has_absolute, tolerance.absolute);
  prepared.relative = PrepareSmall(tolerance.has_relative, tolerance.relative);
  return prepared;
}

DecimalDecision CompareDecimals(const DecimalParts& output, const DecimalParts& answer,
                                const PreparedTolerance& tolerance) {
  DecimalDecision decision;
  if (DecideFast(output, answer, tolerance, decision)) return decision;
  if (decimal_internal::IsLongPair(output, answer) &&
      decimal_internal::DecideLong(output, answer, tolerance.tolerance, decision)) {
    return decision;
  }
  return decimal_internal::DecideExactly(output, answer, tolerance.tolerance);
}

DecimalDecision CompareDecimals(const DecimalParts& output, const DecimalParts& answer,
                                const DecimalTolerance& tolerance) {
  return CompareDecimals(output, answer, PrepareTolerance(tolerance));
}

}  // namespace realcheck
