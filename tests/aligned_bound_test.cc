// The bound from the aligned texts held against the exact comparison and the tests' own oracle:
// every pair it proves is accepted, with a closeness no higher than its bound (the three digits'
// and the coarse one's), over pairs made around every tolerance's edge, around the point, of
// different lengths and signs, with leading and trailing zeros and exponents. Then the engine:
// whole files judged with it and without it give the same bytes, messages and pictures.
#include "library/numbers/aligned_bound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "library/compare/compare.h"
#include "library/numbers/decimal.h"
#include "tests/support/memory_source.h"
#include "tests/support/numbers/decimal_oracle.h"
#include "tests/support/random.h"

namespace realcheck {
namespace {

using support::BigUint;
using support::OracleNumber;
using support::Random;

// A token copied where the bound may read past its end, as the reader's chunk lets it, with
// bytes there that would pass for the number's.
class Roomy {
 public:
  explicit Roomy(std::string_view token) : bytes_(token) {
    for (int i = 0; i < 8; ++i) bytes_ += "7.e-E+09";
  }
  std::string_view view() const { return std::string_view(bytes_.data(), bytes_.size() - 64); }

 private:
  std::string bytes_;
};

// The value written out with `fraction` digits after the point (at least what it needs), and
// the point left out for a whole number when `point` is false.
std::string Positional(const OracleNumber& x, int64_t fraction, bool point = true) {
  fraction = std::max(fraction, -x.exponent);
  std::string digits =
      support::DecimalDigits(x.magnitude * support::PowerOfTen(x.exponent + fraction));
  if (digits.size() <= static_cast<size_t>(fraction)) {
    digits.insert(0, static_cast<size_t>(fraction) + 1 - digits.size(), '0');
  }
  std::string text = digits.substr(0, digits.size() - static_cast<size_t>(fraction));
  if (fraction > 0 || point)
    text += "." + digits.substr(digits.size() - static_cast<size_t>(fraction));
  return (x.negative && !x.IsZero() ? "-" : "") + text;
}

OracleNumber Read(std::string_view token) {
  OracleNumber number;
  EXPECT_TRUE(support::ReadOracleNumber(token, number)) << token;
  return number;
}

std::string ExponentText(Random& random, int64_t value);

std::string RandomDigits(Random& random, int count) {
  std::string digits;
  for (int i = 0; i < count; ++i) digits += static_cast<char>('0' + random.Below(10));
  return digits;
}

// An answer of the plain shape, of every length the bound reads and some beyond.
std::string MakeAnswer(Random& random) {
  static const char* const kSigns[] = {"", "", "", "-", "-", "+"};
  std::string text = kSigns[random.Below(6)];
  const int whole = random.Int(0, 9);
  std::string integer = RandomDigits(random, whole);
  if (random.OneIn(6)) integer.insert(0, static_cast<size_t>(random.Int(1, 3)), '0');
  if (!integer.empty() && integer[0] == '0' && random.OneIn(2)) integer[0] = '1';
  const bool point = !random.OneIn(7) || integer.empty();
  // Now and then past the 16 and the 32 bytes the bound reads.
  const int digits = random.OneIn(4) ? random.Int(0, 28) : random.Int(0, 11);
  std::string fraction = point ? RandomDigits(random, digits) : "";
  if (point && random.OneIn(5)) fraction.append(static_cast<size_t>(random.Int(1, 4)), '0');
  if (integer.empty() && fraction.empty()) fraction = "5";
  text += integer;
  if (point) text += "." + fraction;
  if (random.OneIn(4)) {
    text += ExponentText(random, random.Int(-20, 20));
  } else if (random.OneIn(30)) {
    // Longer than the bound reads (and small: the oracle writes every digit out).
    text += "e-00000" + RandomDigits(random, 2);
  }
  return text;
}

// The exponent's texts of one value: 'e' or 'E', a sign or none, leading zeros or none.
std::string ExponentText(Random& random, int64_t value) {
  std::string text = random.OneIn(2) ? "e" : "E";
  if (value < 0) {
    text += "-";
  } else if (random.OneIn(2)) {
    text += "+";
  }
  if (random.OneIn(3)) text += std::string(static_cast<size_t>(random.Int(1, 3)), '0');
  return text + std::to_string(value < 0 ? -value : value);
}

struct ToleranceRow {
  const char* name;
  const char* absolute;  // nullptr: not set
  const char* relative;
  // Whether pairs of different values are proven: not where nothing or next to nothing is
  // allowed, nor for an ε of more digits than the bound reads.
  bool proves_differences;
};

const ToleranceRow kTolerances[] = {
    {"Both1e6", "1e-6", "1e-6", true},
    {"Absolute1e6", "1e-6", nullptr, true},
    {"Relative1e6", nullptr, "1e-6", true},
    {"Both1e9", "0.000000001", "1E-9", true},
    {"AbsoluteHalf", "0.5", nullptr, true},
    {"RelativeOddDigits", nullptr, "0.000123456", true},
    {"BothOddDigits", "0.00002718", "3.14159e-5", true},
    {"AbsoluteOne", "1", nullptr, true},
    {"AbsoluteLarge", "250000", nullptr, true},
    {"RelativeLarge", nullptr, "12", true},
    {"AbsoluteZeroRelative1e6", "0", "1e-6", true},
    {"AbsoluteNegativeZero", "-0.0", nullptr, false},
    {"Relative1e6AbsoluteZero", "0.000", "1e-6", true},
    {"AbsoluteTiny", "1e-300", nullptr, false},
    {"AbsoluteLongDigits", "0.0000010000000000000000000000001", nullptr, false},
    {"RelativeLongDigits", nullptr, "0.00000099999999999999999999999999", false},
    {"BothNearOne", "0.999999999", "9.9e-7", true},
};

DecimalTolerance ToleranceOf(const ToleranceRow& row) {
  DecimalTolerance tolerance;
  tolerance.has_absolute = row.absolute != nullptr;
  tolerance.has_relative = row.relative != nullptr;
  if (tolerance.has_absolute) tolerance.absolute = row.absolute;
  if (tolerance.has_relative) tolerance.relative = row.relative;
  return tolerance;
}

// Outputs for an answer: the same text and value in other texts, digits changed at every place,
// more and fewer digits, the other sign, exponents, and values just within and beyond each
// tolerance's limit.
std::vector<std::string> MakeOutputs(Random& random, const std::string& answer,
                                     const DecimalTolerance& tolerance) {
  std::vector<std::string> outputs = {answer};
  // The values are made on the mantissa, and written with the answer's exponent, or another
  // text of its value.
  const size_t e = answer.find_first_of("eE");
  const std::string mantissa = answer.substr(0, e);
  const std::string suffix = e == std::string::npos ? "" : answer.substr(e);
  OracleNumber scale = support::Unit(0);
  if (!suffix.empty()) scale = Read("1" + suffix);
  const auto written = [&](const OracleNumber& value, int64_t fraction_digits) {
    OracleNumber in_mantissa = value;
    in_mantissa.exponent -= scale.exponent;
    const std::string text = Positional(in_mantissa, fraction_digits);
    if (suffix.empty() || random.OneIn(2)) return text + suffix;
    return text + ExponentText(random, scale.exponent);
  };
  const OracleNumber a = Read(answer);
  const size_t point = mantissa.find('.');
  const size_t fraction = point == std::string::npos ? 0 : mantissa.size() - point - 1;
  // Digits changed, one place at a time, by one either way and at random.
  const size_t first = answer[0] == '-' || answer[0] == '+' ? 1 : 0;
  for (size_t i = first; i < answer.size(); ++i) {
    if (answer[i] == '.') continue;
    std::string changed = answer;
    changed[i] = static_cast<char>('0' + (answer[i] - '0' + 1) % 10);
    outputs.push_back(changed);
    changed[i] = static_cast<char>('0' + (answer[i] - '0' + 9) % 10);
    outputs.push_back(changed);
    changed[i] = static_cast<char>('0' + random.Below(10));
    outputs.push_back(changed);
    // And bytes that are no digits, next to the digits' codes and not.
    changed[i] = random.Pick("/:.-+eE x\x80\xb0\x10");
    outputs.push_back(changed);
  }
  // The same value in other texts; more and fewer digits; the other sign; exponents.
  outputs.push_back(mantissa + (point == std::string::npos ? ".000" : "000") + suffix);
  if (fraction > 0) outputs.push_back(mantissa.substr(0, mantissa.size() - 1) + suffix);
  if (fraction > 2) outputs.push_back(mantissa.substr(0, mantissa.size() - 2) + suffix);
  outputs.push_back(mantissa + RandomDigits(random, random.Int(1, 4)) + suffix);
  outputs.push_back("0" + answer.substr(first));
  outputs.push_back((first == 0 ? "-" : "") + answer.substr(first));
  outputs.push_back("+" + answer.substr(first));
  outputs.push_back(answer + "e0");
  outputs.push_back(answer + "E-1");
  outputs.push_back(answer + ".");
  outputs.push_back(answer.substr(0, first) + "." + answer.substr(first));
  // Moved by a unit of a place and some: with the digits it needs, so that carries show.
  for (int64_t place = -13 + scale.exponent; place <= 3 + scale.exponent; ++place) {
    for (const int64_t units : {1, 3, 9}) {
      OracleNumber step = support::Unit(place);
      step.magnitude = step.magnitude * BigUint(static_cast<uint64_t>(units));
      const OracleNumber moved = support::Sum(a, random.OneIn(2) ? step : support::Negated(step));
      outputs.push_back(written(moved, static_cast<int64_t>(fraction)));
    }
  }
  // At each tolerance's limit and a hair to either side of it.
  std::vector<OracleNumber> limits;
  if (tolerance.has_absolute) limits.push_back(support::Abs(Read(tolerance.absolute)));
  if (tolerance.has_relative) {
    limits.push_back(support::Product(support::Abs(Read(tolerance.relative)), support::Abs(a)));
  }
  for (const OracleNumber& limit : limits) {
    if (limit.exponent < -60) continue;  // written out, far beyond the bound's digits
    for (const int64_t hair : {0, 1, -1}) {
      OracleNumber near = limit;
      if (hair != 0) {
        near = support::Sum(limit, hair > 0 ? support::Unit(limit.exponent - 3)
                                            : support::Negated(support::Unit(limit.exponent - 3)));
      }
      for (const bool up : {true, false}) {
        const OracleNumber moved = support::Sum(a, up ? near : support::Negated(near));
        outputs.push_back(written(moved, static_cast<int64_t>(fraction)));
      }
    }
  }
  return outputs;
}

class AlignedBoundTest : public testing::TestWithParam<ToleranceRow> {};

// Every pair proven is accepted by the exact comparison and by the oracle, with the exact
// closeness no higher than the bound; and the pairs proven are not few.
TEST_P(AlignedBoundTest, ProvesOnlyAcceptedPairsWithinTheirBound) {
  if (!AlignedBound::kAvailable) GTEST_SKIP() << "no bound in this build";
  const DecimalTolerance tolerance = ToleranceOf(GetParam());
  const PreparedTolerance prepared = PrepareTolerance(tolerance);
  const AlignedBound bound(prepared);
  OracleNumber absolute;
  OracleNumber relative;
  if (tolerance.has_absolute) absolute = support::Abs(Read(tolerance.absolute));
  if (tolerance.has_relative) relative = support::Abs(Read(tolerance.relative));
  Random random(0xA11 + std::string_view(GetParam().name).size());
  uint64_t pairs = 0;
  uint64_t proven = 0;
  uint64_t proven_apart = 0;  // of different values
  uint64_t proven_coarse = 0;
  uint64_t accepted = 0;
  for (int round = 0; round < 400; ++round) {
    const std::string answer = MakeAnswer(random);
    for (const std::string& output : MakeOutputs(random, answer, tolerance)) {
      const Roomy roomy_output(output);
      const Roomy roomy_answer(answer);
      int64_t closeness_bound = 0;
      const bool chosen = bound.Prove(roomy_output.view(), roomy_answer.view(), closeness_bound);
      int64_t coarse_bound = 0;
      const bool coarse =
          bound.Prove(roomy_output.view(), roomy_answer.view(), coarse_bound, /*coarse=*/true);
      // The coarse bound proves no more than the three digits do, and no less tightly.
      if (coarse) {
        ASSERT_TRUE(chosen) << output << " against " << answer;
        ASSERT_LE(closeness_bound, coarse_bound) << output << " against " << answer;
      }
      ++pairs;
      DecimalParts output_parts;
      DecimalParts answer_parts;
      const bool numbers = ParseDecimal(output, output_parts) && ParseDecimal(answer, answer_parts);
      if (!numbers) {
        ASSERT_FALSE(chosen) << output << " against " << answer;
        ASSERT_FALSE(coarse) << output << " against " << answer;
        continue;
      }
      const DecimalDecision exact = CompareDecimals(output_parts, answer_parts, prepared);
      accepted += exact.accepted;
      if (coarse) {
        ++proven_coarse;
        ASSERT_TRUE(exact.accepted) << output << " against " << answer;
        ASSERT_LE(exact.closeness, coarse_bound) << output << " against " << answer;
      }
      if (!chosen) continue;
      ++proven;
      proven_apart += closeness_bound != kIdentical;
      ASSERT_TRUE(exact.accepted) << output << " against " << answer;
      ASSERT_LE(exact.closeness, closeness_bound) << output << " against " << answer;
      if (closeness_bound == kIdentical) {
        ASSERT_EQ(exact.closeness, kIdentical) << output;
      }
      const support::OracleDecision oracle = support::OracleCompare(
          Read(output), Read(answer), tolerance.has_absolute ? &absolute : nullptr,
          tolerance.has_relative ? &relative : nullptr);
      ASSERT_TRUE(oracle.accepted) << output << " against " << answer;
    }
  }
  // The pairs reach the bound.
  EXPECT_GT(proven, pairs / 100) << proven << " of " << pairs << ", " << accepted << " accepted";
  EXPECT_GT(proven_coarse, pairs / 100) << proven_coarse << " of " << pairs << " coarsely";
  if (GetParam().proves_differences) {
    EXPECT_GT(proven_apart, pairs / 100) << proven_apart << " of " << pairs << " proven apart";
  } else {
    EXPECT_EQ(proven_apart, 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, AlignedBoundTest, testing::ValuesIn(kTolerances),
                         [](const testing::TestParamInfo<ToleranceRow>& row) {
                           return std::string(row.param.name);
                         });

// ---- Pairs made by hand, for the shapes the generated ones meet only by chance.

struct HandRow {
  const char* name;
  const char* output;
  const char* answer;
  bool proven;  // with both tolerances 1e-6
};

const HandRow kHandRows[] = {
    {"Plain", "1.2345671", "1.234567", true},
    {"SameValueOtherText", "1.50", "1.5", true},
    {"WholeAndPoint", "15", "15.", true},
    {"NegativeZeroAndZero", "-0.0", "0", false},
    {"NegativeZeros", "-0.0", "-0.00", true},
    {"OtherSigns", "-1.2345671", "1.234567", false},
    {"PlusAndNone", "+1.2345671", "1.234567", false},
    {"PlusBoth", "+1.2345671", "+1.234567", true},
    {"LeadingZero", "01.2345671", "1.234567", false},
    {"PointFirst", ".5000001", "0.5", false},
    {"PointsOnly", ".", ".", false},
    {"SignOnly", "-", "-", false},
    {"Carried", "2.0000000", "1.9999999", false},
    {"ExponentsAlike", "1.2345671e+05", "1.234567E5", true},
    {"ExponentsOfOtherValues", "12.345671e4", "1.234567e5", false},
    {"ExponentWithoutDigits", "1.2345671e", "1.234567e", false},
    {"ExponentWithJunk", "1.2345671e1:", "1.234567e20", false},
    {"ExponentSignOnly", "1.2345671e-", "1.234567e-", false},
    {"TwoExponents", "1.2e3e4", "1.2e3e4", false},
    {"LongExponent", "1.2345671e-0000001", "1.234567e-0000001", false},
    {"HugeExponent", "1.2345671e9999999999999999999999", "1.234567e9999999999999999999999", false},
    {"ThirtyTwoBytes", "1234567890.123456789012345678901", "1234567890.12345678901234567890", true},
    {"PastThirtyTwoBytes", "1234567890.1234567890123456789012", "1234567890.12345678901234567890",
     false},
    // Apart at the last byte read: the digit after it is a zero.
    {"SixteenBytesApartLast", "1234567.89012346", "1234567.89012345", true},
    {"ThirtyTwoBytesApartLast", "1234567890.123456789012345678902",
     "1234567890.123456789012345678901", true},
    // The three digits from where they differ run over the point; the answer's first digits
    // that are not zero lie past it.
    {"ApartBeforeThePoint", "1234568.0", "1234567.9", true},
    {"ApartTwoBeforeThePoint", "1234570.05", "1234569.95", true},
    {"LeadPastThePoint", "0.0012345671", "0.001234567", true},
    {"NotANumber", "1.2345671x", "1.234567", false},
    {"Word", "abc", "1.234567", false},
};

class HandTest : public testing::TestWithParam<HandRow> {};

TEST_P(HandTest, IsProvenOnlyWhereExpected) {
  if (!AlignedBound::kAvailable) GTEST_SKIP() << "no bound in this build";
  DecimalTolerance tolerance;
  tolerance.has_absolute = tolerance.has_relative = true;
  tolerance.absolute = tolerance.relative = "1e-6";
  const PreparedTolerance prepared = PrepareTolerance(tolerance);
  const AlignedBound bound(prepared);
  const Roomy output(GetParam().output);
  const Roomy answer(GetParam().answer);
  int64_t closeness_bound = 0;
  const bool proven = bound.Prove(output.view(), answer.view(), closeness_bound);
  EXPECT_EQ(proven, GetParam().proven);
  int64_t coarse_bound = 0;
  const bool coarse = bound.Prove(output.view(), answer.view(), coarse_bound, /*coarse=*/true);
  if (coarse) {
    EXPECT_TRUE(proven);
    EXPECT_LE(closeness_bound, coarse_bound);
  }
  if (!proven) return;
  DecimalParts output_parts;
  DecimalParts answer_parts;
  ASSERT_TRUE(ParseDecimal(output.view(), output_parts));
  ASSERT_TRUE(ParseDecimal(answer.view(), answer_parts));
  const DecimalDecision exact = CompareDecimals(output_parts, answer_parts, prepared);
  EXPECT_TRUE(exact.accepted);
  EXPECT_LE(exact.closeness, closeness_bound);
  if (coarse) {
    EXPECT_LE(exact.closeness, coarse_bound);
  }
  // And near: the three digits apart read right put it within one power of ten.
  if (closeness_bound != kIdentical) {
    EXPECT_GT(exact.closeness, closeness_bound - 1000);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, HandTest, testing::ValuesIn(kHandRows),
                         [](const testing::TestParamInfo<HandRow>& row) {
                           return std::string(row.param.name);
                         });

// ---- The tables of logarithms, exactly: t = floor(1000 log10 m) when 10^t <= m^1000 < 10^(t+1).

BigUint ThousandthPower(uint64_t m) {
  BigUint power(1);
  for (int i = 0; i < 1000; ++i) power = power * BigUint(m);
  return power;
}

TEST(AlignedBoundTables, LeadingDigitsAreFloorsOfTheirLogarithms) {
  for (uint64_t m = 100; m < 1000; ++m) {
    const int64_t t = aligned_bound_internal::kLeadThousandths[m - 100];
    const BigUint power = ThousandthPower(m);
    EXPECT_LE(Compare(support::PowerOfTen(t), power), 0) << m;
    EXPECT_GT(Compare(support::PowerOfTen(t + 1), power), 0) << m;
  }
}

TEST(AlignedBoundTables, SpansAreCeilingsOfTheirLogarithms) {
  for (uint64_t k = 1; k <= 1000; ++k) {
    const int64_t c = aligned_bound_internal::kSpanThousandths[k];
    const BigUint power = ThousandthPower(k);
    EXPECT_GE(Compare(support::PowerOfTen(c), power), 0) << k;
    if (c > 0) {
      EXPECT_LT(Compare(support::PowerOfTen(c - 1), power), 0) << k;
    }
  }
}

// ---- The engine with the bound and without it: the same results, byte for byte.

struct EngineRow {
  const char* name;
  const char* absolute;
  const char* relative;
  std::string (*answer_line)(Random&, uint64_t);  // the answer's line i, and the output's after
  uint64_t lines;
};

// A value of up to 15 digits, printed with 9 digits after the point in the answer; in the
// output rounded half up to fewer, or with more digits after the answer's.
std::string Printed(Random& random, int64_t output_fraction, std::string& output) {
  OracleNumber value;
  value.magnitude = BigUint(random.Below(uint64_t{2000000000000000}));
  value.exponent = -9;
  value.negative = random.OneIn(2);
  const std::string answer = Positional(value, 9);
  if (output_fraction >= 9) {
    output = answer + RandomDigits(random, static_cast<int>(output_fraction - 9));
    return answer;
  }
  uint32_t scale = 1;
  for (int64_t i = output_fraction; i < 9; ++i) scale *= 10;
  OracleNumber rounded;
  rounded.magnitude = value.magnitude + BigUint(scale / 2);
  rounded.magnitude.DivideInPlace(scale);
  rounded.exponent = -output_fraction;
  rounded.negative = value.negative;
  output = Positional(rounded, output_fraction);
  return answer;
}

std::string PrintedLine(Random& random, uint64_t) {
  std::string output;
  const std::string answer = Printed(random, 6, output);
  return answer + "\n" + output + "\n";
}

std::string DigitsLine(Random& random, uint64_t) {
  static const int64_t kFractions[] = {6, 7, 8, 10, 11, 12};
  std::string output;
  const std::string answer = Printed(random, kFractions[random.Below(6)], output);
  return answer + "\n" + output + "\n";
}

// A mantissa of ten digits and an exponent, printed as %.9e and %.6e would.
std::string ExponentLine(Random& random, uint64_t) {
  OracleNumber value;
  value.magnitude = BigUint(1000000000 + random.Below(9000000000));
  value.exponent = -9;
  value.negative = random.OneIn(2);
  OracleNumber rounded = value;
  rounded.magnitude = value.magnitude + BigUint(500);
  rounded.magnitude.DivideInPlace(1000);
  rounded.exponent = -6;
  const int exponent = random.Int(-12, 12);
  const std::string suffix = std::string(exponent < 0 ? "e-" : "e+") +
                             (std::abs(exponent) < 10 ? "0" : "") +
                             std::to_string(std::abs(exponent));
  return Positional(value, 9) + suffix + "\n" + Positional(rounded, 6) + suffix + "\n";
}

// The pairs of the differential above: many rejected, many of other shapes, words among them.
std::string MixedLine(Random& random, uint64_t) {
  DecimalTolerance tolerance;
  tolerance.has_absolute = tolerance.has_relative = true;
  tolerance.absolute = tolerance.relative = "1e-6";
  const std::string answer = MakeAnswer(random);
  const std::vector<std::string> outputs = MakeOutputs(random, answer, tolerance);
  const std::string& output = outputs[random.Below(outputs.size())];
  if (random.OneIn(50)) return "word\nWORD\n";
  return answer + "\n" + output + "\n";
}

// Mostly far within the tolerance, now and then near its limit or beyond it.
std::string NearLine(Random& random, uint64_t i) {
  if (i % 97 != 13) return PrintedLine(random, i);
  return MixedLine(random, i);
}

const EngineRow kEngineRows[] = {
    {"Printed", "1e-6", "1e-6", PrintedLine, 30000},
    {"PrintedAbsolute", "1e-6", nullptr, PrintedLine, 9000},
    {"PrintedRelative", nullptr, "1e-6", PrintedLine, 9000},
    {"MoreOrFewerDigits", "1e-6", "1e-6", DigitsLine, 20000},
    {"Exponents", "1e-6", "1e-6", ExponentLine, 20000},
    {"ExponentsRelative", nullptr, "1e-6", ExponentLine, 20000},
    {"Mixed", "1e-6", "1e-6", MixedLine, 20000},
    {"NearTheLimit", "1e-6", "1e-6", NearLine, 40000},
    {"NearTheLimitLooser", "1e-4", "1e-5", NearLine, 12289},
    {"OnePair", "1e-6", "1e-6", PrintedLine, 1},
    {"AsManyAsThePoints", "1e-6", "1e-6", PrintedLine, compare::kPlotPoints},
    {"OneMoreThanThePoints", "1e-6", "1e-6", PrintedLine, compare::kPlotPoints + 1},
};

std::string Describe(const compare::CompareResult& result) {
  std::string text = result.judge_message;
  const auto span = [](const compare::FileSpan& s) {
    return std::to_string(s.offset) + ":" + std::to_string(s.line) + ":" +
           std::to_string(s.column) + ":" + std::to_string(s.length) + " ";
  };
  const auto mark = [&](const compare::TokenMark& m) {
    return std::to_string(m.token) + " " + span(m.answer) + span(m.output);
  };
  text += "outcome " + std::to_string(static_cast<int>(result.outcome)) + " tokens " +
          std::to_string(result.tokens) + " numbers " + std::to_string(result.numbers) + " first " +
          mark(result.first_difference) + " closest " + mark(result.closest_call) + "\n";
  for (const compare::PlotPoint& point : result.plot) {
    text += std::to_string(point.first_token) + "-" + std::to_string(point.last_token) + " " +
            std::to_string(point.closeness) + (point.rejected ? " rejected\n" : "\n");
  }
  return text;
}

class AlignedEngineTest : public testing::TestWithParam<EngineRow> {};

TEST_P(AlignedEngineTest, JudgesAsWithoutTheBound) {
  const EngineRow& row = GetParam();
  Random random(0xE61 + row.lines);
  std::string answer;
  std::string output;
  for (uint64_t i = 0; i < row.lines; ++i) {
    const std::string pair = row.answer_line(random, i);
    const size_t cut = pair.find('\n') + 1;
    answer += pair.substr(0, cut);
    output += pair.substr(cut);
  }
  compare::CompareOptions options;
  options.tolerance.has_absolute = row.absolute != nullptr;
  options.tolerance.has_relative = row.relative != nullptr;
  if (row.absolute != nullptr) options.tolerance.absolute = row.absolute;
  if (row.relative != nullptr) options.tolerance.relative = row.relative;
  std::string judged[2];
  std::string pictures[2];
  for (const bool enabled : {true, false}) {
    AlignedBound::EnableForTests(enabled);
    support::MemorySource answer_source(answer);
    support::MemorySource output_source(output);
    const compare::CompareResult result =
        compare::Compare(answer_source, output_source, options, "the answer", "the output");
    judged[enabled] = Describe(result);
    if (!result.plot.empty()) pictures[enabled] = compare::RenderJudgeImage(result, options);
  }
  AlignedBound::EnableForTests(true);
  EXPECT_EQ(judged[1], judged[0]);
  EXPECT_EQ(pictures[1], pictures[0]);
}

INSTANTIATE_TEST_SUITE_P(Table, AlignedEngineTest, testing::ValuesIn(kEngineRows),
                         [](const testing::TestParamInfo<EngineRow>& row) {
                           return std::string(row.param.name);
                         });

}  // namespace
}  // namespace realcheck
