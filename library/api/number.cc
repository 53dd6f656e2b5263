#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "library/api/number_build.h"
#include "library/numbers/decimal.h"
#include "library/numbers/decimal_digits.h"
#include "library/numbers/number_text.h"
#include "library/numbers/wide_powers.h"
#include "realcheck/checker.h"

namespace realcheck::checker {

namespace {

using Limbs = std::vector<uint32_t>;
constexpr uint32_t kBase = 1000000000;
constexpr uint32_t kLimbPowers[10] = {1,      10,      100,      1000,      10000,
                                      100000, 1000000, 10000000, 100000000, 1000000000};

void TrimTop(Limbs& limbs) {
  while (!limbs.empty() && limbs.back() == 0) limbs.pop_back();
}

// limbs * factor + carry, factor at most 10^9 (or any value below 2^32 - 1: each step stays
// below 2^64).
void MultiplySmall(Limbs& limbs, uint32_t factor) {
  uint64_t carry = 0;
  for (uint32_t& limb : limbs) {
    const uint64_t product = uint64_t{limb} * factor + carry;
    limb = static_cast<uint32_t>(product % kBase);
    carry = product / kBase;
  }
  while (carry != 0) {
    limbs.push_back(static_cast<uint32_t>(carry % kBase));
    carry /= kBase;
  }
}

// Multiplies by 10^count.
void ShiftUp(Limbs& limbs, uint64_t count) {
  if (limbs.empty() || count == 0) return;
  MultiplySmall(limbs, kLimbPowers[count % 9]);
  limbs.insert(limbs.begin(), static_cast<size_t>(count / 9), 0);
}

int CompareLimbs(const Limbs& a, const Limbs& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (size_t i = a.size(); i-- > 0;) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

Limbs AddLimbs(const Limbs& a, const Limbs& b) {
  const Limbs& longer = a.size() >= b.size() ? a : b;
  const Limbs& shorter = a.size() >= b.size() ? b : a;
  Limbs sum(longer.size() + 1, 0);
  uint32_t carry = 0;
  for (size_t i = 0; i < longer.size(); ++i) {
    uint32_t digit = longer[i] + carry + (i < shorter.size() ? shorter[i] : 0);
    carry = digit >= kBase ? 1 : 0;
    if (carry != 0) digit -= kBase;
    sum[i] = digit;
  }
  sum[longer.size()] = carry;
  TrimTop(sum);
  return sum;
}

// a - b for a >= b.
Limbs SubtractLimbs(const Limbs& a, const Limbs& b) {
  Limbs difference(a.size(), 0);
  uint32_t borrow = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    const uint32_t take = (i < b.size() ? b[i] : 0) + borrow;
    if (a[i] >= take) {
      difference[i] = a[i] - take;
      borrow = 0;
    } else {
      difference[i] = a[i] + kBase - take;
      borrow = 1;
    }
  }
  TrimTop(difference);
  return difference;
}

Limbs MultiplyLimbs(const Limbs& a, const Limbs& b) {
  if (a.empty() || b.empty()) return {};
  std::vector<uint64_t> wide(a.size() + b.size() + 1, 0);
  for (size_t i = 0; i < a.size(); ++i) {
    uint64_t carry = 0;
    for (size_t j = 0; j < b.size(); ++j) {
      // Below 10^18 + 10^18 + 10^9 < 2^64.
      const uint64_t t = wide[i + j] + uint64_t{a[i]} * b[j] + carry;
      wide[i + j] = t % kBase;
      carry = t / kBase;
    }
    size_t k = i + b.size();
    while (carry != 0) {
      const uint64_t t = wide[k] + carry;
      wide[k] = t % kBase;
      carry = t / kBase;
      ++k;
    }
  }
  Limbs product(wide.size());
  for (size_t i = 0; i < wide.size(); ++i) product[i] = static_cast<uint32_t>(wide[i]);
  TrimTop(product);
  return product;
}

// The coefficient's limbs, whichever form holds it.
Limbs LimbsOf(const Number& x) {
  if (!x.IsShort()) return Limbs(x.long_limbs().begin(), x.long_limbs().end());
  Limbs limbs;
  for (uint64_t value = x.short_coefficient(); value != 0; value /= kBase) {
    limbs.push_back(static_cast<uint32_t>(value % kBase));
  }
  return limbs;
}

// Both magnitudes at the lower of the two exponents.
void Align(const Number& a, const Number& b, Limbs& a_limbs, Limbs& b_limbs, int64_t& exponent) {
  a_limbs = LimbsOf(a);
  b_limbs = LimbsOf(b);
  exponent = a.exponent() < b.exponent() ? a.exponent() : b.exponent();
  ShiftUp(a_limbs, static_cast<uint64_t>(a.exponent() - exponent));
  ShiftUp(b_limbs, static_cast<uint64_t>(b.exponent() - exponent));
}

bool IsTokenDigit(char c) { return c >= '0' && c <= '9'; }

// The numbers contests print are short (below 10^19); their sums, differences and products fit
// 128 bits, which decide them without a limb vector.

bool SmallCoefficient(const Number& x, uint64_t& coefficient) {
  coefficient = x.short_coefficient();
  return x.IsShort();
}

// a * 10^a_exponent against b * 10^b_exponent, exactly: the one with the greater exponent is
// scaled to the other's when that fits; when it would not, it is the greater.
REALCHECK_DECIMAL_INLINE int CompareWide(WideUint a, int64_t a_exponent, WideUint b,
                                         int64_t b_exponent) {
  if (a == 0 || b == 0) return a == b ? 0 : (a == 0 ? -1 : 1);
  if (a_exponent > b_exponent) {
    const int64_t shift = a_exponent - b_exponent;
    if (shift > 38 || a > kWidePowers.limit[shift]) return 1;
    a *= kWidePowers.power[shift];
  } else if (b_exponent > a_exponent) {
    const int64_t shift = b_exponent - a_exponent;
    if (shift > 38 || b > kWidePowers.limit[shift]) return -1;
    b *= kWidePowers.power[shift];
  }
  return a < b ? -1 : (a > b ? 1 : 0);
}

// 10^0 to 10^19, each below 2^64.
constexpr uint64_t kPowersOfTen64[20] = {1,
                                         10,
                                         100,
                                         1000,
                                         10000,
                                         100000,
                                         1000000,
                                         10000000,
                                         100000000,
                                         1000000000,
                                         10000000000,
                                         100000000000,
                                         1000000000000,
                                         10000000000000,
                                         100000000000000,
                                         1000000000000000,
                                         10000000000000000,
                                         100000000000000000,
                                         1000000000000000000,
                                         10000000000000000000u};

// The digits of a value below 10^19: none for zero.
size_t DigitsOf(uint64_t value) {
  size_t count = 0;
  while (count < 19 && value >= kPowersOfTen64[count]) ++count;
  return count;
}

}  // namespace

Number Number::FromMagnitude(bool negative, uint64_t magnitude) {
  int64_t exponent = 0;
  while (magnitude != 0 && magnitude % 10 == 0) {
    magnitude /= 10;
    ++exponent;
  }
  return FromSmall(negative, exponent, magnitude);
}

Number::Number(std::string_view text) {
  if (!FromText(text, *this)) {
    End(JuryFailure("the checker's constant {} is not a number within the default limits",
                    Quoted{text}));
  }
}

bool Number::FromText(std::string_view text, Number& number) {
  detail::DigitText digits;
  return detail::PackageDigits(text, digits) &&
         detail::MakeNumber(digits, Limits(), number) == detail::Bound::kWithin;
}

Number Number::FromParts(Parts parts) {
  Normalize(parts);
  Number number;
  number.negative_ = parts.negative;
  number.exponent_ = parts.exponent;
  const Limbs& limbs = parts.limbs;
  if (limbs.size() <= 3) {
    WideUint value = 0;
    for (size_t i = limbs.size(); i-- > 0;) value = value * kBase + limbs[i];
    if (value < kLongFrom) {
      number.short_ = static_cast<uint64_t>(value);
      return number;
    }
  }
  number.long_.Assign(limbs.data(), limbs.size());
  return number;
}

Number Number::FromLongSmall(bool negative, int64_t exponent, uint64_t coefficient) {
  Parts parts;
  parts.negative = negative;
  parts.exponent = exponent;
  for (; coefficient != 0; coefficient /= kBase) {
    parts.limbs.push_back(static_cast<uint32_t>(coefficient % kBase));
  }
  return FromParts(std::move(parts));
}

void Number::Normalize(Parts& parts) {
  Limbs& limbs = parts.limbs;
  TrimTop(limbs);
  if (limbs.empty()) {
    parts.negative = false;
    parts.exponent = 0;
    return;
  }
  size_t zero_limbs = 0;
  while (limbs[zero_limbs] == 0) ++zero_limbs;
  if (zero_limbs != 0) {
    limbs.erase(limbs.begin(), limbs.begin() + static_cast<std::ptrdiff_t>(zero_limbs));
    parts.exponent += static_cast<int64_t>(9 * zero_limbs);
  }
  // Most values end in a digit other than zero: one test by a constant divisor settles them.
  if (limbs[0] % 10 != 0) return;
  unsigned zeros = 0;
  while (limbs[0] % kLimbPowers[zeros + 1] == 0) ++zeros;
  // Divides by 10^zeros, from the top.
  const uint32_t divisor = kLimbPowers[zeros];
  uint64_t remainder = 0;
  for (size_t i = limbs.size(); i-- > 0;) {
    const uint64_t current = remainder * kBase + limbs[i];
    limbs[i] = static_cast<uint32_t>(current / divisor);
    remainder = current % divisor;
  }
  TrimTop(limbs);
  parts.exponent += zeros;
}

Number Number::Stripped() const {
  Number stripped = *this;
  if (IsShort() && short_ != 0) {
    while (stripped.short_ % 10 == 0) {
      stripped.short_ /= 10;
      ++stripped.exponent_;
    }
  }
  return stripped;
}

bool Number::IsInteger() const { return (IsShort() ? Stripped().exponent_ : exponent_) >= 0; }

size_t Number::SignificantDigits() const {
  if (IsShort()) {
    return DigitsOf(Stripped().short_);
  }
  return 9 * (long_.size() - 1) + DigitsOf(long_.back());
}

int64_t Number::LeadingExponent() const {
  if (IsZero()) return 0;
  if (IsShort()) {
    // Trailing zeros or not, the first digit's power is the same.
    return exponent_ + static_cast<int64_t>(DigitsOf(short_)) - 1;
  }
  return exponent_ + static_cast<int64_t>(SignificantDigits()) - 1;
}

std::optional<int64_t> Number::ToInt64() const {
  if (IsZero()) return int64_t{0};
  if (IsShort() && short_ % 10 == 0) return Stripped().ToInt64();
  if (exponent_ < 0 || LeadingExponent() > 18) return std::nullopt;
  // Below 10^19 < 2^64, and so short.
  uint64_t magnitude = short_;
  for (int64_t i = 0; i < exponent_; ++i) magnitude *= 10;
  const uint64_t limit = uint64_t{1} << 63;
  if (negative_) {
    if (magnitude > limit) return std::nullopt;
    return static_cast<int64_t>(0 - magnitude);
  }
  if (magnitude >= limit) return std::nullopt;
  return static_cast<int64_t>(magnitude);
}

std::string Number::Text() const {
  if (IsZero()) return "0";
  if (IsShort() && short_ % 10 == 0) return Stripped().Text();
  std::string digits = std::to_string(IsShort() ? short_ : long_.back());
  for (size_t i = IsShort() ? 0 : long_.size() - 1; i-- > 0;) {
    const std::string limb = std::to_string(long_[i]);
    digits.append(9 - limb.size(), '0');
    digits += limb;
  }
  const int64_t count = static_cast<int64_t>(digits.size());
  const int64_t lead = exponent_ + count - 1;
  std::string text = negative_ ? "-" : "";
  if (exponent_ >= 0 && exponent_ <= 20) {
    text += digits;
    text.append(static_cast<size_t>(exponent_), '0');
  } else if (exponent_ < 0 && lead >= 0) {
    const size_t point = static_cast<size_t>(count + exponent_);
    text += digits.substr(0, point);
    text += '.';
    text += digits.substr(point);
  } else if (exponent_ < 0 && lead >= -6) {
    text += "0.";
    text.append(static_cast<size_t>(-lead - 1), '0');
    text += digits;
  } else {
    text += digits[0];
    if (digits.size() > 1) {
      text += '.';
      text += digits.substr(1);
    }
    text += 'e';
    text += std::to_string(lead);
  }
  return text;
}

Number operator-(Number x) {
  if (!x.IsZero()) x.negative_ = !x.negative_;
  return x;
}

Number Abs(Number x) { return x.IsNegative() ? -std::move(x) : x; }

Number operator+(const Number& a, const Number& b) {
  if (a.IsZero()) return b;
  if (b.IsZero()) return a;
  Number::Parts parts;
  Limbs a_limbs;
  Limbs b_limbs;
  Align(a, b, a_limbs, b_limbs, parts.exponent);
  if (a.negative_ == b.negative_) {
    parts.negative = a.negative_;
    parts.limbs = AddLimbs(a_limbs, b_limbs);
  } else if (CompareLimbs(a_limbs, b_limbs) >= 0) {
    parts.negative = a.negative_;
    parts.limbs = SubtractLimbs(a_limbs, b_limbs);
  } else {
    parts.negative = b.negative_;
    parts.limbs = SubtractLimbs(b_limbs, a_limbs);
  }
  return Number::FromParts(std::move(parts));
}

Number operator-(const Number& a, const Number& b) { return a + (-b); }

Number operator*(const Number& a_form, const Number& b_form) {
  // Short ones stripped, so that the range below is that of the values' own exponents; long
  // ones have no trailing zero, and are not copied.
  const Number a_stripped = a_form.IsShort() ? a_form.Stripped() : Number();
  const Number b_stripped = b_form.IsShort() ? b_form.Stripped() : Number();
  const Number& a = a_form.IsShort() ? a_stripped : a_form;
  const Number& b = b_form.IsShort() ? b_stripped : b_form;
  // Exponents stay within +-2^60, so that no sum of two overflows: a product beyond that is the
  // checker's arithmetic gone astray (squaring a power of ten sixty times, say).
  constexpr int64_t kExponentRange = int64_t{1} << 60;
  const int64_t exponent = a.exponent_ + b.exponent_;
  if (exponent > kExponentRange || exponent < -kExponentRange) {
    End(JuryFailure("a product beyond 10^(2^60): the checker's arithmetic left exact numbers"));
  }
  Number::Parts parts;
  parts.negative = a.negative_ != b.negative_;
  parts.exponent = exponent;
  parts.limbs = MultiplyLimbs(LimbsOf(a), LimbsOf(b));
  return Number::FromParts(std::move(parts));
}

int Compare(const Number& a, const Number& b) {
  if (a.Sign() != b.Sign()) return a.Sign() < b.Sign() ? -1 : 1;
  if (a.IsZero()) return 0;
  const int sign = a.Sign();
  // Normalised, a different first digit's power decides at once.
  const int64_t a_lead = a.LeadingExponent();
  const int64_t b_lead = b.LeadingExponent();
  if (a_lead != b_lead) return a_lead < b_lead ? -sign : sign;
  uint64_t a_small = 0;
  uint64_t b_small = 0;
  if (SmallCoefficient(a, a_small) && SmallCoefficient(b, b_small)) {
    return sign * CompareWide(a_small, a.exponent(), b_small, b.exponent());
  }
  Limbs a_limbs;
  Limbs b_limbs;
  int64_t exponent = 0;
  Align(a, b, a_limbs, b_limbs, exponent);
  return sign * CompareLimbs(a_limbs, b_limbs);
}

namespace {

// The exact value of odd * 2^power.
Number TimesPowerOfTwo(uint64_t odd, int power) {
  Number::Parts parts;
  while (odd != 0) {
    parts.limbs.push_back(static_cast<uint32_t>(odd % kBase));
    odd /= kBase;
  }
  if (power >= 0) {
    for (; power >= 29; power -= 29) MultiplySmall(parts.limbs, uint32_t{1} << 29);
    MultiplySmall(parts.limbs, uint32_t{1} << power);
  } else {
    // 2^-k = 5^k * 10^-k.
    parts.exponent = power;
    int k = -power;
    for (; k >= 13; k -= 13) MultiplySmall(parts.limbs, 1220703125);  // 5^13
    uint32_t rest = 1;
    for (; k > 0; --k) rest *= 5;
    MultiplySmall(parts.limbs, rest);
  }
  return Number::FromParts(std::move(parts));
}

// The midpoint between the positive double of `bits` and the next one up (for the largest finite
// double, the point from which a value rounds to infinity).
Number MidpointAbove(uint64_t bits) {
  const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
  const int biased = static_cast<int>(bits >> 52);
  const uint64_t significand = biased == 0 ? fraction : fraction | (uint64_t{1} << 52);
  const int power = biased == 0 ? -1074 : biased - 1075;
  return TimesPowerOfTwo(2 * significand + 1, power - 1);
}

// Whether the value x (positive) rounds, ties to even, to the double of `bits` or below.
bool RoundsAtOrBelow(const Number& x, uint64_t bits) {
  constexpr uint64_t kInfinity = 0x7FF0000000000000;
  if (bits >= kInfinity) return true;
  const int order = Compare(x, MidpointAbove(bits));
  return order < 0 || (order == 0 && (bits & 1) == 0);
}

double FromBits(uint64_t bits) {
  double value = 0;
  std::memcpy(&value, &bits, sizeof(value));
  return value;
}

uint64_t ToBits(double value) {
  uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof(bits));
  return bits;
}

}  // namespace

