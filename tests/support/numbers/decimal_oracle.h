// The tests' own exact reference for numbers compared on their decimal values, written apart from
// the library's: each number is ±M * 10^E with M a BigUint, and every sum or comparison is made on
// integers after scaling both sides to the lesser exponent. Slow and obvious; exponents must stay
// moderate (a few thousand), as every digit down to the least exponent is materialised. Exponents
// of any length are read apart (OracleCompareHuge, at the end), their gaps shrunk first.
#ifndef REALCHECK_TESTS_SUPPORT_NUMBERS_DECIMAL_ORACLE_H_
#define REALCHECK_TESTS_SUPPORT_NUMBERS_DECIMAL_ORACLE_H_

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/numbers/big_uint.h"

namespace realcheck::support {

struct OracleNumber {
  bool negative = false;  // may be set for a zero, as "-0" is written
  BigUint magnitude;
  int64_t exponent = 0;

  bool IsZero() const { return magnitude.IsZero(); }
};

inline const BigUint& PowerOfTen(int64_t n) {
  static std::map<int64_t, BigUint> cache;
  auto found = cache.find(n);
  if (found != cache.end()) return found->second;
  BigUint power(1);
  BigUint square(10);
  for (int64_t rest = n; rest > 0; rest >>= 1) {
    if ((rest & 1) != 0) power = power * square;
    if (rest > 1) square = square * square;
  }
  return cache.emplace(n, power).first->second;
}

// The decimal digits of `value`, "0" for zero.
inline std::string DecimalDigits(const BigUint& value) {
  if (value.IsZero()) return "0";
  std::string reversed;
  BigUint rest = value;
  while (!rest.IsZero()) {
    uint32_t chunk = rest.DivideInPlace(1000000000);
    for (int i = 0; i < 9; ++i) {
      reversed += static_cast<char>('0' + chunk % 10);
      chunk /= 10;
    }
  }
  while (reversed.size() > 1 && reversed.back() == '0') reversed.pop_back();
  return std::string(reversed.rbegin(), reversed.rend());
}

inline BigUint FromDecimalDigits(std::string_view digits) {
  BigUint value;
  size_t i = digits.size() % 9;
  if (i == 0) i = 9;
  for (size_t start = 0; start < digits.size(); start = i, i += 9) {
    uint64_t chunk = 0;
    uint64_t scale = 1;
    for (size_t j = start; j < i; ++j) {
      chunk = chunk * 10 + static_cast<uint64_t>(digits[j] - '0');
      scale *= 10;
    }
    value = value * BigUint(scale) + BigUint(chunk);
  }
  return value;
}

// A token the tests know to be a number of the grammar, in its parts: the sign, the digits
// without the point, how many of them follow it, and the exponent's sign and digits.
struct OracleTokenParts {
  bool negative = false;
  std::string digits;
  int64_t fraction_digits = 0;
  bool exponent_negative = false;
  std::string_view exponent_digits;
};

inline OracleTokenParts SplitOracleToken(std::string_view token) {
  OracleTokenParts parts;
  size_t i = 0;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) parts.negative = token[i++] == '-';
  bool in_fraction = false;
  for (; i < token.size() && token[i] != 'e' && token[i] != 'E'; ++i) {
    if (token[i] == '.') {
      in_fraction = true;
      continue;
    }
    parts.digits += token[i];
    if (in_fraction) ++parts.fraction_digits;
  }
  if (i < token.size()) {
    ++i;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) {
      parts.exponent_negative = token[i++] == '-';
    }
    parts.exponent_digits = token.substr(i);
  }
  return parts;
}

// Reads a token the tests know to be a number of the grammar; false for an exponent beyond
// 18 digits, which the oracle does not handle.
inline bool ReadOracleNumber(std::string_view token, OracleNumber& number) {
  const OracleTokenParts parts = SplitOracleToken(token);
  number = OracleNumber();
  number.negative = parts.negative;
  std::string_view exponent = parts.exponent_digits;
  while (!exponent.empty() && exponent[0] == '0') exponent.remove_prefix(1);
  if (exponent.size() > 18) return false;
  int64_t written = 0;
  for (char c : exponent) written = written * 10 + (c - '0');
  if (parts.exponent_negative) written = -written;
  number.magnitude = FromDecimalDigits(parts.digits);
  number.exponent = written - parts.fraction_digits;
  return true;
}

