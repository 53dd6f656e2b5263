// The long way of comparing numbers (on their digits in place) held against the exact way (on
// integers of the values' size), which stays callable for this: decisions, closenesses and both
// texts of the message, over generated pairs of thousands of digits near every tolerance's edge,
// carries and borrows across long runs of nines and zeros, signs, zeros at either end and written
// exponents, and over named rows.
#include "library/numbers/long_decimal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "library/numbers/decimal.h"
#include "tests/support/numbers/big_uint.h"
#include "tests/support/numbers/decimal_oracle.h"
#include "tests/support/numbers/tolerance.h"

namespace realcheck {
namespace {

using decimal_internal::DecideExactly;
using decimal_internal::DecideLong;
using decimal_internal::ExactTexts;
using decimal_internal::LongTexts;
using support::OracleNumber;

// One comparison to hold both ways to. The rows further down fill it by position, so the order of
// the four fields matters. The name of a table row also becomes part of its googletest name and
// must stay within letters, digits and underscores; generated pairs are never registered that way,
// so theirs may hold a space.
struct Pair {
  std::string name;
  std::string output;
  std::string answer;
  DecimalTolerance tolerance;
};

// Rows are named by their names in a failure, not by their bytes.
void PrintTo(const Pair& pair, std::ostream* out) { *out << pair.name; }

using support::Tolerance;

// Cuts a token for a failure message: up to 60 bytes stay whole, and a longer one keeps its first
// 60 and gains its full size, since tokens here run to thousands of digits.
std::string Shown(const std::string& token) {
  return token.size() <= 60
             ? token
             : token.substr(0, 60) + "... (" + std::to_string(token.size()) + " bytes)";
}

// The byte counts at which both ways must write the same texts, from no bytes at all to thousands,
// so that cutting a text short is compared as well as writing it.
const size_t kTextLengths[] = {0, 1, 4, 19, 25, 200, 3000};

// Whether the long way takes the pair, and then agrees with the exact way in every figure; the
// first disagreement is described in `why`.
bool Agrees(const Pair& pair, std::string& why) {
  // Both ways work from the same parsed parts, so a disagreement further down cannot come from
  // parsing. A token that does not parse counts as a failure, which also catches a badly formed
  // row or generated token.
  DecimalParts output;
  DecimalParts answer;
  if (!ParseDecimal(pair.output, output) || !ParseDecimal(pair.answer, answer)) {
    why = "not numbers";
    return false;
  }
  DecimalDecision fast;
  // A refusal is a disagreement here, even for short pairs. Pairs that the long way may rightly
  // turn down belong in LongDecimalRefusedTest instead.
  if (!DecideLong(output, answer, pair.tolerance, fast)) {
    why = "not taken by the long way";
    return false;
  }
  const DecimalDecision exact = DecideExactly(output, answer, pair.tolerance);
  // Accepting alike is not enough: the tolerance reported as applied and the closeness must match
  // too, or the two ways could give one verdict and explain it differently.
  if (fast.accepted != exact.accepted || fast.applied != exact.applied ||
      fast.closeness != exact.closeness) {
    why = "decision: long " + std::to_string(fast.accepted) + "/" +
          std::to_string(static_cast<int>(fast.applied)) + "/" + std::to_string(fast.closeness) +
          ", exact " + std::to_string(exact.accepted) + "/" +
          std::to_string(static_cast<int>(exact.applied)) + "/" + std::to_string(exact.closeness);
    return false;
  }
  // Both kinds are asked for whichever tolerance the pair sets or the decision applied, so each
  // pair that gets this far is held to 2 kinds times 7 lengths, 14 pairs of texts, unless one
  // fails first.
  for (const ToleranceKind kind : {ToleranceKind::kAbsolute, ToleranceKind::kRelative}) {
    for (const size_t bytes : kTextLengths) {
      DifferenceTexts texts;
      if (!LongTexts(output, answer, pair.tolerance, kind, bytes, texts)) {
        why = "texts not taken by the long way";
        return false;
      }
      const DifferenceTexts expected = ExactTexts(output, answer, pair.tolerance, kind, bytes);
      if (texts.difference != expected.difference || texts.allowed != expected.allowed) {
        why = "texts of " + std::to_string(bytes) + " bytes, kind " +
              std::to_string(static_cast<int>(kind)) + ": long \"" + Shown(texts.difference) +
              "\" / \"" + Shown(texts.allowed) + "\", exact \"" + Shown(expected.difference) +
              "\" / \"" + Shown(expected.allowed) + "\"";
        return false;
      }
    }
  }
  return true;
}

// Pairs made from the tests' own exact arithmetic, so that each lands where it is meant to.
class Generator {
 public:
  std::vector<Pair> Pairs(size_t count) {
    std::vector<Pair> pairs;
    for (size_t i = 0; i < count; ++i) pairs.push_back(Make(i));
    return pairs;
  }

