// The public API's exact numbers: tables of the operations and the texts, then generated numbers
// against the tests' own exact reference (tests/support/numbers/decimal_oracle.h) and the
// conversion to double against the C library's correctly rounded strtod.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "library/numbers/decimal.h"
#include "realcheck/checker.h"
#include "tests/support/numbers/decimal_oracle.h"
#include "tests/support/random.h"
#include "tests/support/sweep.h"

namespace realcheck {
namespace {

using checker::Number;
using support::OracleNumber;

Number N(std::string_view text) {
  Number number;
  EXPECT_TRUE(Number::FromText(text, number)) << text;
  return number;
}

OracleNumber O(std::string_view text) {
  OracleNumber number;
  EXPECT_TRUE(support::ReadOracleNumber(text, number)) << text;
  return number;
}

// `count` digits, the first not zero, a third of them nines: the edges of carries and limits.
std::string NinesOften(support::Random& random, int count) {
  std::string text(1, static_cast<char>('1' + random.Below(9)));
  for (int i = 1; i < count; ++i) {
    text += random.Below(3) == 0 ? '9' : static_cast<char>('0' + random.Below(10));
  }
  return text;
}

// Within under ε absolute, relative and either, against the oracle's decisions.
void ExpectWithinAsOracle(std::string_view value_text, std::string_view expected_text,
                          std::string_view epsilon_text, const std::string& context) {
  const OracleNumber value = O(value_text);
  const OracleNumber expected = O(expected_text);
  const OracleNumber epsilon = O(epsilon_text);
  const Number v = N(value_text);
  const Number e = N(expected_text);
  const Number eps = N(epsilon_text);
  EXPECT_EQ(checker::Within(v, e, checker::Absolute(eps)),
            support::OracleCompare(value, expected, &epsilon, nullptr).accepted)
      << context << ", absolute";
  EXPECT_EQ(checker::Within(v, e, checker::Relative(eps)),
            support::OracleCompare(value, expected, nullptr, &epsilon).accepted)
      << context << ", relative";
  EXPECT_EQ(checker::Within(v, e, checker::AbsoluteOrRelative(eps)),
            support::OracleCompare(value, expected, &epsilon, &epsilon).accepted)
      << context << ", either";
}

// The number's value, through its own text, against the oracle's.
void ExpectValue(const Number& number, const OracleNumber& expected, const std::string& context) {
  OracleNumber read;
  ASSERT_TRUE(support::ReadOracleNumber(number.Text(), read)) << number.Text();
  EXPECT_EQ(support::CompareOracle(read, expected), 0)
      << context << ": " << number.Text() << " against " << support::OracleToken(expected);
}

struct ArithmeticRow {
  const char* name;
  const char* a;
  const char* b;
  const char* sum;
  const char* difference;
  const char* product;
  int order;
};

const ArithmeticRow kArithmetic[] = {
    {"zeros", "0", "-0.000", "0", "0", "0", 0},
    {"integers", "12", "30", "42", "-18", "360", -1},
    {"fractions", "0.1", "0.2", "0.3", "-0.1", "0.02", -1},
    {"opposite_signs", "-1.5", "2.25", "0.75", "-3.75", "-3.375", -1},
    {"cancel_to_zero", "1e-30", "0.000000000000000000000000000001", "2e-30", "0", "1e-60", 0},
    {"far_exponents", "1e30", "1e-30",
     "1000000000000000000000000000000.000000000000000000000000000001",
     "999999999999999999999999999999.999999999999999999999999999999", "1", 1},
    {"carry_over_limbs", "999999999999999999", "1", "1000000000000000000", "999999999999999998",
     "999999999999999999", 1},
    {"borrow_across_limbs", "1000000000000000000", "0.000000001", "1000000000000000000.000000001",
     "999999999999999999.999999999", "1000000000", 1},
    {"same_lead_other_digits", "1.23456789012345678901", "1.23456789012345678902",
     "2.46913578024691357803", "-1e-20", "1.5241578753238836750560890354538942246702", -1},
    {"negatives_order", "-2", "-10", "-12", "8", "20", 1},
    {"trailing_zeros_are_one_value", "1.500", "15e-1", "3", "0", "2.25", 0},
};

class NumberArithmetic : public ::testing::TestWithParam<ArithmeticRow> {};

TEST_P(NumberArithmetic, AgreesWithTheTable) {
  const ArithmeticRow& row = GetParam();
  const Number a = N(row.a);
  const Number b = N(row.b);
  EXPECT_EQ((a + b).Text(), N(row.sum).Text());
  EXPECT_EQ((a - b).Text(), N(row.difference).Text());
  EXPECT_EQ((a * b).Text(), N(row.product).Text());
  EXPECT_EQ(checker::Compare(a, b), row.order);
  EXPECT_EQ(checker::Compare(b, a), -row.order);
  EXPECT_EQ(a + b, N(row.sum));
}

INSTANTIATE_TEST_SUITE_P(Rows, NumberArithmetic, ::testing::ValuesIn(kArithmetic),
                         [](const auto& row) { return std::string(row.param.name); });

struct TextRow {
  const char* name;
  const char* token;
  const char* text;
};

const TextRow kTexts[] = {
    {"zero", "-0.0e5", "0"},
    {"integer", "300", "300"},
    {"trailing_zeros_dropped", "1.2500", "1.25"},
    {"small_positional", "0.000001", "0.000001"},
    {"below_positional", "0.0000001", "1e-7"},
    {"large_positional", "123456789012345678901", "123456789012345678901"},
    {"beyond_positional", "1e21", "1e21"},
    {"scientific_with_digits", "-1.25e-40", "-1.25e-40"},
    {"point_inside", "-12.5", "-12.5"},
    {"exponent_moves_the_point", "0.0125e3", "12.5"},
};

class NumberText : public ::testing::TestWithParam<TextRow> {};

TEST_P(NumberText, IsExactAndReadsBack) {
  const TextRow& row = GetParam();
  const Number number = N(row.token);
  EXPECT_EQ(number.Text(), row.text);
  EXPECT_EQ(N(number.Text()), number);
}

INSTANTIATE_TEST_SUITE_P(Rows, NumberText, ::testing::ValuesIn(kTexts),
                         [](const auto& row) { return std::string(row.param.name); });

struct Int64Row {
  const char* name;
  const char* token;
  bool fits;
  int64_t value;
};

const Int64Row kInt64[] = {
    {"largest", "9223372036854775807", true, INT64_MAX},
    {"one_past_largest", "9223372036854775808", false, 0},
    {"smallest", "-9223372036854775808", true, INT64_MIN},
    {"one_below_smallest", "-9223372036854775809", false, 0},
    {"exponent_form", "1e18", true, 1000000000000000000},
    {"exponent_beyond", "1e19", false, 0},
    {"fraction", "1.5", false, 0},
    {"integer_written_with_a_fraction", "120e-1", true, 12},
    {"zero", "-0", true, 0},
    {"twenty_digits", "12345678901234567890", false, 0},
};

class NumberInt64 : public ::testing::TestWithParam<Int64Row> {};

TEST_P(NumberInt64, FitsExactlyWhenItCan) {
  const Int64Row& row = GetParam();
  const std::optional<int64_t> value = N(row.token).ToInt64();
  ASSERT_EQ(value.has_value(), row.fits);
  if (row.fits) {
    EXPECT_EQ(*value, row.value);
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, NumberInt64, ::testing::ValuesIn(kInt64),
                         [](const auto& row) { return std::string(row.param.name); });

// Tokens whose nearest double the fast path does not decide, or sits on an edge of the range.
const char* const kDoubleTokens[] = {
    "0.1",
    "1e23",
    "9007199254740993",  // 2^53 + 1, a tie: to even
    "9007199254740995",  // a tie the other way
    "2.2250738585072011e-308",
    "2.2250738585072012e-308",
    "4.9406564584124654e-324",  // the least subnormal
    "2.4703282292062327e-324",  // just below half of it: zero
    "2.4703282292062328e-324",  // just above: the least subnormal
    "1.7976931348623157e308",
    "1.7976931348623158e308",
    "1.797693134862315807937289714053e308",  // just below the point of overflow
    "1.797693134862315807937289714054e308",  // at or past it: infinity
    "1e400",
    "1e-400",
    "123456789012345678901234567890",
    "0.30000000000000000000000000000000000000001",
    "-7.1e-310",
    "1.00000000000000011102230246251565404236316680908203125",  // 1 + 2^-53 exactly: a tie
    "1.00000000000000011102230246251565404236316680908203126",
};

TEST(NumberToDouble, RoundsAsStrtodOnTheEdges) {
  for (const char* token : kDoubleTokens) {
    EXPECT_EQ(N(token).RoundedToDouble(), std::strtod(token, nullptr)) << token;
  }
}

// A random token of the package format's grammar: up to `digits` digits with runs of zeros, a
// point anywhere, an exponent up to `exponent` either way.
std::string RandomToken(support::Random& random, int digits, int exponent) {
  std::string token;
  if (random.Below(2) == 0) token += '-';
  const int count = random.Int(1, digits);
  const int point = random.Int(-1, count);
  for (int i = 0; i < count; ++i) {
    if (i == point) token += '.';
    const uint64_t kind = random.Below(4);
    token += kind == 0 ? '0' : kind == 1 ? '9' : static_cast<char>('0' + random.Below(10));
  }
  if (random.Below(2) == 0) token += "e" + std::to_string(random.Int(-exponent, exponent));
  return token;
}

TEST(NumberSweep, ArithmeticAgreesWithTheOracle) {
  const uint64_t seed = support::SeedFromEnvironment(0xC4EC4E25);
  support::Random random(seed);
  const uint64_t cases = 3000 * support::SweepScale();
  for (uint64_t i = 0; i < cases && !HasFailure(); ++i) {
    const std::string a_text = RandomToken(random, 40, 60);
    const std::string b_text = RandomToken(random, 40, 60);
    const Number a = N(a_text);
    const Number b = N(b_text);
    const OracleNumber oa = O(a_text);
    const OracleNumber ob = O(b_text);
    const std::string context =
        "seed " + support::SeedText(seed) + ", " + a_text + " and " + b_text;
    ExpectValue(a, oa, context);
    ExpectValue(a + b, support::Sum(oa, ob), context + ", the sum");
    ExpectValue(a - b, support::Sum(oa, support::Negated(ob)), context + ", the difference");
    ExpectValue(a * b, support::Product(oa, ob), context + ", the product");
    ExpectValue(checker::Abs(a), support::Abs(oa), context + ", the absolute value");
    EXPECT_EQ(checker::Compare(a, b), support::CompareOracle(oa, ob)) << context;
    // Against itself moved by one unit in its last place the order is known too.
    EXPECT_EQ(checker::Compare(a, a), 0) << context;
  }
}

TEST(NumberSweep, WithinAgreesWithTheOracle) {
  const uint64_t seed = support::SeedFromEnvironment(0x70113);
  support::Random random(seed);
  const uint64_t cases = 3000 * support::SweepScale();
  for (uint64_t i = 0; i < cases && !HasFailure(); ++i) {
    const std::string expected_text = RandomToken(random, 12, 3);
    // Near the expected value, so that the decisions go both ways.
    const OracleNumber expected = O(expected_text);
    const std::string offset_text = RandomToken(random, 3, 8);
    const OracleNumber value = support::Sum(expected, O(offset_text));
    const std::string value_text = support::OracleToken(value);
    const std::string epsilon_text =
        std::string(random.Below(2) == 0 ? "1e-" : "5e-") + std::to_string(random.Int(1, 9));
    const std::string context = "seed " + support::SeedText(seed) + ", " + value_text + " and " +
                                expected_text + " with " + epsilon_text;
    ExpectWithinAsOracle(value_text, expected_text, epsilon_text, context);
  }
}

TEST(NumberSweep, RoundedToDoubleAgreesWithStrtod) {
  const uint64_t seed = support::SeedFromEnvironment(0xD0B1E);
  support::Random random(seed);
  const uint64_t cases = 3000 * support::SweepScale();
  for (uint64_t i = 0; i < cases && !HasFailure(); ++i) {
    // Short numbers take the fast path, long ones and far exponents the exact search.
    const std::string token =
        random.Below(2) == 0 ? RandomToken(random, 17, 25) : RandomToken(random, 60, 340);
    EXPECT_EQ(N(token).RoundedToDouble(), std::strtod(token.c_str(), nullptr))
        << "seed " << support::SeedText(seed) << ", " << token;
  }
}

// The 128-bit paths of Compare and Within decide numbers of up to 18 digits whose exponents lie
// within 19 of each other; around those edges (17 to 20 digits, gaps of 17 to 22) both ways
// must give the oracle's answer.
TEST(NumberSweep, ShortPathsAgreeAcrossTheirEdges) {
  const uint64_t seed = support::SeedFromEnvironment(0x128);
  support::Random random(seed);
  const auto digits = [&](int count) { return NinesOften(random, count); };
  for (uint64_t i = 0; i < 4000 * support::SweepScale() && !HasFailure(); ++i) {
    const int exponent = random.Int(-30, 30);
    const std::string a_text = (random.Below(2) == 0 ? "-" : "") + digits(random.Int(17, 20)) +
                               "e" + std::to_string(exponent);
    const std::string b_text =
        digits(random.Int(17, 20)) + "e" +
        std::to_string(exponent + random.Int(17, 22) * (random.Below(2) == 0 ? 1 : -1));
    const std::string epsilon_text =
        digits(random.Int(1, 19)) + "e" + std::to_string(exponent + random.Int(-2, 22));
    const OracleNumber a = O(a_text);
    const OracleNumber b = O(b_text);
    const OracleNumber epsilon = O(epsilon_text);
    const std::string context = "seed " + support::SeedText(seed) + ", " + a_text + " and " +
                                b_text + " with " + epsilon_text;
    EXPECT_EQ(checker::Compare(N(a_text), N(b_text)), support::CompareOracle(a, b)) << context;
    EXPECT_EQ(checker::Within(N(a_text), N(b_text), checker::AbsoluteOrRelative(N(epsilon_text))),
              support::OracleCompare(a, b, &epsilon, &epsilon).accepted)
        << context;
    EXPECT_EQ(checker::Within(N(b_text), N(a_text), checker::Absolute(N(epsilon_text))),
              support::OracleCompare(b, a, &epsilon, nullptr).accepted)
        << context;
  }
}

// Within's 128-bit path scales the difference or the allowed one to the other's exponent by a
// power of ten from a table, up to 10^38, and decides at once when the scaled side would leave
// 128 bits: tolerances 0 to 45 places from the difference either way, with coefficients up to
// 19 digits, must give the oracle's answer.
TEST(NumberSweep, WithinScalesAcrossTheWideEdges) {
  const uint64_t seed = support::SeedFromEnvironment(0x5CA1E);
  support::Random random(seed);
  const auto digits = [&](int count) {
    std::string text(1, static_cast<char>('1' + random.Below(9)));
    for (int i = 1; i < count; ++i) {
      text += random.Below(2) == 0 ? '9' : static_cast<char>('0' + random.Below(10));
    }
    return text;
  };
  for (uint64_t i = 0; i < 4000 * support::SweepScale() && !HasFailure(); ++i) {
    const int exponent = random.Int(-25, 25);
    const std::string a_text = (random.Below(2) == 0 ? "-" : "") + digits(random.Int(1, 18)) + "e" +
                               std::to_string(exponent);
    // Near a, often: a difference of a few digits against coefficients of up to 18.
    const OracleNumber a = O(a_text);
    const bool near = random.Below(4) != 0;
    const std::string far_text =
        digits(random.Int(1, 18)) + "e" + std::to_string(exponent + random.Int(-19, 19));
    const std::string offset_text = (random.Below(2) == 0 ? "-" : "") + digits(random.Int(1, 4)) +
                                    "e" + std::to_string(exponent - random.Int(0, 2));
    const OracleNumber b = near ? support::Sum(a, O(offset_text)) : O(far_text);
    const std::string b_text = support::OracleToken(b);
    const std::string epsilon_text =
        digits(random.Int(1, 19)) + "e" + std::to_string(exponent + random.Int(-45, 45));
    const std::string context = "seed " + support::SeedText(seed) + ", " + a_text + " and " +
                                b_text + " with " + epsilon_text;
    ExpectWithinAsOracle(a_text, b_text, epsilon_text, context);
  }
}

// Within's short path takes the signed difference of two coefficients of up to 19 digits, one
// scaled by up to 10^19, and compares it with an epsilon's bound scaled by a power of ten that
// fits 64 bits or not (10^19 and 10^20 either way, a difference or bound below 2^64 or above).
// With every sign, zero, equal values, gaps of 0 to 21 and epsilons from 45 places below to 45
// above, it must give the oracle's answer, and so must equality (a tolerance of neither).
TEST(NumberSweep, WithinShortPathAgreesAcrossItsEdges) {
  const uint64_t seed = support::SeedFromEnvironment(0x5407);
  support::Random random(seed);
  const auto digits = [&](int count) { return NinesOften(random, count); };
  const auto sign = [&] { return random.Below(2) == 0 ? std::string("-") : std::string(); };
  for (uint64_t i = 0; i < 4000 * support::SweepScale() && !HasFailure(); ++i) {
    const int exponent = random.Int(-30, 30);
    const std::string a_text =
        random.Below(16) == 0 ? sign() + "0"
                              : sign() + digits(random.Int(1, 19)) + "e" + std::to_string(exponent);
    const int gap = random.Int(0, 21) * (random.Below(2) == 0 ? 1 : -1);
    std::string b_text = random.Below(8) == 0    ? a_text
                         : random.Below(16) == 0 ? sign() + "0"
                                                 : sign() + digits(random.Int(1, 19)) + "e" +
                                                       std::to_string(exponent + gap);
    const std::string epsilon_text = (random.Below(16) == 0 ? "0" : digits(random.Int(1, 19))) +
                                     "e" + std::to_string(exponent + random.Int(-45, 45));
    const OracleNumber a = O(a_text);
    const OracleNumber b = O(b_text);
    const std::string context = "seed " + support::SeedText(seed) + ", " + a_text + " and " +
                                b_text + " with " + epsilon_text;
    ExpectWithinAsOracle(a_text, b_text, epsilon_text, context);
    EXPECT_EQ(checker::Within(N(a_text), N(b_text), checker::Tolerance()),
              support::CompareOracle(a, b) == 0)
        << context << ", equality";
  }
}

// Within and realcheck-compare's decision (CompareDecimals) are one rule: Within decides in 128
// bits where it can and hands everything else to CompareDecimals. On pairs at each tolerance's
// edge and one unit of the last place either side of it, short and long, with exponents near
// and far apart, the two paths must agree with each other and with the oracle.
TEST(NumberSweep, WithinDecidesAsRealcheckCompare) {
  const uint64_t seed = support::SeedFromEnvironment(0xED6E);
  support::Random random(seed);
  for (uint64_t i = 0; i < 4000 * support::SweepScale() && !HasFailure(); ++i) {
    const bool long_pair = random.Below(3) == 0;
    const std::string expected_text = RandomToken(random, long_pair ? 45 : 18, 30);
    const std::string epsilon_text = RandomToken(random, long_pair ? 25 : 4, 12);
    const OracleNumber expected = O(expected_text);
    const OracleNumber epsilon = support::Abs(O(epsilon_text));
    const int kind = random.Int(0, 2);  // absolute, relative, either
    // The allowed difference of the kind asked for (of the absolute one for either), then the
    // value at it, or a unit of a place near the end of the digits above or below it.
    const OracleNumber allowed =
        kind == 1 ? support::Product(epsilon, support::Abs(expected)) : epsilon;
    OracleNumber offset = random.Below(2) == 0 ? allowed : support::Negated(allowed);
    const int nudge = random.Int(-1, 1);
    if (nudge != 0) {
      const OracleNumber unit = support::Unit(random.Int(-70, 5));
      offset = support::Sum(offset, nudge < 0 ? support::Negated(unit) : unit);
    }
    const OracleNumber value = support::Sum(expected, offset);
    const std::string value_text = support::OracleToken(value);
    const std::string context = "seed " + support::SeedText(seed) + ", " + value_text + " and " +
                                expected_text + " with " + support::OracleToken(epsilon) +
                                ", kind " + std::to_string(kind);
    Number v;
    Number e;
    Number eps;
    // Past the reads' default limits nothing is a Number: the sweep goes on with the next pair.
    if (!Number::FromText(value_text, v) || !Number::FromText(expected_text, e) ||
        !Number::FromText(support::OracleToken(epsilon), eps)) {
      continue;
    }
    const checker::Tolerance tolerance = kind == 0   ? checker::Absolute(eps)
                                         : kind == 1 ? checker::Relative(eps)
                                                     : checker::AbsoluteOrRelative(eps);
    DecimalParts output;
    DecimalParts answer;
    ASSERT_TRUE(ParseDecimal(value_text, output)) << context;
    ASSERT_TRUE(ParseDecimal(expected_text, answer)) << context;
    DecimalTolerance engine;
    engine.has_absolute = kind != 1;
    engine.has_relative = kind != 0;
    engine.absolute = engine.relative = support::OracleToken(epsilon);
    const bool compare = CompareDecimals(output, answer, engine).accepted;
    EXPECT_EQ(checker::Within(v, e, tolerance), compare) << context;
    EXPECT_EQ(compare, support::OracleCompare(value, expected, kind != 1 ? &epsilon : nullptr,
                                              kind != 0 ? &epsilon : nullptr)
                           .accepted)
        << context;
  }
}

// Exponents far apart, which a difference of the two values would have to write out digit by
// digit (10^18 digits for these): Within decides them at once, as realcheck-compare does.
TEST(NumberTolerance, FarExponentsAtOnce) {
  Number far("1e900");
  Number near("1e-900");
  for (int i = 0; i < 50; ++i) {
    far = far * far;  // to 10^(900 * 2^50)
    near = near * near;
  }
  const checker::Tolerance either = checker::AbsoluteOrRelative(Number("1e-6"));
  EXPECT_FALSE(checker::Within(far, Number(1), either));
  EXPECT_FALSE(checker::Within(Number(1), far, either));
  EXPECT_TRUE(checker::Within(Number(1), far, checker::Relative(Number(1))));
  EXPECT_TRUE(checker::Within(near, Number(0), checker::Absolute(Number("1e-6"))));
  EXPECT_TRUE(checker::Within(near, -near, checker::Absolute(Number("1e-6"))));
  EXPECT_FALSE(checker::Within(near, Number(0), checker::Relative(Number("0.5"))));
  EXPECT_TRUE(checker::Within(near, Number("-1e-30"), either));
  // Beyond 1e-30 by `near` alone.
  EXPECT_FALSE(checker::Within(near, Number("-1e-30"), checker::Absolute(Number("1e-30"))));
  EXPECT_TRUE(checker::Within(Number("-1e-30"), near, checker::Absolute(far * near)));
}

TEST(NumberFromIntegers, EveryIntegralTypeExactly) {
  EXPECT_EQ(Number(0).Text(), "0");
  EXPECT_EQ(Number(-7).Text(), "-7");
  EXPECT_EQ(Number(INT64_MIN).Text(), "-9223372036854775808");
  EXPECT_EQ(Number(UINT64_MAX).Text(), "18446744073709551615");
  EXPECT_EQ(Number(size_t{1000}).Text(), "1000");
  EXPECT_EQ(Number(static_cast<long long>(-1000000000)).Text(), "-1000000000");
  EXPECT_EQ(Number(static_cast<unsigned char>(255)).Text(), "255");
  EXPECT_EQ(Number(static_cast<short>(-32768)).Text(), "-32768");
}

TEST(NumberTolerance, EqualityWithoutEither) {
  EXPECT_TRUE(checker::Within(N("1.50"), N("1.5"), checker::Tolerance()));
  EXPECT_FALSE(checker::Within(N("1.5000000000000000000001"), N("1.5"), checker::Tolerance()));
}

TEST(NumberTolerance, RelativeToTheExpectedValueOnly) {
  // |1.1 - 1| = 0.1 is within 10% of 1 but not of... the relative ε takes |expected|, not |value|.
  EXPECT_TRUE(checker::Within(N("1.1"), N("1"), checker::Relative(N("0.1"))));
  EXPECT_FALSE(checker::Within(N("1"), N("1.1"), checker::Relative(N("0.09"))));
  EXPECT_TRUE(checker::Within(N("1"), N("1.1"), checker::Relative(N("0.1"))));
}

}  // namespace
}  // namespace realcheck