double Number::RoundedToDouble() const {
  if (IsZero()) return 0;
  if (IsShort() && short_ % 10 == 0) return Stripped().RoundedToDouble();
  const double sign = negative_ ? -1 : 1;
  // Both factors exact and one rounding: the correctly rounded quotient or product, where the
  // host's double arithmetic is IEEE double's own.
  if (FLT_EVAL_METHOD == 0 && IsShort() && exponent_ >= -22 && exponent_ <= 22) {
    const uint64_t coefficient = short_;
    if (coefficient <= (uint64_t{1} << 53)) {
      double scale = 1;
      for (int64_t i = 0; i < (exponent_ < 0 ? -exponent_ : exponent_); ++i) scale *= 10;
      const double magnitude = static_cast<double>(coefficient);
      return sign * (exponent_ < 0 ? magnitude / scale : magnitude * scale);
    }
  }
  // Otherwise the smallest double at or above which the value rounds, found by exact
  // comparisons: first near an estimate, then over the whole range should the estimate miss.
  const Number x = Abs(*this);
  const Limbs limbs = LimbsOf(*this);
  uint64_t top = 0;
  size_t digits = 0;
  for (size_t i = limbs.size(); i-- > 0 && digits < 18; digits += 9) top = top * kBase + limbs[i];
  const int64_t lead = LeadingExponent();
  double estimate = 0;
  if (lead > 310) {
    estimate = DBL_MAX;
  } else if (lead >= -330) {
    const int64_t power = exponent_ + static_cast<int64_t>(9 * limbs.size() - digits);
    estimate = static_cast<double>(top) * std::pow(10.0, static_cast<double>(power / 2)) *
               std::pow(10.0, static_cast<double>(power - power / 2));
  }
  constexpr uint64_t kInfinity = 0x7FF0000000000000;
  const uint64_t guess = std::isfinite(estimate) ? ToBits(estimate) : kInfinity - 1;
  uint64_t low = guess > 64 ? guess - 64 : 0;
  uint64_t high = guess + 64 < kInfinity ? guess + 64 : kInfinity;
  if (low != 0 && RoundsAtOrBelow(x, low - 1)) low = 0;
  if (!RoundsAtOrBelow(x, high)) high = kInfinity;
  // The answer lies in [low, high]: it rounds at or below `high`, and not at or below low - 1.
  while (low < high) {
    const uint64_t middle = low + (high - low) / 2;
    if (RoundsAtOrBelow(x, middle)) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return sign * FromBits(low);
}

Tolerance Absolute(const Number& epsilon) {
  if (epsilon.IsNegative()) End(JuryFailure("a negative tolerance: {}", epsilon));
  Tolerance tolerance;
  tolerance.absolute = epsilon;
  return tolerance;
}

Tolerance Relative(const Number& epsilon) {
  if (epsilon.IsNegative()) End(JuryFailure("a negative tolerance: {}", epsilon));
  Tolerance tolerance;
  tolerance.relative = epsilon;
  return tolerance;
}

Tolerance AbsoluteOrRelative(const Number& epsilon) { return AbsoluteOrRelative(epsilon, epsilon); }

Tolerance AbsoluteOrRelative(const Number& absolute, const Number& relative) {
  Tolerance tolerance = Absolute(absolute);
  tolerance.relative = Relative(relative).relative;
  return tolerance;
}

namespace {

// The coefficient's decimal digits ("0" for zero).
std::string CoefficientDigits(const Number& x) {
  if (x.IsShort()) return std::to_string(x.short_coefficient());
  const detail::LimbVector& limbs = x.long_limbs();
  std::string digits = std::to_string(limbs.back());
  for (size_t i = limbs.size() - 1; i-- > 0;) {
    const std::string limb = std::to_string(limbs[i]);
    digits.append(9 - limb.size(), '0');
    digits += limb;
  }
  return digits;
}

// The number as the package format's grammar writes it, digits "e" exponent, in the parts
// realcheck-compare's decision reads; the texts are kept in `digits` and `exponent`.
DecimalParts GrammarParts(const Number& x, std::string& digits, std::string& exponent) {
  digits = CoefficientDigits(x);
  // Within +-2^62: a product's exponent is bounded far below that.
  const int64_t power = x.exponent();
  exponent = std::to_string(power < 0 ? -power : power);
  DecimalParts parts;
  parts.negative = x.IsNegative();
  parts.integer = digits;
  parts.exponent_negative = power < 0;
  parts.exponent = exponent;
  return parts;
}

// Within for whatever the 128-bit path leaves, out of line so that the path stays small.
#if defined(__GNUC__)
__attribute__((noinline))
#endif
bool WithinGenerally(const Number& value, const Number& expected, const Tolerance& tolerance) {
  if ((tolerance.absolute && tolerance.absolute->IsNegative()) ||
      (tolerance.relative && tolerance.relative->IsNegative())) {
    End(JuryFailure("a negative tolerance: {}",
                    tolerance.absolute && tolerance.absolute->IsNegative() ? *tolerance.absolute
                                                                           : *tolerance.relative));
  }
  if (!tolerance.absolute && !tolerance.relative) return Compare(value, expected) == 0;
  // Beyond 128 bits, the rule is decided where realcheck-compare decides it: one implementation
  // of the package format's tolerances, exact for any length and any gap between exponents.
  std::string value_digits;
  std::string value_exponent;
  std::string expected_digits;
  std::string expected_exponent;
  const DecimalParts output = GrammarParts(value, value_digits, value_exponent);
  const DecimalParts answer = GrammarParts(expected, expected_digits, expected_exponent);
  DecimalTolerance engine;
  if (tolerance.absolute) {
    engine.has_absolute = true;
    engine.absolute = tolerance.absolute->Text();
  }
  if (tolerance.relative) {
    engine.has_relative = true;
    engine.relative = tolerance.relative->Text();
  }
  return CompareDecimals(output, answer, engine).accepted;
}

// Whether d <= bound * 10^k, exactly, for any k: a product that would not fit 128 bits is the
// greater. One multiply of 64 bits where the bound and the power fit them, as they mostly do.
REALCHECK_DECIMAL_INLINE bool AtMostScaled(WideUint d, WideUint bound, int64_t k) {
  if (k >= 0) {
    if (k <= 19 && (bound >> 64) == 0) {
      return d <= WideUint{static_cast<uint64_t>(bound)} * kPowersOfTen64[k];
    }
    if (k > 38 || bound > kWidePowers.limit[k]) return bound != 0 || d == 0;
    return d <= bound * kWidePowers.power[k];
  }
  if (k < -19 || (d >> 64) != 0) {
    if (k < -38 || d > kWidePowers.limit[-k]) return d == 0;
    return d * kWidePowers.power[-k] <= bound;
  }
  return WideUint{static_cast<uint64_t>(d)} * kPowersOfTen64[-k] <= bound;
}

// Within for short numbers whose exponents lie within 19 of each other, and short epsilons that
// are not negative: the pairs a file holds. False when it cannot decide so (`within` unset).
REALCHECK_DECIMAL_INLINE bool WithinShort(const Number& value, const Number& expected,
                                          const Tolerance& tolerance, bool& within) {
  if (!value.IsShort() || !expected.IsShort()) return false;
  const Number* const absolute = tolerance.absolute ? &*tolerance.absolute : nullptr;
  const Number* const relative = tolerance.relative ? &*tolerance.relative : nullptr;
  // A negative or long epsilon is for the general way, which refuses or reads it.
  if ((absolute != nullptr && (!absolute->IsShort() || absolute->IsNegative())) ||
      (relative != nullptr && (!relative->IsShort() || relative->IsNegative()))) {
    return false;
  }
  const int64_t value_exponent = value.exponent();
  const int64_t expected_exponent = expected.exponent();
  const int64_t low = value_exponent < expected_exponent ? value_exponent : expected_exponent;
  const auto value_up = static_cast<uint64_t>(value_exponent - low);
  const auto expected_up = static_cast<uint64_t>(expected_exponent - low);
  if (value_up + expected_up > 19) return false;
  // One of the two is scaled by 1, so their sum lies below 10^38 + 10^19 < 2^127: the signed
  // difference fits 128 bits, and is taken without a branch on the signs or on which is
  // greater, each as often one way as the other.
  const WideUint v = WideUint{value.short_coefficient()} * kPowersOfTen64[value_up];
  const WideUint x = WideUint{expected.short_coefficient()} * kPowersOfTen64[expected_up];
  WideUint difference = 0;
  if (((v | x) >> 62) == 0) {
    // Most pairs: both below 2^62, their signed difference in 64 bits.
    const uint64_t v_mask = 0 - uint64_t{value.IsNegative()};
    const uint64_t x_mask = 0 - uint64_t{expected.IsNegative()};
    const uint64_t signed_difference = ((static_cast<uint64_t>(v) ^ v_mask) - v_mask) -
                                       ((static_cast<uint64_t>(x) ^ x_mask) - x_mask);
    const uint64_t mask = 0 - (signed_difference >> 63);
    difference = (signed_difference ^ mask) - mask;
  } else {
    const WideUint v_mask = 0 - WideUint{value.IsNegative()};
    const WideUint x_mask = 0 - WideUint{expected.IsNegative()};
    const WideUint signed_difference = ((v ^ v_mask) - v_mask) - ((x ^ x_mask) - x_mask);
    const WideUint mask = 0 - (signed_difference >> 127);
    difference = (signed_difference ^ mask) - mask;
  }
  if (absolute == nullptr && relative == nullptr) {
    within = difference == 0;
  } else {
    within = (absolute != nullptr && AtMostScaled(difference, absolute->short_coefficient(),
                                                  absolute->exponent() - low)) ||
             (relative != nullptr &&
              AtMostScaled(difference,
                           WideUint{relative->short_coefficient()} * expected.short_coefficient(),
                           relative->exponent() + expected_exponent - low));
  }
  return true;
}

}  // namespace

bool Within(const Number& value, const Number& expected, const Tolerance& tolerance) {
  bool within = false;
  if (WithinShort(value, expected, tolerance, within)) return within;
  return WithinGenerally(value, expected, tolerance);
}

namespace detail {

int64_t SaturatedExponent(std::string_view digits, bool negative) {
  constexpr int64_t kFar = int64_t{1} << 50;
  int64_t value = 0;
  for (char c : digits) {
    value = value * 10 + (c - '0');
    if (value > kFar) {
      value = kFar;
      break;
    }
  }
  return negative ? -value : value;
}

Bound MakeNumber(const DigitText& text, const Limits& limits, Number& number) {
  const size_t integer_size = text.integer.size();
  const size_t size = integer_size + text.fraction.size();
  const auto digit = [&](size_t i) {
    return i < integer_size ? text.integer[i] : text.fraction[i - integer_size];
  };
  size_t first = 0;
  while (first < size && digit(first) == '0') ++first;
  if (first == size) {
    number = Number();
    return Bound::kWithin;
  }
  size_t last = size - 1;
  while (digit(last) == '0') --last;
  const size_t count = last - first + 1;
  if (count > limits.max_digits) return Bound::kTooManyDigits;
  // Every term is far below 2^62: the exponent is saturated at 2^50, the token's length is
  // bounded by memory.
  const int64_t exponent = text.exponent - static_cast<int64_t>(text.fraction.size()) +
                           static_cast<int64_t>(size - 1 - last);
  const int64_t lead = exponent + static_cast<int64_t>(count) - 1;
  if (lead > limits.max_exponent) return Bound::kTooLarge;
  if (lead < -limits.max_exponent) return Bound::kTooSmall;
  Number::Parts parts;
  parts.negative = text.negative;
  parts.exponent = exponent;
  if (count <= 18) {
    // Most numbers: one pass into 64 bits, then at most two limbs.
    uint64_t coefficient = 0;
    for (size_t i = first; i <= last; ++i) {
      coefficient = coefficient * 10 + static_cast<uint64_t>(digit(i) - '0');
    }
    number = Number::FromSmall(text.negative, exponent, coefficient);
    return Bound::kWithin;
  }
  parts.limbs.reserve(count / 9 + 1);
  // Nine digits a limb, from the last one up.
  for (size_t end = last + 1; end > first;) {
    const size_t begin = end - first >= 9 ? end - 9 : first;
    uint32_t limb = 0;
    for (size_t i = begin; i < end; ++i) limb = limb * 10 + static_cast<uint32_t>(digit(i) - '0');
    parts.limbs.push_back(limb);
    end = begin;
  }
  number = Number::FromParts(std::move(parts));
  return Bound::kWithin;
}

Bound MakeShortNumber(const ShortDecimal& short_number, const Limits& limits, Number& number) {
  uint64_t coefficient = short_number.coefficient;
  if (coefficient == 0) {
    number = Number();
    return Bound::kWithin;
  }
  int64_t exponent = short_number.exponent;
  while (coefficient % 10 == 0) {
    coefficient /= 10;
    ++exponent;
  }
  size_t count = 1;
  for (uint64_t power = 10; count < 20 && coefficient >= power; power *= 10) ++count;
  if (count > limits.max_digits) return Bound::kTooManyDigits;
  const int64_t lead = exponent + static_cast<int64_t>(count) - 1;
  if (lead > limits.max_exponent) return Bound::kTooLarge;
  if (lead < -limits.max_exponent) return Bound::kTooSmall;
  number = Number::FromSmall(short_number.negative, exponent, coefficient);
  return Bound::kWithin;
}

bool PackageDigits(std::string_view token, DigitText& text) {
  DecimalParts parts;
  if (!ParseDecimal(token, parts)) return false;
  text.negative = parts.negative;
  text.integer = parts.integer;
  text.fraction = parts.fraction;
  text.exponent = SaturatedExponent(parts.exponent, parts.exponent_negative);
  return true;
}

bool ClassicDigits(std::string_view token, DigitText& text) {
  // The classic syntax decides (its limits included), as realcheck reads a number; the digits
  // are then read here for their exact value.
  if (token.size() > ShortText::kMaxLength || !ParseNumber(ShortText(token)).accepted) return false;
  size_t at = 0;
  text = DigitText();
  if (token[at] == '+' || token[at] == '-') text.negative = token[at++] == '-';
  const size_t integer_start = at;
  while (at < token.size() && IsTokenDigit(token[at])) ++at;
  text.integer = token.substr(integer_start, at - integer_start);
  if (at < token.size() && token[at] == '.') {
    const size_t fraction_start = ++at;
    while (at < token.size() && IsTokenDigit(token[at])) ++at;
    text.fraction = token.substr(fraction_start, at - fraction_start);
  }
  if (at == token.size()) return true;
  ++at;  // the E
  bool negative = false;
  if (token[at] == '+' || token[at] == '-') negative = token[at++] == '-';
  if (token[at] != '$') {
    text.exponent = SaturatedExponent(token.substr(at), negative);
    return true;
  }
  // A 32-bit two's-complement hexadecimal exponent, which the syntax has checked.
  uint32_t bits = 0;
  for (++at; at < token.size(); ++at) {
    const char c = token[at];
    const uint32_t value = IsTokenDigit(c) ? static_cast<uint32_t>(c - '0')
                                           : static_cast<uint32_t>((c | 0x20) - 'a' + 10);
    bits = (bits << 4) | value;
  }
  int64_t exponent = static_cast<int64_t>(bits) - (bits >= 0x80000000u ? (int64_t{1} << 32) : 0);
  text.exponent = negative ? -exponent : exponent;
  return true;
}

}  // namespace detail

}  // namespace realcheck::checker
