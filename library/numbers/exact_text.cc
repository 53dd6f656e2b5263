// Texts of exact values: |s - a| and the allowed difference, exactly, positional when short and
// d.ddde±N otherwise, cut to a length with the cut marked.
#include "library/numbers/exact_text.h"

#include <string>
#include <string_view>
#include <utility>

#include "library/numbers/decimal.h"
#include "library/numbers/long_decimal.h"

namespace realcheck {
namespace decimal_internal {
namespace {

void StripTrailingZeros(std::string& digits) {
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
}

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

// "e-400", "e+21": the exponent of scientific notation for a mapped one.
std::string ExponentText(const ExponentMap& map, int64_t mapped) {
  std::string text = "e";
  if (map.IsIdentity()) {
    text += mapped < 0 ? '-' : '+';
    const uint64_t magnitude =
        mapped < 0 ? 0 - static_cast<uint64_t>(mapped) : static_cast<uint64_t>(mapped);
    text += std::to_string(magnitude);
    return text;
  }
  const BigInteger value = map.True(mapped);
  text += value.negative ? '-' : '+';
  const std::string digits = value.magnitude.Digits();
  text += digits.empty() ? "0" : digits;
  return text;
}

// At most `max_bytes` of `text`, never splitting a UTF-8 sequence, the cut marked where it fits.
std::string CutText(std::string text, size_t max_bytes) {
  if (text.size() <= max_bytes) return text;
  const bool marked = max_bytes >= kEllipsis.size() + 1;
  size_t keep = marked ? max_bytes - kEllipsis.size() : max_bytes;
  while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80) --keep;
  text.resize(keep);
  if (marked) text += kEllipsis;
  return text;
}

// Whether `runs` fit plain positional notation, 10^-6 <= value < 10^21 written whole (a zero
// is written "0" in either notation).
bool Positional(const Runs& runs, const ExponentMap& map, size_t max_bytes) {
  if (runs.IsZero()) return true;
  const int64_t count = runs.Count();
  const int64_t magnitude = map.Saturated(runs.magnitude);
  if (magnitude < -5 || magnitude > 21) return false;
  const int64_t length = magnitude <= 0      ? 2 - magnitude + count
                         : magnitude < count ? count + 1
                                             : magnitude;
  return length <= static_cast<int64_t>(std::min<uint64_t>(max_bytes, uint64_t{1} << 40));
}

// In plain positional notation when `positional` (as Positional found it); otherwise
// d.ddd...e±N, its digits cut (and marked) to fit.
std::string FormatRuns(const Runs& runs, const ExponentMap& map, size_t max_bytes,
                       bool positional) {
  if (runs.IsZero()) return CutText("0", max_bytes);
  const int64_t count = runs.Count();
  const auto budget = static_cast<int64_t>(std::min<uint64_t>(max_bytes, uint64_t{1} << 40));
  std::string text;
  if (positional) {
    const int64_t magnitude = map.Saturated(runs.magnitude);
    if (magnitude <= 0) text.append("0.").append(static_cast<size_t>(-magnitude), '0');
    for (int64_t i = 0; i < count; ++i) {
      if (i == magnitude && magnitude > 0) text += '.';
      text += runs.Digit(i);
    }
    if (magnitude > count) text.append(static_cast<size_t>(magnitude - count), '0');
    return text;
  }
  const std::string exponent = ExponentText(map, runs.magnitude - 1);
  const int64_t whole = count + (count > 1 ? 1 : 0) + static_cast<int64_t>(exponent.size());
  text += runs.Digit(0);
  if (whole <= budget) {
    if (count > 1) text += '.';
    for (int64_t i = 1; i < count; ++i) text += runs.Digit(i);
    return text + exponent;
  }
  // The first digit, as many more as fit, the mark, the exponent.
  const int64_t room = budget - 1 - static_cast<int64_t>(kEllipsis.size() + exponent.size());
  if (room >= 2) {
    text += '.';
    for (int64_t i = 1; i < room && i < count; ++i) text += runs.Digit(i);
  }
  text.append(kEllipsis);
  text += exponent;
  return CutText(std::move(text), max_bytes);
}

}  // namespace

Runs RunsOf(const Exact& value) {
  Runs runs;
  runs.head = value.coefficient.Digits();
  StripTrailingZeros(runs.head);
  runs.magnitude = value.Magnitude();
  return runs;
}

// |s - a| as runs of digits.
Runs DifferenceRuns(const Exact& s, const Exact& a, const ExponentMap& map) {
  if (s.IsZero()) return RunsOf(a);
  if (a.IsZero()) return RunsOf(s);
  const bool subtract = s.negative == a.negative;
  const int order = CompareMagnitudes(s, a);
  if (subtract && order == 0) return Runs();
  const Exact& big = order >= 0 ? s : a;
  const Exact& small = order >= 0 ? a : s;
  Runs runs;
  if (small.Magnitude() <= big.exponent) {
    // Apart: small < 10^Eb. The sum is Cb, zeros, Cs; the difference is
    // (Cb - 1) * 10^Eb + (10^(Eb - Es) - Cs) * 10^Es: Cb - 1, nines, then 10^ds - Cs in ds
    // digits. The coefficients of tokens have no trailing zero, so Cb - 1 is 0 or has Cb's
    // digits, and 10^ds - Cs ends in a digit that is not zero.
    if (!subtract) {
      runs.head = big.coefficient.Digits();
      runs.fill_count = map.Difference(big.exponent, small.Magnitude());
      runs.tail = small.coefficient.Digits();
      runs.magnitude = big.Magnitude();
      return runs;
    }
    BigNatural head = big.coefficient;
    head.Subtract(BigNatural(1));
    runs.head = head.Digits();
    BigNatural complement = BigNatural(1).TimesPowerOfTen(small.digits);
    complement.Subtract(small.coefficient);
    runs.tail = complement.Digits();
    const auto tail_zeros = static_cast<size_t>(small.digits) - runs.tail.size();
    runs.fill = '9';
    runs.fill_count =
        std::max<int64_t>(0, map.Difference(big.exponent, small.exponent) - small.digits);
    if (!runs.head.empty()) {
      runs.magnitude = big.Magnitude();
      runs.tail.insert(0, tail_zeros, '0');
    } else if (runs.fill_count > 0) {
      runs.magnitude = big.exponent;
      runs.tail.insert(0, tail_zeros, '0');
    } else {
      runs.magnitude = big.exponent - static_cast<int64_t>(tail_zeros);
    }
    return runs;
  }
  // Overlapping: from the least exponent to the top are at most ds + da digits.
  const int64_t least = std::min(s.exponent, a.exponent);
  BigNatural sum = big.coefficient.TimesPowerOfTen(big.exponent - least);
  const BigNatural other = small.coefficient.TimesPowerOfTen(small.exponent - least);
  if (subtract) {
    sum.Subtract(other);
  } else {
    sum.Add(other);
  }
  runs.head = sum.Digits();
  runs.magnitude = least + static_cast<int64_t>(runs.head.size());
  StripTrailingZeros(runs.head);
  return runs;
}

}  // namespace decimal_internal