// -1, 0 or 1 for a < b, a == b, a > b (a zero's sign does not count).
inline int CompareOracle(const OracleNumber& a, const OracleNumber& b) {
  const int sign_a = a.IsZero() ? 0 : a.negative ? -1 : 1;
  const int sign_b = b.IsZero() ? 0 : b.negative ? -1 : 1;
  if (sign_a != sign_b || sign_a == 0) return sign_a < sign_b ? -1 : sign_a > sign_b ? 1 : 0;
  const int64_t least = std::min(a.exponent, b.exponent);
  const int order = Compare(a.magnitude * PowerOfTen(a.exponent - least),
                            b.magnitude * PowerOfTen(b.exponent - least));
  return sign_a > 0 ? order : -order;
}

inline OracleNumber Negated(OracleNumber x) {
  x.negative = !x.negative;
  return x;
}
inline OracleNumber Abs(OracleNumber x) {
  x.negative = false;
  return x;
}

inline OracleNumber Sum(const OracleNumber& a, const OracleNumber& b) {
  const int64_t least = std::min(a.exponent, b.exponent);
  const BigUint x = a.magnitude * PowerOfTen(a.exponent - least);
  const BigUint y = b.magnitude * PowerOfTen(b.exponent - least);
  OracleNumber sum;
  sum.exponent = least;
  if (a.negative == b.negative) {
    sum.magnitude = x + y;
    sum.negative = a.negative;
  } else if (Compare(x, y) >= 0) {
    sum.magnitude = x - y;
    sum.negative = a.negative;
  } else {
    sum.magnitude = y - x;
    sum.negative = b.negative;
  }
  return sum;
}

inline OracleNumber Product(const OracleNumber& a, const OracleNumber& b) {
  OracleNumber product;
  product.negative = a.negative != b.negative;
  product.magnitude = a.magnitude * b.magnitude;
  product.exponent = a.exponent + b.exponent;
  return product;
}

// 10^exponent.
inline OracleNumber Unit(int64_t exponent) {
  OracleNumber unit;
  unit.magnitude = BigUint(1);
  unit.exponent = exponent;
  return unit;
}

// The number as a token of the grammar: digits, then "e" and the exponent.
inline std::string OracleToken(const OracleNumber& x) {
  return (x.negative && !x.IsZero() ? "-" : "") + DecimalDigits(x.magnitude) + "e" +
         std::to_string(x.exponent);
}

struct OracleDecision {
  bool accepted = false;
  bool absolute_applied = true;  // the tolerance that allows the larger difference
  OracleNumber difference;       // |s - a|
  OracleNumber allowed;          // by the applied tolerance
};

// |s - a| <= ε for the absolute tolerance, |s - a| <= ε * |a| for the relative one; with both,
// the larger allowance applies (the absolute one on a tie).
inline OracleDecision OracleCompare(const OracleNumber& s, const OracleNumber& a,
                                    const OracleNumber* absolute, const OracleNumber* relative) {
  OracleDecision decision;
  decision.difference = Abs(Sum(s, Negated(a)));
  OracleNumber relative_allowed;
  if (relative != nullptr) relative_allowed = Product(*relative, Abs(a));
  if (absolute != nullptr &&
      (relative == nullptr || CompareOracle(*absolute, relative_allowed) >= 0)) {
    decision.allowed = *absolute;
  } else if (relative != nullptr) {
    decision.absolute_applied = false;
    decision.allowed = relative_allowed;
  }
  decision.accepted = CompareOracle(decision.difference, decision.allowed) <= 0;
  return decision;
}

// ---------------------------------------------------------------------------------------------
// Exponents of any length.

