// Numbers compared on their exact decimal values. Every value is C * 10^E, C an integer; each
// decision is the sign of a sum of at most three such terms, found without ever writing out the
// digits a huge gap between exponents would need. A fast path decides the numbers contests print
// in 128-bit integers; it only ever answers what it has computed exactly, and leaves everything
// else to the exact path. No floating point anywhere, so every machine decides alike.
#include "library/numbers/decimal.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "library/numbers/words.h"

namespace realcheck {
namespace {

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

bool IsDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }
uint32_t DigitValue(char c) { return static_cast<uint32_t>(c - '0'); }

// Nonzero in the lowest byte that is not an ASCII digit, and zero below it: a digit's high half
// is 3, and still 3 after adding 6. A carry out of a byte comes only from one above 0xF9, itself
// not a digit, and only changes the bytes above it.
uint64_t NonDigits(uint64_t word) {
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
uint32_t EightDigitsValue(uint64_t word) {
  return static_cast<uint32_t>(EightDigitValues(word - 0x3030303030303030));
}

constexpr uint64_t kPowersOfTen[9] = {1,      10,      100,      1000,     10000,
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

std::string_view StripLeadingZeros(std::string_view digits) {
  size_t i = 0;
  while (i < digits.size() && digits[i] == '0') ++i;
  return digits.substr(i);
}

// ---------------------------------------------------------------------------------------------
// Integers of any size.

// Unsigned, in base 10^9, least significant limb first, no zero limb on top.
class BigNatural {
 public:
  static constexpr uint32_t kBase = 1000000000;
  static constexpr int64_t kLimbDigits = 9;

  BigNatural() = default;
  explicit BigNatural(uint64_t value) {
    while (value != 0) {
      limbs_.push_back(static_cast<uint32_t>(value % kBase));
      value /= kBase;
    }
  }
  // The integer written by the digits of `high` followed by those of `low`.
  static BigNatural FromDigits(std::string_view high, std::string_view low) {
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
    result.Trim();
    return result;
  }

  bool IsZero() const { return limbs_.empty(); }
  int64_t DigitCount() const {
    if (limbs_.empty()) return 0;
    int64_t count = kLimbDigits * static_cast<int64_t>(limbs_.size() - 1);
    for (uint32_t top = limbs_.back(); top != 0; top /= 10) ++count;
    return count;
  }

  friend int Compare(const BigNatural& a, const BigNatural& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (size_t i = a.limbs_.size(); i-- > 0;) {
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    }
    return 0;
  }
  void Add(const BigNatural& other) {
    if (limbs_.size() < other.limbs_.size()) limbs_.resize(other.limbs_.size(), 0);
    uint32_t carry = 0;
    for (size_t i = 0; i < limbs_.size(); ++i) {
      uint32_t sum = limbs_[i] + carry + (i < other.limbs_.size() ? other.limbs_[i] : 0);
      carry = sum >= kBase ? 1 : 0;
      if (carry != 0) sum -= kBase;
      limbs_[i] = sum;
      if (carry == 0 && i >= other.limbs_.size()) break;
    }
    if (carry != 0) limbs_.push_back(carry);
  }
  // Requires *this >= other.
  void Subtract(const BigNatural& other) {
    uint32_t borrow = 0;
    for (size_t i = 0; i < limbs_.size(); ++i) {
      const uint32_t subtrahend = (i < other.limbs_.size() ? other.limbs_[i] : 0) + borrow;
      if (subtrahend == 0 && i >= other.limbs_.size()) break;
      borrow = limbs_[i] < subtrahend ? 1 : 0;
      limbs_[i] = limbs_[i] + (borrow != 0 ? kBase : 0) - subtrahend;
    }
    Trim();
  }
  // *this * 10^count.
  BigNatural TimesPowerOfTen(int64_t count) const {
    BigNatural result;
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
  friend BigNatural operator*(const BigNatural& a, const BigNatural& b) {
    BigNatural result;
    if (a.IsZero() || b.IsZero()) return result;
    result.limbs_.assign(a.limbs_.size() + b.limbs_.size(), 0);
    for (size_t i = 0; i < a.limbs_.size(); ++i) {
      uint64_t carry = 0;
      for (size_t j = 0; j < b.limbs_.size(); ++j) {
        carry += uint64_t{a.limbs_[i]} * b.limbs_[j] + result.limbs_[i + j];
        result.limbs_[i + j] = static_cast<uint32_t>(carry % kBase);
        carry /= kBase;
      }
      result.limbs_[i + b.limbs_.size()] = static_cast<uint32_t>(carry);
    }
    result.Trim();
    return result;
  }

  // The decimal digits, without leading zeros ("" for zero).
  std::string Digits() const {
    std::string text;
    if (IsZero()) return text;
    text.reserve(static_cast<size_t>(DigitCount()));
    AppendLimb(text, limbs_.back(), false);
    for (size_t i = limbs_.size() - 1; i-- > 0;) AppendLimb(text, limbs_[i], true);
    return text;
  }
  // The leading digits, at most 19 of them, and how many digits follow them.
  uint64_t Leading(int64_t& dropped) const {
    std::string top;
    for (size_t i = limbs_.size(); i-- > 0 && top.size() < 19;) {
      AppendLimb(top, limbs_[i], i + 1 != limbs_.size());
    }
    const size_t kept = std::min<size_t>(top.size(), 19);
    dropped = DigitCount() - static_cast<int64_t>(kept);
    uint64_t value = 0;
    for (size_t i = 0; i < kept; ++i) value = value * 10 + DigitValue(top[i]);
    return value;
  }
  // The value, or `limit` when it is larger.
  uint64_t Saturated(uint64_t limit) const {
    if (limbs_.size() > 3) return limit;
    uint64_t value = 0;
    for (size_t i = limbs_.size(); i-- > 0;) {
      if (value > (limit - limbs_[i]) / kBase) return limit;
      value = value * kBase + limbs_[i];
    }
    return std::min(value, limit);
  }

 private:
  static void AppendLimb(std::string& text, uint32_t limb, bool padded) {
    char digits[9];
    int count = 0;
    do {
      digits[count++] = static_cast<char>('0' + limb % 10);
      limb /= 10;
    } while (limb != 0 || (padded && count < 9));
    while (count > 0) text.push_back(digits[--count]);
  }
  void Trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }
  std::vector<uint32_t> limbs_;
};

// Signed, for exponents too long for 64 bits.
struct BigInteger {
  bool negative = false;  // never for zero
  BigNatural magnitude;

  static BigInteger From(bool negative, BigNatural magnitude) {
    BigInteger result;
    result.negative = negative && !magnitude.IsZero();
    result.magnitude = std::move(magnitude);
    return result;
  }
  static BigInteger From(int64_t value) {
    const uint64_t magnitude =
        value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    return From(value < 0, BigNatural(magnitude));
  }
  friend BigInteger operator+(const BigInteger& a, const BigInteger& b) {
    BigInteger result = a;
    if (a.negative == b.negative) {
      result.magnitude.Add(b.magnitude);
      return result;
    }
    if (Compare(a.magnitude, b.magnitude) >= 0) {
      result.magnitude.Subtract(b.magnitude);
      return From(a.negative, std::move(result.magnitude));
    }
    result.magnitude = b.magnitude;
    result.magnitude.Subtract(a.magnitude);
    return From(b.negative, std::move(result.magnitude));
  }
  friend BigInteger operator-(const BigInteger& a, const BigInteger& b) {
    return a + From(!b.negative, b.magnitude);
  }
  friend int Compare(const BigInteger& a, const BigInteger& b) {
    if (a.negative != b.negative) return a.negative ? -1 : 1;
    const int order = Compare(a.magnitude, b.magnitude);
    return a.negative ? -order : order;
  }
  // Clamped to within +-limit.
  int64_t Saturated(int64_t limit) const {
    const int64_t value = static_cast<int64_t>(magnitude.Saturated(static_cast<uint64_t>(limit)));
    return negative ? -value : value;
  }
};

// Where exponents are clamped: far beyond any distance a token's digits can bridge, and far
// from overflowing when a few are added.
constexpr int64_t kExponentClamp = int64_t{1} << 62;

// ---------------------------------------------------------------------------------------------
// Exact values and the sign of a sum.

// A value as C * 10^E, C from the significant digits as written (no leading or trailing zeros
// for a token's own value), E the place of C's last digit.
struct Exact {
  bool negative = false;
  BigNatural coefficient;  // zero when empty
  int64_t digits = 0;      // of the coefficient
  int64_t exponent = 0;

  bool IsZero() const { return coefficient.IsZero(); }
  // 10^(magnitude - 1) <= C * 10^E < 10^magnitude.
  int64_t Magnitude() const { return exponent + digits; }
};

// Insertion sort, for the few values of one pair.
template <typename T, typename Less>
void SortFew(T* values, size_t count, Less less) {
  for (size_t i = 1; i < count; ++i) {
    for (size_t j = i; j > 0 && less(values[j], values[j - 1]); --j)
      std::swap(values[j], values[j - 1]);
  }
}

struct Term {
  bool negative;
  const Exact* value;
};

// The sign of the sum of `count` (at most three) terms, each a nonzero ±C * 10^E; 0 for a zero
// sum. With the terms ordered by magnitude m (m0 >= m1 >= m2):
// - When m0 >= mj + 2 for every other term, each of those is below 10^(m0 - 2), their sum below
//   2 * 10^(m0 - 2) < 10^(m0 - 1) <= |term0|: term0's sign decides.
// - When the smallest term's magnitude is at most the least exponent e of the others, the others
//   are multiples of 10^e, so their sum is 0 or at least 10^e > |smallest|: their sign decides,
//   and the smallest's only when they cancel exactly.
// - Otherwise m1 >= m0 - 1 and the smallest term's top digit lies above the others' lowest, so
//   the digit ranges [E, m) of the terms overlap or touch: from the least exponent to the largest
//   magnitude is no more than all their digits together, and the terms are aligned and added
//   exactly. A huge gap between exponents is thus never written out.
int SignOfSum(Term* terms, size_t count) {
  if (count == 0) return 0;
  SortFew(terms, count,
          [](const Term& a, const Term& b) { return a.value->Magnitude() > b.value->Magnitude(); });
  const int first_sign = terms[0].negative ? -1 : 1;
  if (count == 1 || terms[0].value->Magnitude() >= terms[1].value->Magnitude() + 2) {
    return first_sign;
  }
  const Term& smallest = terms[count - 1];
  int64_t least_other = terms[0].value->exponent;
  for (size_t i = 1; i + 1 < count; ++i)
    least_other = std::min(least_other, terms[i].value->exponent);
  if (smallest.value->Magnitude() <= least_other) {
    const int rest = SignOfSum(terms, count - 1);
    return rest != 0 ? rest : (smallest.negative ? -1 : 1);
  }
  int64_t least = least_other;
  least = std::min(least, smallest.value->exponent);
  BigNatural positive;
  BigNatural negative;
  for (size_t i = 0; i < count; ++i) {
    const Exact& value = *terms[i].value;
    (terms[i].negative ? negative : positive)
        .Add(value.coefficient.TimesPowerOfTen(value.exponent - least));
  }
  return Compare(positive, negative);
}

// The sign of |x| - |y|.
int CompareMagnitudes(const Exact& x, const Exact& y) {
  if (x.IsZero() || y.IsZero()) return (x.IsZero() ? 0 : 1) - (y.IsZero() ? 0 : 1);
  Term terms[2] = {{false, &x}, {true, &y}};
  return SignOfSum(terms, 2);
}

// The sign of x - y.
int CompareSigned(const Exact& x, const Exact& y) {
  Term terms[2];
  size_t count = 0;
  if (!x.IsZero()) terms[count++] = {x.negative, &x};
  if (!y.IsZero()) terms[count++] = {!y.negative, &y};
  return SignOfSum(terms, count);
}

// The sign of allowed - |s - a|; `allowed` may be null, for nothing allowed.
int Margin(const Exact* allowed, const Exact& s, const Exact& a) {
  Term terms[3];
  size_t count = 0;
  if (allowed != nullptr && !allowed->IsZero()) terms[count++] = {allowed->negative, allowed};
  if (s.IsZero() || a.IsZero()) {
    const Exact& other = s.IsZero() ? a : s;
    if (!other.IsZero()) terms[count++] = {true, &other};
  } else if (s.negative != a.negative) {
    terms[count++] = {true, &s};
    terms[count++] = {true, &a};
  } else {
    const int order = CompareMagnitudes(s, a);
    if (order != 0) {
      terms[count++] = {order > 0, &s};
      terms[count++] = {order < 0, &a};
    }
  }
  return SignOfSum(terms, count);
}

// ---------------------------------------------------------------------------------------------
// Reading the tokens, and exponents of any length.

enum Slot : uint8_t { kOutput, kAnswer, kAbsolute, kRelative, kRelativeAllowed, kSlotCount };

// Exponents longer than 18 digits are read as big integers, then mapped to 64 bits: sorted, with
// every gap between neighbours larger than G (more than four times all the coefficients' digits
// together) shrunk to G. Every comparison SignOfSum and the texts make is between two exponents
// plus offsets smaller than G / 2, so the map keeps each outcome and each small distance; the true
// value is kept beside each mapped one for the texts and the closeness.
class ExponentMap {
 public:
  void Add(int64_t mapped, BigInteger value) { anchors_.emplace_back(mapped, std::move(value)); }
  bool IsIdentity() const { return anchors_.empty(); }

  BigInteger True(int64_t mapped) const {
    if (anchors_.empty()) return BigInteger::From(mapped);
    const Anchor* nearest = &anchors_[0];
    for (const Anchor& anchor : anchors_) {
      if (Distance(anchor.first, mapped) < Distance(nearest->first, mapped)) nearest = &anchor;
    }
    return nearest->second + BigInteger::From(mapped - nearest->first);
  }
  // The true value of mapped `a` - mapped `b`, clamped to within +-kExponentClamp.
  int64_t Difference(int64_t a, int64_t b) const {
    if (anchors_.empty()) return std::clamp(a - b, -kExponentClamp, kExponentClamp);
    return (True(a) - True(b)).Saturated(kExponentClamp);
  }
  int64_t Saturated(int64_t mapped) const {
    if (anchors_.empty()) return mapped;
    return True(mapped).Saturated(kExponentClamp);
  }

 private:
  using Anchor = std::pair<int64_t, BigInteger>;
  static uint64_t Distance(int64_t a, int64_t b) {
    return a < b ? static_cast<uint64_t>(b) - static_cast<uint64_t>(a)
                 : static_cast<uint64_t>(a) - static_cast<uint64_t>(b);
  }
  std::vector<Anchor> anchors_;
};

// The values one pair needs, read from their tokens: the output s, the answer a, each ε, and
// relative ε * |a|.
class ExactSet {
 public:
  void Read(Slot slot, const DecimalParts& parts) {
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
    if (first == total) return;  // zero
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
    offset_[slot] = static_cast<int64_t>(integer.size()) - 1 - static_cast<int64_t>(last);
    written_negative_[slot] = parts.exponent_negative;
    written_[slot] = StripLeadingZeros(parts.exponent);
  }

  // Relative ε * |a|, and every exponent.
  void Finish() {
    if (present_[kRelative] && present_[kAnswer]) {
      Exact& product = values_[kRelativeAllowed];
      present_[kRelativeAllowed] = true;
      product.negative = values_[kRelative].negative;
      product.coefficient = values_[kRelative].coefficient * values_[kAnswer].coefficient;
      product.digits = product.coefficient.DigitCount();
    }
    bool long_exponent = false;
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

  bool Present(Slot slot) const { return present_[slot]; }
  const Exact& Value(Slot slot) const { return values_[slot]; }
  const ExponentMap& Map() const { return map_; }

 private:
  void MapLongExponents() {
    BigInteger exponents[kSlotCount];
    for (int slot = 0; slot < kRelativeAllowed; ++slot) {
      exponents[slot] =
          BigInteger::From(written_negative_[slot], BigNatural::FromDigits(written_[slot], {})) +
          BigInteger::From(offset_[slot]);
    }
    exponents[kRelativeAllowed] = exponents[kRelative] + exponents[kAnswer];
    int64_t all_digits = 0;
    int order[kSlotCount];
    int count = 0;
    for (int slot = 0; slot < kSlotCount; ++slot) {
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
        mapped += (exponents[order[i]] - exponents[order[i - 1]]).Saturated(gap_limit);
      }
      values_[order[i]].exponent = mapped;
      map_.Add(mapped, exponents[order[i]]);
    }
  }

  Exact values_[kSlotCount];
  bool present_[kSlotCount] = {};
  int64_t offset_[kSlotCount] = {};
  bool written_negative_[kSlotCount] = {};
  std::string_view written_[kSlotCount];
  ExponentMap map_;
};

// Reads an ε (not a number of the grammar: nothing allowed).
void ReadTolerance(ExactSet& set, Slot slot, const std::string& epsilon) {
  DecimalParts parts;
  if (!ParseDecimal(epsilon, parts)) parts = DecimalParts{false, "0", {}, false, {}};
  set.Read(slot, parts);
}

// ---------------------------------------------------------------------------------------------
// Closeness: floor(1000 * log10(difference / allowed)) from the leading bits of each, in integers.

// round(2^32 * log2(1 + i / 256)), i = 0 to 256.
constexpr uint64_t kLog2Table[257] = {
    0,          24157255,   48220695,   72191046,   96069025,   119855343,  143550699,  167155786,
    190671291,  214097890,  237436253,  260687042,  283850912,  306928510,  329920477,  352827446,
    375650043,  398388887,  421044590,  443617759,  466108993,  488518883,  510848017,  533096975,
    555266330,  577356649,  599368495,  621302422,  643158981,  664938715,  686642163,  708269857,
    729822324,  751300086,  772703658,  794033552,  815290272,  836474320,  857586191,  878626374,
    899595355,  920493615,  941321628,  962079865,  982768792,  1003388871, 1023940559, 1044424306,
    1064840562, 1085189769, 1105472367, 1125688789, 1145839467, 1165924827, 1185945290, 1205901275,
    1225793196, 1245621463, 1265386481, 1285088654, 1304728379, 1324306051, 1343822060, 1363276795,
    1382670639, 1402003972, 1421277169, 1440490605, 1459644648, 1478739665, 1497776018, 1516754066,
    1535674166, 1554536671, 1573341930, 1592090289, 1610782092, 1629417679, 1647997388, 1666521551,
    1684990500, 1703404565, 1721764068, 1740069334, 1758320682, 1776518428, 1794662886, 1812754368,
    1830793181, 1848779632, 1866714024, 1884596657, 1902427829, 1920207835, 1937936969, 1955615520,
    1973243777, 1990822024, 2008350545, 2025829620, 2043259528, 2060640543, 2077972941, 2095256991,
    2112492963, 2129681124, 2146821738, 2163915068, 2180961373, 2197960912, 2214913940, 2231820712,
    2248681479, 2265496490, 2282265995, 2298990237, 2315669461, 2332303909, 2348893820, 2365439432,
    2381940981, 2398398701, 2414812824, 2431183582, 2447511201, 2463795910, 2480037932, 2496237492,
    2512394810, 2528510107, 2544583599, 2560615505, 2576606038, 2592555411, 2608463835, 2624331521,
    2640158677, 2655945509, 2671692221, 2687399018, 2703066101, 2718693670, 2734281925, 2749831063,
    2765341278, 2780812767, 2796245722, 2811640333, 2826996792, 2842315287, 2857596005, 2872839132,
    2888044853, 2903213350, 2918344806, 2933439400, 2948497313, 2963518722, 2978503803, 2993452732,
    3008365682, 3023242827, 3038084339, 3052890387, 3067661140, 3082396766, 3097097433, 3111763305,
    3126394546, 3140991321, 3155553791, 3170082117, 3184576458, 3199036973, 3213463820, 3227857155,
    3242217134, 3256543910, 3270837638, 3285098468, 3299326552, 3313522041, 3327685082, 3341815825,
    3355914416, 3369981001, 3384015725, 3398018732, 3411990165, 3425930167, 3439838878, 3453716438,
    3467562987, 3481378662, 3495163602, 3508917943, 3522641820, 3536335369, 3549998721, 3563632012,
    3577235372, 3590808933, 3604352825, 3617867177, 3631352118, 3644807776, 3658234277, 3671631748,
    3685000315, 3698340100, 3711651229, 3724933824, 3738188006, 3751413898, 3764611620, 3777781291,
    3790923031, 3804036958, 3817123189, 3830181840, 3843213029, 3856216870, 3869193478, 3882142967,
    3895065449, 3907961038, 3920829844, 3933671979, 3946487554, 3959276677, 3972039458, 3984776005,
    3997486426, 4010170828, 4022829316, 4035461997, 4048068976, 4060650357, 4073206244, 4085736740,
    4098241947, 4110721967, 4123176902, 4135606852, 4148011918, 4160392197, 4172747791, 4185078796,
    4197385310, 4209667431, 4221925255, 4234158878, 4246368396, 4258553902, 4270715492, 4282853259,
    4294967296,
};

// floor(x / 2^shift), for either sign.
// Without a branch: x + 2^63 shifted as unsigned, then 2^63's share taken off again.
REALCHECK_DECIMAL_INLINE int64_t FloorShift(int64_t x, int shift) {  // 0 < shift < 63
  const uint64_t biased = static_cast<uint64_t>(x) + (uint64_t{1} << 63);
  return static_cast<int64_t>(biased >> shift) - (int64_t{1} << (63 - shift));
}

// 2^32 * log2(x) for x = high * 2^64 + low >= 1, from its leading 33 bits: the table's two
// neighbouring points interpolated, within 2^-18 of the true value. Monotone in x.
REALCHECK_DECIMAL_INLINE int64_t Log2Fixed(uint64_t high, uint64_t low) {
  int bits;
  uint64_t top;  // the leading 64 bits, the first one set
  if (high != 0) {
    const int zeros = CountLeadingZeros(high);
    bits = 128 - zeros;
    top = zeros == 0 ? high : (high << zeros) | (low >> (64 - zeros));
  } else {
    const int zeros = CountLeadingZeros(low);
    bits = 64 - zeros;
    top = low << zeros;
  }
  const size_t index = static_cast<size_t>((top >> 55) & 0xFF);
  const uint64_t fraction = (top >> 31) & 0xFFFFFF;
  const uint64_t base = kLog2Table[index];
  const uint64_t step = kLog2Table[index + 1] - base;
  return (int64_t{bits} - 1) * (int64_t{1} << 32) +
         static_cast<int64_t>(base + ((step * fraction) >> 24));
}

// floor(1000 * log10(x / y)) + 1000 * exponent_difference, with x, y >= 1 given as 128-bit
// (high, low) pairs, clamped to +-kClosenessRange. The interpolation lies below the logarithm by
// less than 3e-6 and the cut to 16 bits loses less than 2^-16, so the ratio's thousandths come out
// within (-0.006, +0.001) of the truth; adding 0.0078 first makes an exact power of ten come out
// exact, and at worst lifts a value within 0.0078 below an integer to it.
// The ratio's part: floor(1000 * log10(x / y)), with x's and y's logarithms as Log2Fixed makes
// them; below 2^16 in size.
REALCHECK_DECIMAL_INLINE int64_t RatioThousandths(int64_t x_log, int64_t y_log) {
  constexpr int64_t kThousandthsPerBit = 315652829;  // 1000 * log10(2) * 2^20, rounded
  const int64_t bits = FloorShift(x_log - y_log, 16);
  constexpr int64_t kLift = int64_t{1} << 29;  // 2^36 / 128
  return FloorShift(bits * kThousandthsPerBit + kLift, 36);
}

REALCHECK_DECIMAL_INLINE int64_t ClosenessOfLogs(int64_t x_log, int64_t y_log,
                                                 int64_t exponent_difference) {
  constexpr int64_t kExponentReach = int64_t{1} << 50;
  if (exponent_difference > kExponentReach) return kClosenessRange;
  if (exponent_difference < -kExponentReach) return -kClosenessRange;
  const int64_t thousandths = 1000 * exponent_difference + RatioThousandths(x_log, y_log);
  return std::clamp(thousandths, -kClosenessRange, kClosenessRange);
}

REALCHECK_DECIMAL_INLINE int64_t ClosenessOf(uint64_t x_high, uint64_t x_low, uint64_t y_high,
                                             uint64_t y_low, int64_t exponent_difference) {
  return ClosenessOfLogs(Log2Fixed(x_high, x_low), Log2Fixed(y_high, y_low), exponent_difference);
}

// The closeness agreeing with the exact order of the difference and the allowed one: negative
// when below, 0 when equal, not negative when above. The logarithm's rounding could otherwise
// put a difference right at the limit a thousandth to either side.
REALCHECK_DECIMAL_INLINE int64_t Consistent(int64_t closeness, int order) {
  if (closeness == kIdentical || closeness == kBeyondLimit) return closeness;
  if (order == 0) return 0;
  return order < 0 ? std::min<int64_t>(closeness, -1) : std::max<int64_t>(closeness, 0);
}

// ---------------------------------------------------------------------------------------------
// Texts of exact values.

// A non-negative value as digits: `head`, then `fill_count` times `fill`, then `tail`, neither the
// first nor the last a zero; 10^(magnitude - 1) <= value < 10^magnitude, the magnitude mapped
// like the exponents. A difference across a huge gap of exponents is a short head and tail around
// a fill that is only counted.
struct Runs {
  std::string head;
  int64_t fill_count = 0;  // the true count, clamped to kExponentClamp
  char fill = '0';
  std::string tail;
  int64_t magnitude = 0;

  bool IsZero() const { return head.empty() && fill_count == 0 && tail.empty(); }
  int64_t Count() const {
    return std::min(kExponentClamp, fill_count + static_cast<int64_t>(head.size() + tail.size()));
  }
  char Digit(int64_t i) const {
    const auto head_size = static_cast<int64_t>(head.size());
    if (i < head_size) return head[static_cast<size_t>(i)];
    if (i - head_size < fill_count) return fill;
    return tail[static_cast<size_t>(i - head_size - fill_count)];
  }
  // The leading digits, at most 19, and how many they are.
  uint64_t Leading(int64_t& kept) const {
    kept = std::min<int64_t>(19, Count());
    uint64_t value = 0;
    for (int64_t i = 0; i < kept; ++i) value = value * 10 + DigitValue(Digit(i));
    return value;
  }
};

void StripTrailingZeros(std::string& digits) {
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
}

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

// Plain positional notation for 10^-6 <= value < 10^21 when it fits whole; otherwise
// d.ddd...e±N, its digits cut (and marked) to fit.
std::string FormatRuns(const Runs& runs, const ExponentMap& map, size_t max_bytes) {
  if (runs.IsZero()) return CutText("0", max_bytes);
  const int64_t count = runs.Count();
  const int64_t magnitude = map.Saturated(runs.magnitude);
  const auto budget = static_cast<int64_t>(std::min<uint64_t>(max_bytes, uint64_t{1} << 40));
  std::string text;
  if (magnitude >= -5 && magnitude <= 21) {
    const int64_t length = magnitude <= 0      ? 2 - magnitude + count
                           : magnitude < count ? count + 1
                                               : magnitude;
    if (length <= budget) {
      if (magnitude <= 0) text.append("0.").append(static_cast<size_t>(-magnitude), '0');
      for (int64_t i = 0; i < count; ++i) {
        if (i == magnitude && magnitude > 0) text += '.';
        text += runs.Digit(i);
      }
      if (magnitude > count) text.append(static_cast<size_t>(magnitude - count), '0');
      return text;
    }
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

// ---------------------------------------------------------------------------------------------
// The exact path.

int64_t ExactCloseness(const ExponentMap& map, const Runs& difference, const Exact* allowed) {
  if (difference.IsZero()) return kIdentical;
  if (allowed == nullptr || allowed->IsZero() || allowed->negative) return kBeyondLimit;
  int64_t kept = 0;
  const uint64_t d = difference.Leading(kept);
  int64_t dropped = 0;
  const uint64_t t = allowed->coefficient.Leading(dropped);
  return ClosenessOf(0, d, 0, t,
                     map.Difference(difference.magnitude - kept, allowed->exponent + dropped));
}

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

// ---------------------------------------------------------------------------------------------
// The fast path: up to 38 significant digits, exponents of up to four digits, in 128 bits; the
// parts keep those of up to 19 digits ready.

// value * 10^n + the n digits.
uint64_t Accumulate(std::string_view digits, uint64_t value) {
  for (char c : digits) value = value * 10 + DigitValue(c);
  return value;
}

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

#if defined(__SIZEOF_INT128__)
__extension__ typedef unsigned __int128 WideUint;

struct PowerTables {
  WideUint power[39];  // 10^k
  WideUint limit[39];  // the largest x whose x * 10^k fits
  constexpr PowerTables() : power(), limit() {
    WideUint p = 1;
    for (int k = 0; k < 39; ++k) {
      power[k] = p;
      limit[k] = ~WideUint{0} / p;
      if (k < 38) p *= 10;
    }
  }
};
constexpr PowerTables kPowers;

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
  if (shift > 38 || x > kPowers.limit[shift]) return sign;
  const WideUint scaled = x * kPowers.power[shift];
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
    if (s_shift > 38 || a_shift > 38 || s.coefficient > kPowers.limit[s_shift] ||
        a.coefficient > kPowers.limit[a_shift]) {
      return false;
    }
    const WideUint x = s.coefficient * kPowers.power[s_shift];
    const WideUint y = a.coefficient * kPowers.power[a_shift];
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

bool DecideFast(const DecimalParts& output, const DecimalParts& answer,
                const PreparedTolerance& tolerance, DecimalDecision& decision) {
  FastNumber s;
  FastNumber a;
  if (!ReadFast(output, s) || !ReadFast(answer, a)) return false;
  return DecideFastNumbers(s, a, tolerance, decision);
}

bool DecideShort(const ShortDecimal& output, const ShortDecimal& answer,
                 const PreparedTolerance& tolerance, DecimalDecision& decision) {
  const FastNumber s{output.negative, output.coefficient, output.exponent};
  const FastNumber a{answer.negative, answer.coefficient, answer.exponent};
  return DecideFastNumbers(s, a, tolerance, decision);
}
#else
bool DecideFast(const DecimalParts&, const DecimalParts&, const PreparedTolerance&,
                DecimalDecision&) {
  return false;
}

bool DecideShort(const ShortDecimal&, const ShortDecimal&, const PreparedTolerance&,
                 DecimalDecision&) {
  return false;
}
#endif

// The texts' values: one pair's, read exactly.
ExactSet ReadPair(const DecimalParts& output, const DecimalParts& answer) {
  ExactSet set;
  set.Read(kOutput, output);
  set.Read(kAnswer, answer);
  set.Finish();
  return set;
}

}  // namespace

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

bool ParseShortDecimal(std::string_view token, ShortDecimal& number) {
  if (token.size() < 8 || token.size() > 17) return ParseShortSlowly(token, number);
  const char* const begin = token.data();
  const char first = *begin;
  // Without a branch: the sign is as often one as the other.
  const bool negative = first == '-';
  number.negative = negative;
  const unsigned sign = static_cast<unsigned>(negative) | static_cast<unsigned>(first == '+');
  const auto n = static_cast<unsigned>(token.size()) - sign;  // 7 to 17
  if (n > 16) return ParseShortSlowly(token, number);
  // The n bytes after the sign as digit values (each byte xor '0'), right-aligned in 16 places
  // behind zeros: the first eight places in `head`, the last eight in `tail`. No byte outside
  // the token is read.
  constexpr uint64_t kZeros = 0x3030303030303030;
  uint64_t tail = LoadEight(begin + token.size() - 8) ^ kZeros;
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
  const auto output_scale = static_cast<uint64_t>(kPowers.power[output_shift]);
  const auto answer_scale = static_cast<uint64_t>(kPowers.power[answer_shift]);

  // The absolute limit: difference * 10^exponent against ε * 10^e. A difference below 10^19
  // meets 10^19 * c or c * 10^19 as it would any larger power, so the shift is cut there.
  constexpr int64_t kCut = 19;
  if (absolute) {
    const int64_t shift = exponent - tolerance_.absolute.exponent;
    const WideUint bound = WideUint{tolerance_.absolute.coefficient} *
                           kPowers.power[std::clamp<int64_t>(-shift, 0, kCut)];
    plan.absolute_scale = static_cast<uint64_t>(kPowers.power[std::clamp<int64_t>(shift, 0, kCut)]);
    plan.absolute_bound_high = static_cast<uint64_t>(bound >> 64);
    plan.absolute_bound_low = static_cast<uint64_t>(bound);
    plan.absolute_thousandths = 1000 * shift;
    if (!absolute_zero_) plan.absolute_log = Log2Fixed(0, tolerance_.absolute.coefficient);
  }
  // The relative one: difference * 10^exponent against ε * ca * 10^(e + ea), exactly.
  if (relative) {
    const int64_t shift = exponent - tolerance_.relative.exponent - int64_t{answer_exponent};
    if (shift > kCut ||
        (shift < 0 &&
         (-shift > kCut || (WideUint{relative_coefficient_} * kPowers.power[-shift]) >> 64 != 0))) {
      return;
    }
    plan.relative_scale = static_cast<uint64_t>(kPowers.power[std::max<int64_t>(shift, 0)]);
    plan.relative_factor = static_cast<uint64_t>(WideUint{relative_coefficient_} *
                                                 kPowers.power[std::max<int64_t>(-shift, 0)]);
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
      } else if (gap > 38 || epsilon > kPowers.limit[gap]) {
        plan.relative_from = kNever;  // N beyond 2^128, above any ε_r * ca here
      } else {
        const WideUint quotient = epsilon * kPowers.power[gap] / relative_coefficient_;
        plan.relative_from =
            quotient >= kScaledLimit ? kNever : static_cast<uint64_t>(quotient) + 1;
      }
    } else if (-gap > 38 || relative_coefficient_ > kPowers.limit[-gap]) {
      plan.relative_from = 1;  // M beyond 2^128, above any ε_a
    } else {
      const WideUint quotient = epsilon / (relative_coefficient_ * kPowers.power[-gap]);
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
  return DecideExactly(output, answer, tolerance.tolerance);
}

DecimalDecision CompareDecimals(const DecimalParts& output, const DecimalParts& answer,
                                const DecimalTolerance& tolerance) {
  return CompareDecimals(output, answer, PrepareTolerance(tolerance));
}

std::string DifferenceText(const DecimalParts& output, const DecimalParts& answer,
                           size_t max_bytes) {
  const ExactSet set = ReadPair(output, answer);
  return FormatRuns(DifferenceRuns(set.Value(kOutput), set.Value(kAnswer), set.Map()), set.Map(),
                    max_bytes);
}

std::string AllowedText(const DecimalParts& answer, const DecimalTolerance& tolerance,
                        ToleranceKind kind, size_t max_bytes) {
  ExactSet set;
  set.Read(kAnswer, answer);
  const bool absolute = kind == ToleranceKind::kAbsolute;
  if (absolute ? tolerance.has_absolute : tolerance.has_relative) {
    ReadTolerance(set, absolute ? kAbsolute : kRelative,
                  absolute ? tolerance.absolute : tolerance.relative);
  }
  set.Finish();
  const Slot slot = absolute ? kAbsolute : kRelativeAllowed;
  if (!set.Present(slot)) return CutText("0", max_bytes);
  const Exact& value = set.Value(slot);
  const std::string sign = value.negative && !value.IsZero() ? "-" : "";
  return CutText(sign + FormatRuns(RunsOf(value), set.Map(), max_bytes - sign.size()), max_bytes);
}

}  // namespace realcheck
