// Exponents of any length: the values of a pair read from their tokens, and exponents too long for
// 64 bits mapped to 64-bit ones that keep every outcome.
#include "library/numbers/exponent.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "library/numbers/decimal_digits.h"

namespace realcheck::decimal_internal {

// Starts from the anchor nearest to `mapped` and adds the small offset between them to that
// anchor's true value. With anchors 0 -> -10^20 and 100 -> 10^20, mapped 99 gives 10^20 - 1.
BigInteger ExponentMap::True(int64_t mapped) const {
  if (anchors_.empty()) return BigInteger::From(mapped);
  const Anchor* nearest = &anchors_[0];
  for (const Anchor& anchor : anchors_) {
    if (Distance(anchor.first, mapped) < Distance(nearest->first, mapped)) nearest = &anchor;
  }
  return nearest->second + BigInteger::From(mapped - nearest->first);
}

// With anchors the subtraction must use the true values, because shrunk gaps make a - b of mapped
// exponents too small.
int64_t ExponentMap::Difference(int64_t a, int64_t b) const {
  if (anchors_.empty()) return std::clamp(a - b, -kExponentClamp, kExponentClamp);
  return (True(a) - True(b)).Saturated(kExponentClamp);
}

int64_t ExponentMap::Saturated(int64_t mapped) const {
  if (anchors_.empty()) return mapped;
  return True(mapped).Saturated(kExponentClamp);
}

void ExactSet::Read(Slot slot, const DecimalParts& parts) {
  Exact& value = values_[slot];
  present_[slot] = true;
  value.negative = parts.negative;
  const std::string_view integer = parts.integer;
  const std::string_view fraction = parts.fraction;
  const size_t total = integer.size() + fraction.size();
  auto digit = [&](size_t i) {
    return i < integer.size() ? integer[i] : fraction[i - integer.size()];
  };
  size_t first = 0;
  while (first < total && digit(first) == '0') ++first;
  // A zero leaves its written exponent empty, so even a very long one cannot force mapping in
  // Finish.
  if (first == total) return;  // zero
  // Needs no lower bound: the digit at `first` is not zero and stops the scan.
  size_t last = total - 1;
  while (digit(last) == '0') --last;
  std::string_view high;
  std::string_view low;
  if (first < integer.size()) {
    high = integer.substr(first, std::min(last + 1, integer.size()) - first);
    if (last >= integer.size()) low = fraction.substr(0, last + 1 - integer.size());
  } else {
    high = fraction.substr(first - integer.size(), last - first + 1);
  }
  value.coefficient = BigNatural::FromDigits(high, low);
  value.digits = static_cast<int64_t>(last - first + 1);
  // The power of ten of the last kept digit: "0012.3400" keeps 1234 with offset 4 - 1 - 5 = -2,
  // and "1200" keeps 12 with offset 2.
  offset_[slot] = static_cast<int64_t>(integer.size()) - 1 - static_cast<int64_t>(last);
  written_negative_[slot] = parts.exponent_negative;
  // Only a view is stored, so the exponent's text must outlive the call to Finish.
  written_[slot] = StripLeadingZeros(parts.exponent);
}

void ExactSet::Finish() {
  if (present_[kRelative] && present_[kAnswer]) {
    Exact& product = values_[kRelativeAllowed];
    present_[kRelativeAllowed] = true;
    // The factor is |a|, so the answer's sign plays no part.
    product.negative = values_[kRelative].negative;
    product.coefficient = values_[kRelative].coefficient * values_[kAnswer].coefficient;
    product.digits = product.coefficient.DigitCount();
  }
  bool long_exponent = false;
  // At most 18 digits stay below 10^18, so even the sum of two such exponents fits 64 bits.
  for (int slot = 0; slot < kRelativeAllowed; ++slot) long_exponent |= written_[slot].size() > 18;
  if (!long_exponent) {
    for (int slot = 0; slot < kRelativeAllowed; ++slot) {
      int64_t written = 0;
      for (char c : written_[slot]) written = written * 10 + DigitValue(c);
      values_[slot].exponent = (written_negative_[slot] ? -written : written) + offset_[slot];
    }
    values_[kRelativeAllowed].exponent = values_[kRelative].exponent + values_[kAnswer].exponent;
    return;
  }
  MapLongExponents();
}

void ExactSet::MapLongExponents() {
  BigInteger exponents[kSlotCount];
  for (int slot = 0; slot < kRelativeAllowed; ++slot) {
    exponents[slot] =
        BigInteger::From(written_negative_[slot], BigNatural::FromDigits(written_[slot], {})) +
        BigInteger::From(offset_[slot]);
  }
  // Added before mapping, since the sum of two mapped exponents would not map to the true sum.
  exponents[kRelativeAllowed] = exponents[kRelative] + exponents[kAnswer];
  int64_t all_digits = 0;
  int order[kSlotCount];
  int count = 0;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    // Zeros have no meaningful exponent and would only add a false anchor.
    if (!present_[slot] || values_[slot].IsZero()) continue;
    all_digits += values_[slot].digits;
    order[count++] = slot;
  }
  SortFew(order, static_cast<size_t>(count),
          [&](int a, int b) { return Compare(exponents[a], exponents[b]) < 0; });
  const int64_t gap_limit = 4 * all_digits + 64;
  int64_t mapped = 0;
  for (int i = 0; i < count; ++i) {
    if (i > 0) {
      // Sorted order keeps each gap non-negative. With 8 digits in all the limit is 96: a gap of 7
      // stays 7, one of 10^20 becomes 96, and equal exponents share one mapped value.
      mapped += (exponents[order[i]] - exponents[order[i - 1]]).Saturated(gap_limit);
    }
    values_[order[i]].exponent = mapped;
    map_.Add(mapped, exponents[order[i]]);
  }
}

// Reads an ε (not a number of the grammar: nothing allowed).
void ReadTolerance(ExactSet& set, Slot slot, const std::string& epsilon) {
  DecimalParts parts;
  // The substitute zero makes Read return early, leaving the slot present with a zero value.
  if (!ParseDecimal(epsilon, parts)) parts = DecimalParts{false, "0", {}, false, {}};
  set.Read(slot, parts);
}

// The texts' values: one pair's, read exactly.
ExactSet ReadPair(const DecimalParts& output, const DecimalParts& answer) {
  ExactSet set;
  set.Read(kOutput, output);
  set.Read(kAnswer, answer);
  // Must follow both reads, as it turns the written exponents and offsets into final ones.
  set.Finish();
  return set;
}

}  // namespace realcheck::decimal_internal
