// Exponents of any length: decisions, closenesses and texts across the edges of 64-bit integers
// (2^62 to 2^66, 10^18 to 10^20) and far beyond, each row against the tests' own exact oracle.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "library/numbers/decimal.h"
#include "tests/support/numbers/big_uint.h"
#include "tests/support/numbers/decimal_oracle.h"
#include "tests/support/numbers/tolerance.h"

namespace realcheck {
namespace {

using support::BigInt;
using support::BigUint;
using support::OracleFigure;

// The mark as its three UTF-8 bytes. CutOff compares and strips bytes, so the mark also takes
// three bytes out of any size limit.
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";
constexpr size_t kShownBytes = 200;  // as realcheck-compare's messages show them

// One comparison, kept as text because the exponents may have hundreds of digits and fit no
// built-in number.
struct Row {
  std::string name;
  std::string output;
  std::string answer;
  std::string absolute;  // empty: not set
  std::string relative;
};

DecimalTolerance Tolerance(const Row& row) {
  return support::Tolerance(row.absolute, row.relative);
}

// A token that does not parse is a non-fatal failure: the parts come back as ParseDecimal left
// them, and the checks after it still run.
DecimalParts Parts(std::string_view token) {
  DecimalParts parts;
  EXPECT_TRUE(ParseDecimal(token, parts)) << token;
  return parts;
}

// Whether `text` ends in the mark of a cut; removes it.
bool CutOff(std::string& text) {
  // The size is tested first: on a shorter text the subtraction would wrap round and compare()
  // would throw.
  const bool cut = text.size() >= kEllipsis.size() &&
                   text.compare(text.size() - kEllipsis.size(), kEllipsis.size(), kEllipsis) == 0;
  if (cut) text.resize(text.size() - kEllipsis.size());
  return cut;
}

// False for an empty text, which is how Shows rejects "1e" and "1e+", where no digit follows the
// sign or the letter.
bool AllDigits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// Whether `text`, as DifferenceText or AllowedText writes it, shows `figure`: written whole, the
// same digits at the same place; cut (marked), a first part of them and the place of the first,
// or of the exponent's first digits when the exponent is cut too.
::testing::AssertionResult Shows(const std::string& text, const OracleFigure& figure) {
  // Zero has no first nonzero digit to place, so it is settled before the parsing, and only the
  // bare "0" will do: "0.0" or "0e5" fails.
  if (figure.zero) {
    if (text == "0") return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << text << " for zero";
  }
  std::string mantissa = text;
  std::string exponent;
  bool exponent_negative = false;
  bool exponent_cut = false;
  const size_t e = text.find('e');
  if (e != std::string::npos) {
    mantissa = text.substr(0, e);
    size_t i = e + 1;
    // Reads the sign and steps past it at once. A plus leaves exponent_negative false, and the
    // bounds test covers a text that ends in 'e'.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) exponent_negative = text[i++] == '-';
    exponent = text.substr(i);
    // When there is an exponent, a mark at the end of the text belongs to it, and must go before
    // the rest can be tested as digits.
    exponent_cut = CutOff(exponent);
    if (!AllDigits(exponent)) return ::testing::AssertionFailure() << text << ": no exponent";
  }
  // CutOff stays on the left of the ||: it also strips the mark, and after a true exponent_cut it
  // would not run at all. A cut exponent makes the whole text count as cut, so the mantissa need
  // only be a first part of the digits.
  const bool cut = CutOff(mantissa) || exponent_cut;
  const size_t point = mantissa.find('.');
  const size_t integer_digits = point == std::string::npos ? mantissa.size() : point;
  std::string digits = mantissa;
  if (point != std::string::npos) digits.erase(point, 1);
  if (!AllDigits(digits)) return ::testing::AssertionFailure() << text << ": not digits";
  // Leading zeros only move the point. "0.0012" has one integer digit and the digits "00012", so
  // three zeros; the value is 0.12e-2, and its place is -2 - (1 - 3) = 0, as befits a text with no
  // exponent.
  const size_t zeros = digits.find_first_not_of('0');
  if (zeros == std::string::npos) return ::testing::AssertionFailure() << text << " for nonzero";
  // From here the digits start with a nonzero one, which the comparison with the figure and the
  // loop that drops trailing zeros both rely on.
  digits.erase(0, zeros);
  // The value's exponent where the text's digits start as they do.
  const BigInt place = figure.magnitude - support::BigIntOf(static_cast<int64_t>(integer_digits) -
                                                            static_cast<int64_t>(zeros));
  const std::string place_digits = support::DecimalDigits(place.magnitude);
  // A cut exponent must have the right sign, be a first part of the true one and be strictly
  // shorter: "12" with the mark fits 1234 but not 12, where nothing was left to cut. A whole
  // exponent must equal the place, sign included.
  if (exponent_cut
          ? place.negative != exponent_negative ||
                place_digits.compare(0, exponent.size(), exponent) != 0 ||
                place_digits.size() <= exponent.size()
          : Compare(support::MakeBigInt(exponent_negative, support::FromDecimalDigits(exponent)),
                    place) != 0) {
    return ::testing::AssertionFailure()
           << text << ": the value has exponent " << support::BigIntText(place).substr(0, 80);
  }
  // Trailing zeros say nothing in a whole text: "2500" and "2.5e3" both become "25". In a cut one
  // they stay, since other digits may follow them, as in "1000" cut from 10001. The loop ends at
  // the first digit at the latest, which is not zero.
  if (!cut) {
    while (digits.back() == '0') digits.pop_back();
  }
  const BigInt shown = support::BigIntOf(static_cast<int64_t>(digits.size()));
  // A cut text may show no more digits than the value has. For a whole one matching digits are not
  // enough: figure.count must be that same number too.
  const bool right = cut ? figure.digits.compare(0, digits.size(), digits) == 0 &&
                               Compare(shown, figure.count) <= 0
                         : digits == figure.digits && Compare(shown, figure.count) == 0;
  if (!right) {
    return ::testing::AssertionFailure()
           << text << ": the value's digits are " << figure.digits.substr(0, 60) << "..., "
           << support::BigIntText(figure.count) << " of them";
  }
  return ::testing::AssertionSuccess();
}

// log10 of 0.ddd..., from the leading digits.
long double LeadingLog(const std::string& digits) {
  // The leading "0." keeps the number below 1 however many digits there are, and the first 19 are
  // ample for a result used to a thousandth. "25" gives log10(0.25), about -0.602.
  return std::log10(std::stold("0." + digits.substr(0, 19)));
}

// The closeness the library must give, within a thousandth, as the oracle's figures say; false
// where the clamp's edge makes it either.
bool ExpectedCloseness(const support::HugeDecision& exact, int64_t& closeness, bool& exactly) {
  exactly = true;
  // Tested before the allowed figure: when both are zero, equal numbers under a zero tolerance,
  // the answer is kIdentical and not kBeyondLimit.
  if (exact.difference.zero) {
    closeness = kIdentical;
    return true;
  }
  // A nonzero difference over a zero allowance has no finite ratio, so no logarithm can be taken.
  if (exact.allowed.zero) {
    closeness = kBeyondLimit;
    return true;
  }
  // How many powers of ten the difference stands above the allowance, negative when below. It
  // stays a BigInt because the magnitudes themselves may not fit in 64 bits.
  const BigInt places = exact.difference.magnitude - exact.allowed.magnitude;
  const BigUint near(uint64_t{1} << 49);
  const BigUint far(uint64_t{1} << 51);
  // So far out the leading digits, worth less than one place, cannot matter: only the sign decides
  // which end of the range is expected.
  if (Compare(places.magnitude, far) > 0) {
    closeness = places.negative ? -kClosenessRange : kClosenessRange;
    return true;
  }
  // Between 2^49 and 2^51 places no value is foretold, and the caller leaves the closeness
  // unchecked against the oracle.
  if (Compare(places.magnitude, near) > 0) return false;
  exactly = false;
  // A thousand times log10(difference / allowed), rounded down. For 0.5 against 1 the magnitudes
  // are 0 and 1, so places is -1; the logs give -0.301 + 1 = 0.699, floored to 698, and the sum is
  // -302. With places at most 2^49, the product is about 5.6e17 and fits in 64 bits.
  closeness = 1000 * support::SmallValue(places) +
              static_cast<int64_t>(std::floor(
                  1000 * (LeadingLog(exact.difference.digits) - LeadingLog(exact.allowed.digits))));
  return true;
}

// Holds the library to the oracle on one row: first the decision, then the same decision with a
// prepared tolerance, then the texts, each alone and as a pair. Its own checks are non-fatal, so
// one bad row does not hide those after it.
void ExpectAsTheOracle(const Row& row) {
  // Some rows have coefficients of over 300 digits and exponents of a thousand, hence the cuts to
  // 80 characters.
  SCOPED_TRACE(row.name + ": output " + row.output.substr(0, 80) + ", answer " +
               row.answer.substr(0, 80) + ", absolute '" + row.absolute.substr(0, 80) +
               "', relative '" + row.relative.substr(0, 80) + "'");
  // The oracle is given the row's own text, not the parts that the library parsed from it.
  const support::HugeDecision exact =
      support::OracleCompareHuge(row.output, row.answer, row.absolute, row.relative);
  const DecimalParts output = Parts(row.output);
  const DecimalParts answer = Parts(row.answer);
  const DecimalTolerance tolerance = Tolerance(row);
  const DecimalDecision decision = CompareDecimals(output, answer, tolerance);
  EXPECT_EQ(decision.accepted, exact.accepted);
  EXPECT_EQ(decision.applied == ToleranceKind::kAbsolute, exact.absolute_applied);
  // Preparing the tolerance must change nothing, so the closeness has to agree as well as the
  // verdict.
  const DecimalDecision prepared = CompareDecimals(output, answer, PrepareTolerance(tolerance));
  EXPECT_EQ(prepared.accepted, decision.accepted);
  EXPECT_EQ(prepared.closeness, decision.closeness);
  int64_t closeness = 0;
  bool exactly = true;
  if (ExpectedCloseness(exact, closeness, exactly)) {
    if (exactly) {
      EXPECT_EQ(decision.closeness, closeness);
    } else {
      // Near a whole thousandth, rounding in the floating-point logs can tip the floor to the
      // neighbouring integer, so one step either way is accepted.
      EXPECT_GE(decision.closeness, closeness - 1);
      EXPECT_LE(decision.closeness, closeness + 1);
    }
  }
  // Taken from the oracle rather than from the decision, so that a wrong choice of tolerance there
  // does not also upset the check of the allowed text.
  const ToleranceKind applied =
      exact.absolute_applied ? ToleranceKind::kAbsolute : ToleranceKind::kRelative;
  const std::string difference = DifferenceText(output, answer, kShownBytes);
  const std::string allowed = AllowedText(answer, tolerance, applied, kShownBytes);
  EXPECT_LE(difference.size(), kShownBytes);
  EXPECT_LE(allowed.size(), kShownBytes);
  EXPECT_TRUE(Shows(difference, exact.difference));
  EXPECT_TRUE(Shows(allowed, exact.allowed));
  // And as one message shows them, in one notation.
  const DifferenceTexts texts =
      DifferenceAndAllowedTexts(output, answer, tolerance, applied, kShownBytes);
  EXPECT_TRUE(Shows(texts.difference, exact.difference));
  EXPECT_TRUE(Shows(texts.allowed, exact.allowed));
  // A bare "0" reads the same in either notation, so only a pair of nonzero texts must both have
  // an exponent or both lack one.
  if (texts.difference != "0" && texts.allowed != "0") {
    EXPECT_EQ(texts.difference.find('e') == std::string::npos,
              texts.allowed.find('e') == std::string::npos)
        << texts.difference << ", " << texts.allowed;
  }
}

// The pairs where exponents were found wrapping round modulo 2^64, as they were met.
TEST(ExponentTest, TheWrappedExponentsAsTheOracle) {
  // Modulo 2^64 these would look harmless: 18446744073709551616 is 2^64 itself, so the first
  // output would read as 1e0, equal to its answer, and 8e18446744073709551617 as 8e1. In the third
  // row the two exponents lie exactly 2^64 apart.
  const Row rows[] = {
      {"OneAgainstTenToTheTwoToThe64", "1e18446744073709551616", "1", "1e-6", ""},
      {"EightyAgainstItsPower", "8e18446744073709551617", "8e1", "1e-6", ""},
      {"ApartByTwoToThe64", "337e-9223372036854775809", "337e9223372036854775807", "0", ""},
      {"EpsilonOfTwoToThe64", "407458", "4074.57", "1e18446744073709551616", ""},
      {"EpsilonOfMinusTwoToThe64", "2", "1", "1e-18446744073709551616", ""},
      {"EpsilonAndOutputOfTwoToThe64", "1e18446744073709551616", "5", "1e18446744073709551616", ""},
      {"AbsoluteAgainstRelativeApart", "089558888798441130297999980814E-018446744073709551644",
       "89558888888000019186e-18446744073709551635", "1e-9", "1e-9"},
      {"DifferenceOfAHugeOutput", "68307e18446744073709551617", "45871", "1e-6", ""},
      {"DifferenceOfATinyAnswer", "1", "1e-18446744073709551616", "1e-6", ""},
      {"NineteenNinesApart", "1e9999999999999999999", "2e9999999999999999999", "1", ""},
      {"TwentyNinesApart", "1e99999999999999999999", "2e99999999999999999999", "1", ""},
  };
  for (const Row& row : rows) ExpectAsTheOracle(row);
}

// The rows' verdicts, typed: what the oracle must say of them too.
TEST(ExponentTest, TheWrappedExponentsDecidedRightly) {
  // Verdicts set by hand catch a mistake that the library and the oracle might share. The limit
  // itself is accepted: 1eN against 2eN differs by 1eN, and passes with an absolute tolerance of
  // 1eN. Names stay empty, as the failure messages show the numbers.
  const struct {
    Row row;
    bool accepted;
  } rows[] = {
      {{"", "1e18446744073709551616", "1", "1e-6", ""}, false},
      {{"", "8e18446744073709551617", "8e1", "1e-6", ""}, false},
      {{"", "337e-9223372036854775809", "337e9223372036854775807", "0", ""}, false},
      {{"", "407458", "4074.57", "1e18446744073709551616", ""}, true},
      {{"", "2", "1", "1e-18446744073709551616", ""}, false},
      {{"", "1e18446744073709551616", "5", "1e18446744073709551616", ""}, true},
      {{"", "089558888798441130297999980814E-018446744073709551644",
        "89558888888000019186e-18446744073709551635", "1e-9", "1e-9"},
       true},
      {{"", "1e9999999999999999999", "2e9999999999999999999", "1", ""}, false},
      {{"", "1e9999999999999999999", "2e9999999999999999999", "1e9999999999999999999", ""}, true},
      {{"", "1e99999999999999999999", "2e99999999999999999999", "1", ""}, false},
      {{"", "1e+000000000000000000000000000001", "10", "0", ""}, true},
      {{"", "1e-000000000000000000000000000001", "0.1000000000000000000001", "0", ""}, false},
      {{"", "-1e-99999999999999999999", "1e-99999999999999999999", "2e-99999999999999999999", ""},
       true},
  };
  for (const auto& row : rows) {
    const Row& r = row.row;
    EXPECT_EQ(CompareDecimals(Parts(r.output), Parts(r.answer), Tolerance(r)).accepted,
              row.accepted)
        << r.output << " against " << r.answer;
    EXPECT_EQ(support::OracleCompareHuge(r.output, r.answer, r.absolute, r.relative).accepted,
              row.accepted)
        << r.output << " against " << r.answer;
  }
}

// The exponents at the edges: of 2^62 to 2^66 and 10^18 to 10^20, a step to either side, and
// far beyond 64 bits.
std::vector<BigUint> Edges() {
  std::vector<BigUint> edges;
  auto around = [&](const BigUint& edge) {
    edges.push_back(edge - BigUint(1));
    edges.push_back(edge);
    edges.push_back(edge + BigUint(1));
  };
  // 2^63 is the first value beyond a signed 64-bit integer and 2^64 the first beyond an unsigned
  // one. Of the powers of ten below, 10^18 fits both, 10^19 only the unsigned one and 10^20
  // neither.
  for (int bits = 62; bits <= 66; ++bits) around(BigUint(1).ShiftedLeft(bits));
  for (int64_t digits = 18; digits <= 20; ++digits) around(support::PowerOfTen(digits));
  // A multiple of 2^64, so its low 64 bits are all zero; its neighbours would wrap to the largest
  // unsigned value and to 1.
  around(support::PowerOfTen(300));
  // 10^999 is a multiple of 2^64 as well, so the low 64 bits of this sum are exactly 2^63, one
  // past the largest signed value.
  edges.push_back(support::PowerOfTen(999) + BigUint(uint64_t{1} << 63));
  return edges;
}

std::string Text(const BigUint& value) { return support::DecimalDigits(value); }

// The ways a long exponent meets the comparison, for one exponent E of the edges.
std::vector<Row> RowsFor(const BigUint& e) {
  const std::string d = Text(e);
  const std::string below = Text(e - BigUint(1));
  const std::string above = Text(e + BigUint(1));
  // Rounded down, with the odd unit left to `lower`, so the two always add up to E. For E = 2^64 +
  // 1 they are 2^63 and 2^63 + 1, and the exponents `upper` and -`lower` lie exactly E apart.
  const BigUint half = e.ShiftedRight(1);
  const std::string upper = Text(half);
  const std::string lower = Text(e - half);
  // 10^301 + 1 against 10^301: 302 digits each, differing by 1 in the last place, so a tolerance
  // of 1 is just enough and 0.999... with 300 nines just too small.
  const std::string ones = "1" + std::string(300, '0') + "1";
  const std::string tens = "1" + std::string(301, '0');
  // Many rows come in pairs about a limit. 2eE against 1eE differs by 1eE, allowed by 1eE but not
  // by 9.99e(E-1), which is 0.999eE. 2.5 against 2 differs by 0.5, exactly 0.25 * 2, so 0.2499
  // falls short. A relative 2e-E times an answer of 2eE is 4, which lies between the absolute 3
  // and 5 of two neighbouring rows.
  return {
      // A number of that exponent against a small one.
      {"OneAgainstOne", "1e" + d, "1", "1e-6", ""},
      {"OneAgainstItsTenth", "1e" + d, "1e" + below, "1e-6", ""},
      {"TinyAgainstOne", "1e-" + d, "1", "1e-6", ""},
      {"TinyAgainstOneWithinOne", "1e-" + d, "1", "1", ""},
      {"TinyAgainstMinusOneWithinOne", "1e-" + d, "-1", "1", ""},
      {"TinyAgainstZero", "-1e-" + d, "0", "1e-" + above, ""},
      {"HugeDifferenceOfDigits", "68307e" + above, "45871", "1e-6", ""},
      // Both of that exponent.
      {"TwiceApart", "2e" + d, "1e" + d, "1", ""},
      {"TwiceApartWithinIt", "2e" + d, "1e" + d, "1e" + d, ""},
      {"TwiceApartJustBeyond", "2e" + d, "1e" + d, "9.99e" + below, ""},
      {"TwiceApartRelative", "2e" + d, "1e" + d, "", "1"},
      {"TwiceApartRelativeBeyond", "2e" + d, "1e" + d, "", "0.999"},
      {"OppositeSignsRelative", "-4e" + d, "4e" + d, "", "2"},
      {"OppositeSignsRelativeBeyond", "-4e" + d, "4e" + d, "", "1.9999"},
      {"RelativeOnItsLimit", "2.5e-" + d, "2e-" + d, "", "0.25"},
      {"RelativeBeyondItsLimit", "2.5e-" + d, "2e-" + d, "", "0.2499"},
      // Apart by E, half of it on each side.
      {"ApartByIt", "337e" + upper, "337e-" + lower, "0", ""},
      {"ApartByItWithinIt", "337e" + upper, "337e-" + lower, "337e" + upper, ""},
      {"ApartByItJustBeyond", "337e" + upper, "-337e-" + lower, "337e" + upper, ""},
      // ε of that exponent.
      {"EpsilonOfIt", "407458", "4074.57", "1e" + d, ""},
      {"EpsilonOfItsInverse", "2", "1", "1e-" + d, ""},
      {"EpsilonAndOutputOfIt", "1e" + d, "5", "1e" + d, ""},
      {"EpsilonAndOutputOfItBeyond", "1e" + d, "-5", "1e" + d, ""},
      {"EpsilonSmallerByOne", "1e" + d, "0", "9e" + below, ""},
      // Relative ε * |a|, its exponent the sum of two long ones.
      {"RelativeTimesAnswerCancel", "1", "2e" + d, "", "2e-" + d},
      {"RelativeTimesAnswerAgainstAbsolute", "2e" + d, "2e" + d, "3", "2e-" + d},
      {"AbsoluteAgainstRelativeTimesAnswer", "2e" + d, "2e" + d, "5", "2e-" + d},
      {"RelativeTimesAnswerOnItsLimit", "7", "3e" + upper, "", "1e-" + upper},
      {"RelativeTimesAnswerDoubled", "2e" + d, "1e-" + d, "", "1e" + above},
      // The same exponent written otherwise.
      {"LeadingZerosAndPlus", "1e+000" + d, "1e" + d, "0", ""},
      {"LeadingZerosNegative", "1e-0000" + d, "1e-" + d, "0", ""},
      {"TenTimesOneBelow", "10e" + below, "1e+" + d, "0", ""},
      {"OneAbove", "1e" + above, "1e" + d, "0", ""},
      {"PointMovesIt", "0.01e" + above, "1e" + below, "0", ""},
      // Hundreds of digits beside it.
      {"LongCoefficientsOneApart", ones + "e" + d, tens + "e" + d, "1e" + d, ""},
      {"LongCoefficientsJustBeyond", ones + "e" + d, tens + "e" + d,
       "0." + std::string(300, '9') + "e" + d, ""},
      {"LongCoefficientAgainstOne", "-" + ones + "e-" + d, "1", "1", ""},
  };
}

// No verdicts are listed here: each row at each edge is judged by the oracle alone.
TEST(ExponentTest, TheEdgesOf64BitsAsTheOracle) {
  for (const BigUint& e : Edges()) {
    for (const Row& row : RowsFor(e)) {
      // A copy, since the row is const and its name must also tell the edge; 30 digits of it are
      // kept because the longest has a thousand.
      Row named = row;
      named.name += " at " + Text(e).substr(0, 30);
      ExpectAsTheOracle(named);
    }
  }
}

}  // namespace
}  // namespace realcheck