 private:
  // A number from 0 to n - 1; n must not be 0, as it is the divisor. Each call draws once from the
  // generator, so adding, dropping or moving a call changes the pairs made after it.
  uint64_t Below(uint64_t n) { return random_() % n; }

  // Digits in blocks: random ones, nines, zeros, so that carries and borrows cross long runs.
  std::string Digits(size_t n) {
    std::string digits;
    // Shape 0, one in four, gives random digits throughout. The other three shapes chain blocks of
    // 1 to 400 digits, each block random, all nines or all zeros.
    const uint64_t shape = Below(4);
    while (digits.size() < n) {
      const size_t block = 1 + Below(shape == 0 ? n : 400);
      const uint64_t kind = shape == 0 ? 0 : Below(3);
      for (size_t j = 0; j < block && digits.size() < n; ++j) {
        digits += kind == 1 ? '9' : kind == 2 ? '0' : static_cast<char>('0' + Below(10));
      }
    }
    // Replacing a leading zero keeps the number exactly n digits long and keeps it from being
    // zero, even when every block came out as zeros.
    if (digits[0] == '0') digits[0] = static_cast<char>('1' + Below(9));
    return digits;
  }

  // The value is the magnitude times ten to the exponent, with either sign equally likely. It is
  // never zero; Make puts in a default OracleNumber where it wants a zero.
  OracleNumber Number(size_t digits, int64_t exponent) {
    OracleNumber number;
    number.magnitude = support::FromDecimalDigits(Digits(digits));
    number.exponent = exponent;
    number.negative = Below(2) == 0;
    return number;
  }

  // A token of the value in one of the grammar's many ways of writing it.
  std::string Token(const OracleNumber& x) {
    const std::string digits = support::DecimalDigits(x.magnitude);
    // The point may fall before the first digit or after the last, so either side can be empty, as
    // in .123 or 123.
    const size_t point = static_cast<size_t>(Below(digits.size() + 1));
    std::string integer = digits.substr(0, point);
    std::string fraction = digits.substr(point);
    // Each digit put behind the point raises the written exponent by one. With digits 12345,
    // exponent -2 and the point after two digits, the fraction 345 gives -2 + 3 = 1, and 12.345e1
    // is 123.45, the same as 12345e-2.
    int64_t written = x.exponent + static_cast<int64_t>(fraction.size());
    const uint64_t zeros = Below(8);
    if (zeros == 0) integer.insert(0, 1 + Below(1500), '0');
    if (zeros == 1) integer.insert(0, 1, '0');
    if (zeros == 2 || zeros == 3) {
      const size_t trailing = zeros == 2 ? 1 + Below(3) : 1 + Below(1500);
      fraction.append(trailing, '0');
      written += static_cast<int64_t>(trailing);
    }
    std::string token = x.negative ? "-" : Below(4) == 0 ? "+" : "";
    token += integer;
    // A fraction needs its point; without one, a bare point at the end is still written a third of
    // the time.
    if (!fraction.empty() || Below(3) == 0) token += '.';
    token += fraction;
    // Keeps a token from having no digit at all when both sides of the point are empty.
    if (integer.empty() && fraction.empty()) token += '0';
    // An exponent other than zero has to be written. A zero one may be left out, and is written
    // half the time so that forms such as e0 and E+0 occur.
    if (written != 0 || Below(2) == 0) {
      token += Below(2) == 0 ? 'e' : 'E';
      if (written < 0) {
        token += '-';
      } else if (Below(3) == 0) {
        token += '+';
      }
      if (Below(4) == 0) token += "000";
      // The minus sign is already in the token, so only the size of the exponent follows, after
      // the extra zeros if they were drawn.
      token += std::to_string(written < 0 ? -written : written);
    }
    return token;
  }

