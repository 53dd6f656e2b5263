// The tests' own exact reference for numbers compared on their decimal values, written apart from
// the library's: each number is ±M * 10^E with M a BigUint, and every sum or comparison is made on
// integers after scaling both sides to the lesser exponent. Slow and obvious; exponents must stay
// moderate (a few thousand), as every digit down to the least exponent is materialised.
#ifndef REALCHECK_TESTS_SUPPORT_NUMBERS_DECIMAL_ORACLE_H_
#define REALCHECK_TESTS_SUPPORT_NUMBERS_DECIMAL_ORACLE_H_

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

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

// Reads a token the tests know to be a number of the grammar; false for an exponent beyond
// 18 digits, which the oracle does not handle.
inline bool ReadOracleNumber(std::string_view token, OracleNumber& number) {
  number = OracleNumber();
  size_t i = 0;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) number.negative = token[i++] == '-';
  std::string digits;
  int64_t fraction_digits = 0;
  bool in_fraction = false;
  for (; i < token.size() && token[i] != 'e' && token[i] != 'E'; ++i) {
    if (token[i] == '.') {
      in_fraction = true;
      continue;
    }
    digits += token[i];
    if (in_fraction) ++fraction_digits;
  }
  int64_t written = 0;
  if (i < token.size()) {
    ++i;
    bool negative = false;
    if (token[i] == '+' || token[i] == '-') negative = token[i++] == '-';
    while (i < token.size() && token[i] == '0') ++i;
    if (token.size() - i > 18) return false;
    for (; i < token.size(); ++i) written = written * 10 + (token[i] - '0');
    if (negative) written = -written;
  }
  number.magnitude = FromDecimalDigits(digits);
  number.exponent = written - fraction_digits;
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

}  // namespace realcheck::support

#endif  // REALCHECK_TESTS_SUPPORT_NUMBERS_DECIMAL_ORACLE_H_