// A signed integer of any size, for exponents.
struct BigInt {
  bool negative = false;  // never for zero
  BigUint magnitude;
};

inline BigInt MakeBigInt(bool negative, BigUint magnitude) {
  BigInt value;
  value.negative = negative && !magnitude.IsZero();
  value.magnitude = std::move(magnitude);
  return value;
}

inline BigInt BigIntOf(int64_t value) {
  const uint64_t magnitude =
      value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  return MakeBigInt(value < 0, BigUint(magnitude));
}

inline int Compare(const BigInt& a, const BigInt& b) {
  if (a.negative != b.negative) return a.negative ? -1 : 1;
  const int order = Compare(a.magnitude, b.magnitude);
  return a.negative ? -order : order;
}

inline BigInt operator+(const BigInt& a, const BigInt& b) {
  if (a.negative == b.negative) return MakeBigInt(a.negative, a.magnitude + b.magnitude);
  if (Compare(a.magnitude, b.magnitude) >= 0) {
    return MakeBigInt(a.negative, a.magnitude - b.magnitude);
  }
  return MakeBigInt(b.negative, b.magnitude - a.magnitude);
}

inline BigInt operator-(const BigInt& a, const BigInt& b) {
  return a + MakeBigInt(!b.negative, b.magnitude);
}

inline std::string BigIntText(const BigInt& value) {
  return (value.negative ? "-" : "") + DecimalDigits(value.magnitude);
}

// For a value known to fit 63 bits.
inline int64_t SmallValue(const BigInt& value) {
  const auto magnitude = static_cast<int64_t>(value.magnitude.Low64());
  return value.negative ? -magnitude : magnitude;
}

// ±M * 10^E with an exponent of any length.
struct HugeNumber {
  bool negative = false;
  BigUint magnitude;
  BigInt exponent;
  int64_t digits = 0;  // of M as written, leading zeros and all

  bool IsZero() const { return magnitude.IsZero(); }
};

// Reads a token the tests know to be a number of the grammar.
inline HugeNumber ReadHugeNumber(std::string_view token) {
  const OracleTokenParts parts = SplitOracleToken(token);
  HugeNumber number;
  number.negative = parts.negative;
  BigInt written;
  if (!parts.exponent_digits.empty()) {
    written = MakeBigInt(parts.exponent_negative, FromDecimalDigits(parts.exponent_digits));
  }
  number.magnitude = FromDecimalDigits(parts.digits);
  number.digits = static_cast<int64_t>(parts.digits.size());
  number.exponent = written - BigIntOf(parts.fraction_digits);
  return number;
}

// The values of one comparison moved to small exponents: sorted by exponent, each gap between
// neighbouring exponents wider than `gap` shrunk to `gap`. With `gap` beyond any value's digit
// count plus one, the sign of every sum of these values (each taken once, with either sign) stays:
// the values below a shrunk gap at 10^E sum to less than 10^E in size, those above to 0 or at least
// 10^E, before the shrinking as after it. A place in the shrunk frame maps back by the block of
// unshrunk gaps it lies in: that of the nearest exponent at or below it.
class HugeFrame {
 public:
  HugeFrame(std::vector<const HugeNumber*> values, int64_t gap) {
    std::vector<BigInt> exponents;
    for (const HugeNumber* value : values) {
      if (!value->IsZero()) exponents.push_back(value->exponent);
    }
    std::sort(exponents.begin(), exponents.end(),
              [](const BigInt& a, const BigInt& b) { return Compare(a, b) < 0; });
    int64_t place = 0;
    for (size_t i = 0; i < exponents.size(); ++i) {
      if (i > 0) {
        const BigInt step = exponents[i] - exponents[i - 1];
        place += Compare(step, BigIntOf(gap)) > 0 ? gap : SmallValue(step);
      }
      anchors_.push_back({place, exponents[i]});
    }
  }

