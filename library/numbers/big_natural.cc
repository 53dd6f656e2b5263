// Integers of any size, in base 10^9: only what exact values and long exponents need, in the plain
// schoolbook ways (the numbers met are a few limbs, or one long one times a short one).
#include "library/numbers/big_natural.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "library/numbers/decimal_digits.h"

namespace realcheck::decimal_internal {

// Fills limbs from the top, so only the top one may be short: "12345" and "678901" make 11 digits,
// hence two limbs, 12 and then 345678901, the second taking digits from both texts. The inputs
// must hold digits alone, with no sign or point.
BigNatural BigNatural::FromDigits(std::string_view high, std::string_view low) {
  BigNatural result;
  const size_t total = high.size() + low.size();
  result.limbs_.resize((total + 8) / 9);
  size_t position = 0;  // from the most significant digit
  size_t limb = result.limbs_.size();
  while (limb-- > 0) {
    const size_t stop = total - limb * 9;
    uint32_t value = 0;
    for (; position < stop; ++position) {
      const char c = position < high.size() ? high[position] : low[position - high.size()];
      value = value * 10 + DigitValue(c);
    }
    result.limbs_[limb] = value;
  }
  // Leading zeros in the text can leave zero limbs on top, which Compare and IsZero rely on not
  // being there.
  result.Trim();
  return result;
}

void BigNatural::Add(const BigNatural& other) {
  if (limbs_.size() < other.limbs_.size()) limbs_.resize(other.limbs_.size(), 0);
  uint32_t carry = 0;
  for (size_t i = 0; i < limbs_.size(); ++i) {
    // At most 2 * 999999999 + 1, which fits in 32 bits, so the carry is only ever 0 or 1.
    uint32_t sum = limbs_[i] + carry + (i < other.limbs_.size() ? other.limbs_[i] : 0);
    carry = sum >= kBase ? 1 : 0;
    if (carry != 0) sum -= kBase;
    limbs_[i] = sum;
    // Past the other number's limbs and with nothing to carry, the rest stay as they are.
    if (carry == 0 && i >= other.limbs_.size()) break;
  }
  if (carry != 0) limbs_.push_back(carry);
}

void BigNatural::Subtract(const BigNatural& other) {
  uint32_t borrow = 0;
  for (size_t i = 0; i < limbs_.size(); ++i) {
    const uint32_t subtrahend = (i < other.limbs_.size() ? other.limbs_[i] : 0) + borrow;
    if (subtrahend == 0 && i >= other.limbs_.size()) break;
    borrow = limbs_[i] < subtrahend ? 1 : 0;
    // The base is added before subtracting, so the unsigned value never wraps; a borrow left after
    // the top limb would be lost, hence the precondition.
    limbs_[i] = limbs_[i] + (borrow != 0 ? kBase : 0) - subtrahend;
  }
  Trim();
}

// Whole limbs of zeros take the multiples of nine and a factor below 10^9 the rest: for a count of
// 11, one zero limb and a factor of 100. The count must not be negative.
BigNatural BigNatural::TimesPowerOfTen(int64_t count) const {
  BigNatural result;
  // Zero would otherwise gain zero limbs and no longer read as zero.
  if (IsZero()) return result;
  result.limbs_.assign(static_cast<size_t>(count / kLimbDigits), 0);
  uint32_t factor = 1;
  for (int64_t i = 0; i < count % kLimbDigits; ++i) factor *= 10;
  uint64_t carry = 0;
  for (uint32_t limb : limbs_) {
    carry += uint64_t{limb} * factor;
    result.limbs_.push_back(static_cast<uint32_t>(carry % kBase));
    carry /= kBase;
  }
  if (carry != 0) result.limbs_.push_back(static_cast<uint32_t>(carry));
  return result;
}

BigNatural operator*(const BigNatural& a, const BigNatural& b) {
  BigNatural result;
  if (a.IsZero() || b.IsZero()) return result;
  result.limbs_.assign(a.limbs_.size() + b.limbs_.size(), 0);
  for (size_t i = 0; i < a.limbs_.size(); ++i) {
    uint64_t carry = 0;
    for (size_t j = 0; j < b.limbs_.size(); ++j) {
      // At most (10^9 - 1)^2 + 2 * (10^9 - 1) = 10^18 - 1, well within 64 bits.
      carry += uint64_t{a.limbs_[i]} * b.limbs_[j] + result.limbs_[i + j];
      result.limbs_[i + j] = static_cast<uint32_t>(carry % BigNatural::kBase);
      carry /= BigNatural::kBase;
    }
    // No earlier row has reached this limb, so it is set rather than added to.
    result.limbs_[i + b.limbs_.size()] = static_cast<uint32_t>(carry);
  }
  result.Trim();
  return result;
}

std::string BigNatural::Digits() const {
  std::string text;
  if (IsZero()) return text;
  text.reserve(static_cast<size_t>(DigitCount()));
  AppendLimb(text, limbs_.back(), false);
  // Lower limbs keep their inner zeros: limbs 12 and 5 give "12000000005".
  for (size_t i = limbs_.size() - 1; i-- > 0;) AppendLimb(text, limbs_[i], true);
  return text;
}

uint64_t BigNatural::Leading(int64_t& dropped) const {
  std::string top;
  // Three limbs always suffice, since even a one-digit top gives 1 + 9 + 9 = 19 digits, the most
  // that always fit in 64 bits.
  for (size_t i = limbs_.size(); i-- > 0 && top.size() < 19;) {
    AppendLimb(top, limbs_[i], i + 1 != limbs_.size());
  }
  const size_t kept = std::min<size_t>(top.size(), 19);
  dropped = DigitCount() - static_cast<int64_t>(kept);
  uint64_t value = 0;
  for (size_t i = 0; i < kept; ++i) value = value * 10 + DigitValue(top[i]);
  return value;
}

uint64_t BigNatural::Saturated(uint64_t limit) const {
  // Four limbs mean at least 10^27, above any 64-bit limit.
  if (limbs_.size() > 3) return limit;
  uint64_t value = 0;
  for (size_t i = limbs_.size(); i-- > 0;) {
    // A limb above the limit alone, or one that would carry the value past it.
    if (limbs_[i] > limit || value > (limit - limbs_[i]) / kBase) return limit;
    value = value * kBase + limbs_[i];
  }
  return std::min(value, limit);
}

void BigNatural::AppendLimb(std::string& text, uint32_t limb, bool padded) {
  char digits[9];
  int count = 0;
  // Runs at least once, so a zero limb gives "0", or nine zeros when padded; digits come out
  // lowest first and are then reversed.
  do {
    digits[count++] = static_cast<char>('0' + limb % 10);
    limb /= 10;
  } while (limb != 0 || (padded && count < 9));
  while (count > 0) text.push_back(digits[--count]);
}

BigInteger operator+(const BigInteger& a, const BigInteger& b) {
  BigInteger result = a;
  if (a.negative == b.negative) {
    result.magnitude.Add(b.magnitude);
    return result;
  }
  if (Compare(a.magnitude, b.magnitude) >= 0) {
    result.magnitude.Subtract(b.magnitude);
    // Equal magnitudes leave zero here, whose sign From clears.
    return BigInteger::From(a.negative, std::move(result.magnitude));
  }
  // The larger magnitude gives the sign and is subtracted from, as Subtract requires: 5 + (-8)
  // becomes 8 - 5 with b's sign, -3.
  result.magnitude = b.magnitude;
  result.magnitude.Subtract(a.magnitude);
  return BigInteger::From(b.negative, std::move(result.magnitude));
}

}  // namespace realcheck::decimal_internal