  static OracleNumber Read(const std::string& token) {
    OracleNumber number;
    support::ReadOracleNumber(token, number);
    return number;
  }

  Pair Make(size_t index) {
    static const char* const kEpsilons[] = {"1e-6",
                                            "1e-9",
                                            "0",
                                            "-0",
                                            "0.5",
                                            "1",
                                            "123456789e-20",
                                            "9999999999999999999e-30",
                                            "1e-3000",
                                            "3.5",
                                            "7e-1000",
                                            "0.000100",
                                            "2e1000",
                                            "99.99e-7"};
    const size_t epsilon_count = sizeof kEpsilons / sizeof kEpsilons[0];
    // One pair in eight has an answer of 1 to 40 digits, and the rest have 1000 to 3999. The short
    // ones still have to be taken by the long way, because Agrees fails on a refusal.
    const bool short_pair = Below(8) == 0;
    const size_t length = short_pair ? 1 + Below(40) : 1000 + Below(3000);
    const int64_t exponent = static_cast<int64_t>(Below(2001)) - 1000;
    OracleNumber answer = Number(length, exponent);
    // One answer in 25 is zero. A relative tolerance then allows no difference at all, as the
    // product below is zero.
    if (Below(25) == 0) answer = OracleNumber();
    // Mode 0 draws an absolute epsilon, mode 1 a relative one and mode 2 both. The choice of edge
    // below reads only an epsilon that was drawn.
    const uint64_t mode = Below(3);
    const std::string absolute = mode != 1 ? kEpsilons[Below(epsilon_count)] : "";
    const std::string relative = mode != 0 ? kEpsilons[Below(epsilon_count)] : "";
    // The allowed difference to stand at the edge of: one of the tolerances set.
    const bool by_absolute = mode == 0 || (mode == 2 && Below(2) == 0);
    // The absolute epsilon's size, or the relative epsilon's size times the answer's. With both
    // drawn, the edge chosen may be the tighter or the looser one, so a pair on it can still lie
    // well inside the other tolerance.
    const OracleNumber allowed =
        by_absolute ? support::Abs(Read(absolute))
                    : support::Product(support::Abs(Read(relative)), support::Abs(answer));
    OracleNumber output;
    std::string name;
    // Two draws in six go to the edge, where the two ways are most likely to part, and one to each
    // of the other four kinds.
    const uint64_t kind = Below(6);
    if (kind <= 1) {
      // At the edge, or a unit of some low place to either side of it.
      name = "edge";
      const OracleNumber side = Below(2) == 0 ? allowed : support::Negated(allowed);
      output = support::Sum(answer, side);
      const uint64_t nudge = Below(3);
      if (nudge != 0) {
        // The unit starts from the lowest place that either number uses. With exponents -5 and -8,
        // kind 0 nudges at a place from -11 to -8; kind 1 adds up to length + 4 places, so the
        // nudge can also land among the higher digits. Whether it falls inside or outside the
        // limit depends on the side drawn above.
        const int64_t least = std::min(answer.exponent, allowed.exponent);
        const int64_t place = least - static_cast<int64_t>(Below(4)) +
                              (kind == 1 ? static_cast<int64_t>(Below(length + 5)) : 0);
        const OracleNumber unit = support::Unit(place);
        output = support::Sum(output, nudge == 1 ? unit : support::Negated(unit));
      }
    } else if (kind == 2) {
      // A unit anywhere in the answer's digits: a carry or borrow across its runs.
      name = "unit";
      // The place runs from three below the answer's last digit to three above its first, so the
      // unit can also fall clear of the digits at either end.
      const int64_t place = answer.exponent - 3 + static_cast<int64_t>(Below(length + 6));
      const OracleNumber unit = support::Unit(place);
      output = support::Sum(answer, Below(2) == 0 ? unit : support::Negated(unit));
    } else if (kind == 3) {
      name = "apart";
      // A number drawn on its own, with an exponent within 4 of the answer's. Its digit count is
      // separate, so the two sizes may be far apart.
      output = Number(short_pair ? 1 + Below(40) : 1000 + Below(3000),
                      exponent + static_cast<int64_t>(Below(9)) - 4);
    } else if (kind == 4) {
      name = "sign";
      const uint64_t which = Below(3);
      // Draw 0 negates the answer and draw 2 repeats its value. Draw 1 is finished by the two
      // lines below, which set a fresh nonzero output against a zero answer.
      output = which == 0 ? support::Negated(answer) : which == 1 ? OracleNumber() : answer;
      if (which == 1) output = Number(length, exponent);
      if (which == 1) answer = OracleNumber();
    } else {
      name = "scaled";
      output = answer;
      // Ten times the answer or a tenth of it: the same digits one place apart, so comparing
      // digits without their places would call them equal.
      output.exponent += Below(2) == 0 ? 1 : -1;
    }
    Pair pair;
    pair.name = std::to_string(index) + " " + name;
    pair.output = Token(output);
    pair.answer = Token(answer);
    pair.tolerance = Tolerance(absolute, relative);
    return pair;
  }