namespace decimal_internal {
namespace {

// The allowed difference of `kind` as runs of digits, its sign apart (a negative ε's).
struct AllowedRuns {
  ExactSet set;
  Runs runs;
  bool negative = false;

  size_t SignSize() const { return negative ? 1 : 0; }
};

AllowedRuns ReadAllowed(const DecimalParts& answer, const DecimalTolerance& tolerance,
                        ToleranceKind kind) {
  AllowedRuns allowed;
  ExactSet& set = allowed.set;
  set.Read(kAnswer, answer);
  const bool absolute = kind == ToleranceKind::kAbsolute;
  if (absolute ? tolerance.has_absolute : tolerance.has_relative) {
    ReadTolerance(set, absolute ? kAbsolute : kRelative,
                  absolute ? tolerance.absolute : tolerance.relative);
  }
  set.Finish();
  const Slot slot = absolute ? kAbsolute : kRelativeAllowed;
  if (!set.Present(slot)) return allowed;
  const Exact& value = set.Value(slot);
  allowed.negative = value.negative && !value.IsZero();
  allowed.runs = RunsOf(value);
  return allowed;
}

std::string AllowedTextOf(const Runs& runs, bool negative, const ExponentMap& map, size_t max_bytes,
                          bool positional) {
  std::string text;
  if (negative) text += '-';
  text += FormatRuns(runs, map, max_bytes - (negative ? 1 : 0), positional);
  return CutText(std::move(text), max_bytes);
}

bool Positional(const AllowedRuns& allowed, size_t max_bytes) {
  return Positional(allowed.runs, allowed.set.Map(), max_bytes - allowed.SignSize());
}

}  // namespace

DifferenceTexts TextsOfRuns(const Runs& difference, const ExponentMap& difference_map,
                            const Runs& allowed, bool allowed_negative,
                            const ExponentMap& allowed_map, size_t max_bytes) {
  const size_t sign = allowed_negative ? 1 : 0;
  const bool positional = Positional(difference, difference_map, max_bytes) &&
                          Positional(allowed, allowed_map, max_bytes - sign);
  DifferenceTexts texts;
  texts.difference = FormatRuns(difference, difference_map, max_bytes, positional);
  texts.allowed = AllowedTextOf(allowed, allowed_negative, allowed_map, max_bytes, positional);
  return texts;
}

DifferenceTexts ExactTexts(const DecimalParts& output, const DecimalParts& answer,
                           const DecimalTolerance& tolerance, ToleranceKind kind,
                           size_t max_bytes) {
  const ExactSet set = ReadPair(output, answer);
  const Runs runs = DifferenceRuns(set.Value(kOutput), set.Value(kAnswer), set.Map());
  const AllowedRuns allowed = ReadAllowed(answer, tolerance, kind);
  return TextsOfRuns(runs, set.Map(), allowed.runs, allowed.negative, allowed.set.Map(), max_bytes);
}

}  // namespace decimal_internal