  // `value`, one of the frame's, in the frame.
  OracleNumber Small(const HugeNumber& value) const {
    OracleNumber number;
    number.negative = value.negative;
    number.magnitude = value.magnitude;
    for (const Anchor& anchor : anchors_) {
      if (!value.IsZero() && Compare(anchor.exponent, value.exponent) == 0) {
        number.exponent = anchor.place;
      }
    }
    return number;
  }

  BigInt True(int64_t place) const {
    const Anchor* block = anchors_.empty() ? nullptr : &anchors_[0];
    for (const Anchor& anchor : anchors_) {
      if (anchor.place <= place) block = &anchor;
    }
    if (block == nullptr) return BigIntOf(place);
    return block->exponent + BigIntOf(place - block->place);
  }

 private:
  struct Anchor {
    int64_t place;
    BigInt exponent;
  };
  std::vector<Anchor> anchors_;
};

// A value as the texts must show it: its leading digits and where they stand.
struct OracleFigure {
  bool zero = true;
  std::string digits;  // the significant digits, the runs across shrunk gaps shortened
  BigInt magnitude;    // 10^(magnitude - 1) <= value < 10^magnitude
  BigInt count;        // of the significant digits, truly
};

inline OracleFigure FigureOf(const OracleNumber& value, const HugeFrame& frame) {
  OracleFigure figure;
  if (value.IsZero()) return figure;
  figure.zero = false;
  std::string digits = DecimalDigits(value.magnitude);
  const auto top = value.exponent + static_cast<int64_t>(digits.size());
  int64_t bottom = value.exponent;
  while (digits.back() == '0') {
    digits.pop_back();
    ++bottom;
  }
  figure.digits = digits;
  figure.magnitude = frame.True(top);
  figure.count = figure.magnitude - frame.True(bottom);
  return figure;
}

struct HugeDecision {
  bool accepted = false;
  bool absolute_applied = true;
  OracleFigure difference;  // |s - a|
  OracleFigure allowed;     // by the applied tolerance
};

// OracleCompare for tokens with exponents of any length (an empty ε is not set); `room` is the
// most digits a text may show, which the shrunk gaps keep exact.
inline HugeDecision OracleCompareHuge(std::string_view output, std::string_view answer,
                                      std::string_view absolute, std::string_view relative,
                                      int64_t room = 1000) {
  const HugeNumber s = ReadHugeNumber(output);
  const HugeNumber a = ReadHugeNumber(answer);
  const HugeNumber absolute_value = absolute.empty() ? HugeNumber() : ReadHugeNumber(absolute);
  HugeNumber relative_allowed;  // relative ε * |a|
  if (!relative.empty()) {
    const HugeNumber epsilon = ReadHugeNumber(relative);
    relative_allowed.negative = epsilon.negative;
    relative_allowed.magnitude = epsilon.magnitude * a.magnitude;
    relative_allowed.digits = epsilon.digits + a.digits;
    relative_allowed.exponent = epsilon.exponent + a.exponent;
  }
  const int64_t gap =
      2 * (s.digits + a.digits + absolute_value.digits + relative_allowed.digits + room + 1);
  const HugeFrame frame({&s, &a, &absolute_value, &relative_allowed}, gap);
  const OracleNumber small_s = frame.Small(s);
  const OracleNumber small_a = frame.Small(a);
  const OracleNumber small_absolute = frame.Small(absolute_value);
  const OracleNumber small_relative = frame.Small(relative_allowed);
  HugeDecision decision;
  const OracleNumber difference = Abs(Sum(small_s, Negated(small_a)));
  OracleNumber allowed = small_absolute;
  if (!relative.empty() &&
      (absolute.empty() || CompareOracle(small_absolute, small_relative) < 0)) {
    decision.absolute_applied = false;
    allowed = small_relative;
  }
  decision.accepted = CompareOracle(difference, allowed) <= 0;
  decision.difference = FigureOf(difference, frame);
  decision.allowed = FigureOf(Abs(allowed), frame);
  return decision;
}

}  // namespace realcheck::support

#endif  // REALCHECK_TESTS_SUPPORT_NUMBERS_DECIMAL_ORACLE_H_