  // The fixed seed makes one build repeat the same pairs on each run, so the index in a failure's
  // name finds the same pair again.
  std::mt19937_64 random_{20270101};
};

TEST(LongDecimalTest, AgreesWithTheExactWayOnGeneratedPairs) {
  Generator generator;
  int failures = 0;
  // What the pairs came to, so that a generator gone astray shows: every outcome is met.
  int at_limit = 0;
  int just_beyond = 0;
  int within = 0;
  int beyond = 0;
  int identical = 0;
  for (const Pair& pair : generator.Pairs(600)) {
    std::string why;
    if (!Agrees(pair, why)) {
      ADD_FAILURE() << pair.name << ": " << why << "\n  output " << Shown(pair.output)
                    << "\n  answer " << Shown(pair.answer) << "\n  absolute "
                    << (pair.tolerance.has_absolute ? pair.tolerance.absolute : "-")
                    << ", relative "
                    << (pair.tolerance.has_relative ? pair.tolerance.relative : "-");
      // Ten failures are enough to show a pattern. A failed pair is not counted in the tallies
      // below.
      if (++failures == 10) break;
      continue;
    }
    DecimalParts output;
    DecimalParts answer;
    ParseDecimal(pair.output, output);
    ParseDecimal(pair.answer, answer);
    // The two ways have already agreed on this pair, so the exact decision can sort it for both.
    // Identical pairs are taken out first; closeness 0 alone does not tell the side of the limit,
    // so the verdict splits that group.
    const DecimalDecision decision = DecideExactly(output, answer, pair.tolerance);
    if (decision.closeness == kIdentical) {
      ++identical;
    } else if (decision.closeness == 0 && decision.accepted) {
      ++at_limit;
    } else if (decision.closeness == 0) {
      ++just_beyond;
    } else {
      ++(decision.accepted ? within : beyond);
    }
  }
  // Low floors rather than exact counts, so that a change to the draws does not break them. When
  // ten failures end the loop early, the tallies are cut short and these may fail as well.
  EXPECT_GT(at_limit, 10);
  EXPECT_GT(just_beyond, 10);
  EXPECT_GT(within, 10);
  EXPECT_GT(beyond, 10);
  EXPECT_GT(identical, 3);
  std::cout << "exactly at the limit " << at_limit << ", beyond within a thousandth " << just_beyond
            << ", within " << within << ", beyond " << beyond << ", identical " << identical
            << "\n";
}

std::string Repeat(char c, size_t n) { return std::string(n, c); }

class LongDecimalRowTest : public testing::TestWithParam<Pair> {};

TEST_P(LongDecimalRowTest, AgreesWithTheExactWay) {
  std::string why;
  EXPECT_TRUE(Agrees(GetParam(), why)) << why;
}

// The rows' exponents are written for this length: 1e-3000 is one unit in the last place of 0.
// followed by kNines. Changing 3000 means changing those exponents too.
const std::string kNines = Repeat('9', 3000);
const std::string kZeros = Repeat('0', 3000);

// Several rows come in twos, one on the limit and one past it. In CarryIntoANewDigit the output
// has 3001 nines after the point, so it is 1e-3001 short of 1 and a relative 1e-3001 just allows
// it, while 9e-3002 does not. In MinusZeroAnswer the difference is 1e-3001 as well, equal to the
// absolute epsilon.
INSTANTIATE_TEST_SUITE_P(
    Rows, LongDecimalRowTest,
    testing::Values(
        // 1 - 0.999...9 (3000 nines) is 1e-3000: the borrow runs the whole length.
        Pair{"BorrowAcrossNines", "1", "0." + kNines, Tolerance("1e-3000", "")},
        Pair{"BorrowAcrossNinesJustBeyond", "1", "0." + kNines, Tolerance("0.9e-3000", "")},
        Pair{"CarryIntoANewDigit", "0." + kNines + "9", "1", Tolerance("", "1e-3001")},
        Pair{"CarryIntoANewDigitJustBeyond", "0." + kNines + "9", "1", Tolerance("", "9e-3002")},
        Pair{"ZerosBetween", "1" + kZeros + "1", "1" + kZeros + "0", Tolerance("1", "")},
        Pair{"ZerosBetweenBeyond", "1" + kZeros + "2", "1" + kZeros + "0", Tolerance("1", "")},
        Pair{"RelativeAtTheEdge", "1" + kZeros + "1", "1" + kZeros, Tolerance("", "1e-3000")},
        Pair{"RelativeBelowTheEdge", "1" + kZeros + "1", "1" + kZeros, Tolerance("", "0.99e-3000")},
        Pair{"BothEqual", "1" + kZeros + "1", "1" + kZeros, Tolerance("1", "1e-3000")},
        Pair{"OppositeSigns", "-" + kNines, kNines, Tolerance("1e-6", "1e-6")},
        Pair{"MinusZeroAnswer", "-0." + kZeros + "1", "-0" + kZeros, Tolerance("1e-3001", "-0")},
        Pair{"ZeroOutput", "0e5", kNines + "." + kNines, Tolerance("", "1")},
        Pair{"ZeroTolerance", kNines + "1", kNines + "2", Tolerance("0", "0")},
        Pair{"IdenticalValues", kNines + "e-3000", "0." + kNines + "e0", Tolerance("", "1e-9")},
        Pair{"WrittenExponents", "+" + kNines + "E+000000000000000000003", kNines + "000e-0",
             Tolerance("0.5", "")},
        Pair{"LongestEpsilon", kNines, kNines + "e-1", Tolerance("", "9999999999999999999e-19")},
        // An allowed difference whose coefficient ends in zeros: its leading digits for the
        // closeness are counted with them (10, not 1), as the exact way counts them.
        Pair{"AbsoluteEpsilonWithZerosAtTheEnd", "1" + kZeros + ".00009549773482799437322",
             "1" + kZeros, Tolerance("0.000100", "")},
        Pair{"ProductEndsInZeros", "2" + kZeros + ".0000009549773482799437322", "2" + kZeros,
             Tolerance("", "5e-3007")},
        Pair{"FirstDigitAnother", "5" + kNines, "4" + kNines, Tolerance("", "1e-6")}),
    [](const testing::TestParamInfo<Pair>& row) { return row.param.name; });

// What the long way leaves to the exact way: it must say so, not decide.
class LongDecimalRefusedTest : public testing::TestWithParam<Pair> {};

// Both entry points must refuse, since a caller may ask for texts as well as a decision. The
// tokens themselves have to parse, so that the refusal is about size or tolerance and not about
// grammar.
TEST_P(LongDecimalRefusedTest, LeavesItToTheExactWay) {
  const Pair& pair = GetParam();
  DecimalParts output;
  DecimalParts answer;
  ASSERT_TRUE(ParseDecimal(pair.output, output));
  ASSERT_TRUE(ParseDecimal(pair.answer, answer));
  DecimalDecision decision;
  EXPECT_FALSE(DecideLong(output, answer, pair.tolerance, decision));
  DifferenceTexts texts;
  EXPECT_FALSE(LongTexts(output, answer, pair.tolerance, ToleranceKind::kAbsolute, 200, texts));
  // The public way still decides it, as the exact way does.
  const DecimalDecision exact = DecideExactly(output, answer, pair.tolerance);
  // This overwrites whatever the refused call left in the decision, so nothing here rests on the
  // output of a refusal.
  decision = CompareDecimals(output, answer, pair.tolerance);
  EXPECT_EQ(decision.accepted, exact.accepted);
  EXPECT_EQ(decision.closeness, exact.closeness);
}

// Each row has its own ground for refusal: the size of a written exponent, an epsilon with too
// many digits, a negative one, one that is no number, or values whose exponents lie 100000 apart.
INSTANTIATE_TEST_SUITE_P(
    Rows, LongDecimalRefusedTest,
    testing::Values(
        Pair{"NineteenDigitExponent", kNines + "e1000000000000000000", kNines, Tolerance("1", "")},
        Pair{"TwentyDigitEpsilon", kNines, kNines + "1", Tolerance("12345678901234567891", "")},
        Pair{"NegativeEpsilon", kNines, kNines + "1", Tolerance("", "-1e-6")},
        Pair{"NotANumberEpsilon", kNines, kNines + "1", Tolerance("x", "")},
        Pair{"FarApart", kNines + "e100000", kNines, Tolerance("1", "")}),
    [](const testing::TestParamInfo<Pair>& row) { return row.param.name; });

// Through the public functions, a long pair is decided and written as the exact way does.
TEST(LongDecimalTest, PublicFunctionsTakeTheLongWayAlike) {
  // The two tokens differ only in their first digit, so the difference is exactly 1e3000. The
  // relative tolerance allows about 5e2994 and the absolute one 1e-6, so the pair is beyond both.
  const std::string answer_token = "4" + kNines + "." + kNines;
  const std::string output_token = "5" + kNines + "." + kNines;
  DecimalParts output;
  DecimalParts answer;
  ASSERT_TRUE(ParseDecimal(output_token, output));
  ASSERT_TRUE(ParseDecimal(answer_token, answer));
  // Without this the test could pass on a pair that the public functions do not treat as long, and
  // would then show nothing about that route.
  ASSERT_TRUE(decimal_internal::IsLongPair(output, answer));
  const DecimalTolerance tolerance = Tolerance("1e-6", "1e-6");
  const DecimalDecision decision = CompareDecimals(output, answer, tolerance);
  const DecimalDecision exact = DecideExactly(output, answer, tolerance);
  EXPECT_EQ(decision.accepted, exact.accepted);
  EXPECT_EQ(decision.applied, exact.applied);
  EXPECT_EQ(decision.closeness, exact.closeness);
  // The texts are asked for the tolerance that the decision says it applied, so the two public
  // calls are checked in sequence, the second fed by the first.
  const DifferenceTexts texts =
      DifferenceAndAllowedTexts(output, answer, tolerance, decision.applied, 200);
  const DifferenceTexts expected = ExactTexts(output, answer, tolerance, decision.applied, 200);
  EXPECT_EQ(texts.difference, expected.difference);
  EXPECT_EQ(texts.allowed, expected.allowed);
}

}  // namespace
}  // namespace realcheck