std::string DifferenceText(const DecimalParts& output, const DecimalParts& answer,
                           size_t max_bytes) {
  namespace exact = decimal_internal;
  const exact::ExactSet set = exact::ReadPair(output, answer);
  const exact::Runs runs =
      exact::DifferenceRuns(set.Value(exact::kOutput), set.Value(exact::kAnswer), set.Map());
  return exact::FormatRuns(runs, set.Map(), max_bytes,
                           exact::Positional(runs, set.Map(), max_bytes));
}

std::string AllowedText(const DecimalParts& answer, const DecimalTolerance& tolerance,
                        ToleranceKind kind, size_t max_bytes) {
  namespace exact = decimal_internal;
  const exact::AllowedRuns allowed = exact::ReadAllowed(answer, tolerance, kind);
  return exact::AllowedTextOf(allowed.runs, allowed.negative, allowed.set.Map(), max_bytes,
                              exact::Positional(allowed, max_bytes));
}

DifferenceTexts DifferenceAndAllowedTexts(const DecimalParts& output, const DecimalParts& answer,
                                          const DecimalTolerance& tolerance, ToleranceKind kind,
                                          size_t max_bytes) {
  DifferenceTexts texts;
  if (decimal_internal::IsLongPair(output, answer) &&
      decimal_internal::LongTexts(output, answer, tolerance, kind, max_bytes, texts)) {
    return texts;
  }
  return decimal_internal::ExactTexts(output, answer, tolerance, kind, max_bytes);
}

}  // namespace realcheck
