// Exact decimals: the grammar, the decisions against the tests' own exact oracle (tables, then a
// generated sweep whose pairs sit on and next to the boundary), the closeness and the texts.
#include "library/numbers/decimal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/numbers/decimal_oracle.h"
#include "tests/support/numbers/tolerance.h"
#include "tests/support/random.h"
#include "tests/support/sweep.h"

namespace realcheck {
namespace {

using support::OracleNumber;

// The UTF-8 bytes of U+2026, the mark a cut text carries. It is three bytes long, which matters
// wherever a limit is compared with the size of a text in bytes.
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

// The parts are views into the token's own bytes, so the token has to outlive them. A temporary
// passed here lasts to the end of the full expression, which is why calls such as
// CompareDecimals(Parts(a + "1"), ...) work, but the result must not be kept in a variable beyond
// a temporary token.
DecimalParts Parts(std::string_view token) {
  DecimalParts parts;
  // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot stand
  // in a function that returns one. After a refused token the test goes on with whatever the parts
  // hold.
  EXPECT_TRUE(ParseDecimal(token, parts)) << token;
  return parts;
}

// The same token read by the tests' own reader, which gives an expected value that does not pass
// through ParseDecimal.
OracleNumber Oracle(std::string_view token) {
  OracleNumber number;
  EXPECT_TRUE(support::ReadOracleNumber(token, number)) << token;
  return number;
}

using support::Tolerance;

// ---------------------------------------------------------------------------------------------
// The grammar.

struct AcceptedRow {
  // The pieces below are expected as written: leading zeros stay ("007", "0009"), and a missing
  // piece is the empty string. "1." and "1" therefore split alike, and the sign of the exponent is
  // held apart from its digits.
  const char* token;
  bool negative;
  const char* integer;
  const char* fraction;
  bool exponent_negative;
  const char* exponent;
};

// Covers each optional piece present and absent: the sign, the digits on either side of the point,
// the exponent and its sign. "-0" keeps its negative flag although its value is zero.
TEST(ParseDecimalTest, AcceptsTheGrammarsNumbersAndSplitsThem) {
  const AcceptedRow rows[] = {
      {"0", false, "0", "", false, ""},
      {"1.", false, "1", "", false, ""},
      {".5", false, "", "5", false, ""},
      {"+3", false, "3", "", false, ""},
      {"-0", true, "0", "", false, ""},
      {"1e-0009", false, "1", "", true, "0009"},
      {"1.e5", false, "1", "", false, "5"},
      {"-.5E+10", true, "", "5", false, "10"},
      {"007.250", false, "007", "250", false, ""},
      {"12.34e+999999999999", false, "12", "34", false, "999999999999"},
      {"+.0e0", false, "", "0", false, "0"},
  };
  for (const AcceptedRow& row : rows) {
    SCOPED_TRACE(row.token);
    DecimalParts parts;
    // ASSERT stops the test at the first refused row, since the parts of a refused token say
    // nothing worth comparing.
    ASSERT_TRUE(ParseDecimal(row.token, parts));
    EXPECT_EQ(parts.negative, row.negative);
    EXPECT_EQ(parts.integer, row.integer);
    EXPECT_EQ(parts.fraction, row.fraction);
    EXPECT_EQ(parts.exponent_negative, row.exponent_negative);
    EXPECT_EQ(parts.exponent, row.exponent);
  }
}

// 2^20 digits on each side of the point and a 5000-digit exponent. An exponent of that length fits
// no machine integer, so the parser has to hand it on as text instead of converting or refusing
// it.
TEST(ParseDecimalTest, AcceptsDigitsAndExponentsOfAnyLength) {
  const std::string digits(1 << 20, '7');
  const std::string token = "-" + digits + "." + digits + "e-" + std::string(5000, '9');
  DecimalParts parts;
  ASSERT_TRUE(ParseDecimal(token, parts));
  EXPECT_EQ(parts.integer.size(), digits.size());
  EXPECT_EQ(parts.fraction.size(), digits.size());
  EXPECT_EQ(parts.exponent.size(), 5000u);
}

TEST(ParseDecimalTest, RefusesWhatIsNotANumberOfTheGrammar) {
  using namespace std::string_literals;
  // The rows cover missing digits, doubled signs and points, trailing or leading spaces, and
  // spellings that C's number parsers or other languages take, such as hexadecimal, "inf" and
  // "1_000". The row with a null byte is a std::string literal (the s suffix), because a plain
  // literal converted from a pointer would end before the null and become the valid "1".
  const std::string refused[] = {"",     ".",     "+",     "-",    "+-1",  "1e",   "1.e",   "1e+",
                                 "e5",   ".e5",   "0x10",  "1,5",  "inf",  "-inf", "nan",   "NaN",
                                 "∞",    "0x1p0", "1 ",    " 1",   "1e5.", "1..2", "1.2.3", "1e5e5",
                                 "1E-",  "--1",   "1_000", "١",    "1\0"s, "1d5",  "1f",    "+.",
                                 "-.e1", "1e+-5", "1ee5",  "+1e2x"};
  for (const std::string& token : refused) {
    DecimalParts parts;
    EXPECT_FALSE(ParseDecimal(token, parts)) << token;
  }
}

// Tokens of every length up to 40, each alone in a buffer of its own size (so that the
// sanitizers see any read beyond it) or followed by more digits that must not count.
TEST(ParseDecimalTest, ReadsTheTokenAndNothingBeyondIt) {
  // 44 digits, so that substr(0, length) really has the wanted length for every length up to 40.
  const std::string digits = "98765432109876543210987654321098765432101234";
  for (size_t length = 1; length <= 40; ++length) {
    // Five shapes for each length: bare digits, a sign with a trailing point, a fraction after
    // "0.", a bare fraction with a negative exponent, and digits with a positive exponent of one
    // to six digits, for example "E+1000" at length 3.
    for (const std::string& token :
         {digits.substr(0, length), "-" + digits.substr(0, length) + ".",
          "0." + digits.substr(0, length), "." + digits.substr(0, length) + "e-7",
          digits.substr(0, length) + "E+1" + std::string(length % 6, '0')}) {
      SCOPED_TRACE(token);
      // Exactly the token's bytes with no terminator, so a read of even one byte more leaves the
      // allocation.
      const std::unique_ptr<char[]> alone(new char[token.size()]);
      std::memcpy(alone.get(), token.data(), token.size());
      // The second way to catch an overrun: if the parser ran on past the view, these digits would
      // lengthen the last number and change the value checked below.
      const std::string followed = token + "123456789";
      for (const std::string_view view : {std::string_view(alone.get(), token.size()),
                                          std::string_view(followed).substr(0, token.size())}) {
        DecimalParts parts;
        ASSERT_TRUE(ParseDecimal(view, parts));
        // A copy with the small value marked as not read. The decision and the text have to come
        // out the same whether the parts bring that value with them or leave just their digits to
        // work from.
        DecimalParts unread = parts;
        unread.small = DecimalParts::Small::kUnread;
        const DecimalParts same = Parts(token);
        for (const DecimalParts& read : {parts, unread}) {
          // With an absolute ε of 0 a pair is accepted only when the two values are equal, so this
          // is an exact equality check on what was read from the view.
          EXPECT_TRUE(CompareDecimals(read, same, Tolerance("0", "")).accepted);
          EXPECT_EQ(DifferenceText(read, Parts("0"), 200), DifferenceText(same, Parts("0"), 200));
        }
        // The same number with one more digit 1 at the end of its fraction, put before any
        // exponent: "98E+100" becomes "98.1E+100" and "0.98" becomes "0.981". The min is needed
        // for a token without an exponent, where find_first_of gives npos and substr from there
        // would throw.
        const std::string one_more =
            token.substr(0, token.find_first_of("eE")) +
            (token.find('.') == std::string::npos ? ".1" : "1") +
            token.substr(std::min(token.size(), token.find_first_of("eE")));
        // The added digit changes the value, however long the token is, so a parser or comparison
        // that dropped the last digits would wrongly accept here.
        EXPECT_FALSE(CompareDecimals(parts, Parts(one_more), Tolerance("0", "")).accepted)
            << one_more;
      }
    }
  }
}

// The grammar as an automaton of the tests' own: its states are what has been read so far.
bool MatchesGrammar(std::string_view token) {
  // The values are the row numbers of the table below, so a state added or moved here needs its
  // row added or moved too.
  enum State {
    kStart,
    kSign,
    kInteger,
    kIntegerPoint,
    kBarePoint,
    kFraction,
    kE,
    kESign,
    kExponent
  };
  // The column numbers of the table, in the same order as the entries of each row.
  enum Class { kDigit, kPlusMinus, kPoint, kLetterE, kOther };
  // Marks a transition the grammar does not have. It is no state, which is why the running state
  // is kept as an int.
  constexpr int kNone = -1;
  // next[state][class]
  constexpr int next[9][5] = {
      {kInteger, kSign, kBarePoint, kNone, kNone},  // start
      {kInteger, kNone, kBarePoint, kNone, kNone},  // after the sign
      {kInteger, kNone, kIntegerPoint, kE, kNone},  // digits
      {kFraction, kNone, kNone, kE, kNone},         // digits and a point
      {kFraction, kNone, kNone, kNone, kNone},      // a point alone
      {kFraction, kNone, kNone, kE, kNone},         // digits after the point
      {kExponent, kESign, kNone, kNone, kNone},     // e
      {kExponent, kNone, kNone, kNone, kNone},      // e and its sign
      {kExponent, kNone, kNone, kNone, kNone},      // the exponent's digits
  };
  int state = kStart;
  for (char c : token) {
    const Class kind = c >= '0' && c <= '9'   ? kDigit
                       : c == '+' || c == '-' ? kPlusMinus
                       : c == '.'             ? kPoint
                       : c == 'e' || c == 'E' ? kLetterE
                                              : kOther;
    // Worked on "-.5e7": sign, bare point, fraction, e, exponent, which is accepted. On ".e5" the
    // bare point has no transition for the letter and the token is refused at its second byte.
    state = next[state][kind];
    if (state == kNone) return false;
  }
  // A token may end after digits, after digits and a point, or inside a fraction or exponent. The
  // point with digits before it and the bare point are separate states because "1." is a number
  // and "." is not; the empty token ends in kStart and is refused.
  return state == kInteger || state == kIntegerPoint || state == kFraction || state == kExponent;
}

// Short strings of the grammar's own bytes and a few others, against the automaton.
TEST(ParseDecimalTest, AgreesWithTheGrammarOnGeneratedStrings) {
  // The same seed gives the same strings, so a failure can be run again.
  support::Random random(support::SeedFromEnvironment(0x6A4A));
  const uint64_t count = 100000 * support::SweepScale();
  for (uint64_t i = 0; i < count; ++i) {
    std::string token;
    const int length = random.Int(0, 14);
    // 16 of the 25 bytes are digits, which keeps enough of the strings inside the grammar for the
    // checks on accepted tokens. The byte 0x80 is negative where char is signed, so it tests the
    // parser's handling of bytes outside ASCII.
    for (int k = 0; k < length; ++k) token += random.Pick("0123456789012345.+-eE x\x80,");
    DecimalParts parts;
    const bool accepted = ParseDecimal(token, parts);
    // Both directions count: a token accepted outside the grammar fails here as well as one
    // refused inside it.
    ASSERT_EQ(accepted, MatchesGrammar(token)) << token;
    if (!accepted) continue;
    // The parts are the token's pieces, and their value is the token's.
    const std::string sign = token[0] == '+' || token[0] == '-' ? token.substr(0, 1) : "";
    EXPECT_EQ(parts.negative, sign == "-") << token;
    const char* const begin = token.data();
    // Compares addresses, not text: the integer part must be a view into the token itself, and it
    // starts right after the sign even when it is empty, as in ".5".
    EXPECT_EQ(parts.integer.data(), begin + sign.size()) << token;
    if (token.find('.') != std::string::npos) {
      // One past the integer's end is the point, and the fraction starts after it. Without a point
      // nothing is asked of the fraction's address.
      EXPECT_EQ(parts.fraction.data(), parts.integer.data() + parts.integer.size() + 1) << token;
    }
    // In an accepted token an e has at least one digit after it, so an empty exponent means that
    // there was no e at all.
    EXPECT_EQ(parts.exponent.empty(), token.find_first_of("eE") == std::string::npos) << token;
    if (!parts.exponent.empty()) {
      // The exponent is the last piece of the grammar, so its view has to end exactly where the
      // token ends.
      EXPECT_EQ(parts.exponent.data() + parts.exponent.size(), begin + token.size()) << token;
    }
    EXPECT_EQ(parts.exponent_negative,
              token.find("e-") != std::string::npos || token.find("E-") != std::string::npos)
        << token;
    // The small coefficient and exponent are looked at only when the parser says that the number
    // fits them. They are put into an oracle number that keeps the token's sign and compared by
    // value, so any split that means the same number passes, such as 15 with exponent -1 or 150
    // with exponent -2.
    if (parts.small == DecimalParts::Small::kFits) {
      OracleNumber value = Oracle(token);
      value.magnitude = support::BigUint(parts.small_coefficient);
      value.exponent = parts.small_exponent;
      EXPECT_EQ(CompareOracle(value, Oracle(token)), 0) << token;
    }
  }
}

// The short shape is read word by word with a point moved out of the way: every length up to
// the 19 digits it allows, the point anywhere, against ParseDecimal and the oracle; each token
// alone in its allocation, where a sanitizer sees any read beyond it.
TEST(ParseShortDecimalTest, AgreesWithParseDecimalOnGeneratedStrings) {
  support::Random random(support::SeedFromEnvironment(0x5807));
  const uint64_t count = 200000 * support::SweepScale();
  for (uint64_t i = 0; i < count; ++i) {
    std::string token;
    // Lengths up to 22 go past the 19 digits of the short shape, so the switch from accepting to
    // refusing is crossed as well.
    const int length = random.Int(0, 22);
    // Three times in four the bytes are digits alone, since mixed strings are mostly refused. The
    // '/' and ':' are the ASCII neighbours of '0' and '9', where a digit test that is off by one
    // shows.
    const char* const bytes = random.OneIn(4) ? "0123456789.+-eE x/:" : "0123456789";
    for (int k = 0; k < length; ++k) token += random.Pick(bytes);
    // The point replaces a byte at any position, first and last included, and so keeps the length
    // as drawn. The sign on the next line replaces the first byte and may wipe out that point
    // again.
    if (!token.empty() && random.OneIn(2)) token[random.Below(token.size())] = '.';
    if (!token.empty() && random.OneIn(3)) token[0] = random.OneIn(2) ? '-' : '+';
    DecimalParts parts;
    const bool number = ParseDecimal(token, parts);
    const size_t digits = parts.integer.size() + parts.fraction.size();
    // The expected answer: a number of the grammar with no exponent and at most 19 digits,
    // counting leading zeros. 19 digits always fit an unsigned 64-bit coefficient, since 10^19 - 1
    // is below 2^64, while 20 may not.
    const bool short_shape = number && parts.exponent.empty() && digits <= 19 &&
                             token.find_first_of("eE") == std::string::npos;
    const std::unique_ptr<char[]> alone(new char[token.size()]);
    // An empty token gets an allocation of no bytes, so there is nothing to copy and a read of any
    // byte is out of bounds.
    if (!token.empty()) std::memcpy(alone.get(), token.data(), token.size());
    ShortDecimal value;
    // The two must agree on refusal as well: a number outside the short shape has to be turned
    // down, not read in part.
    ASSERT_EQ(ParseShortDecimal(std::string_view(alone.get(), token.size()), value), short_shape)
        << token;
    if (!short_shape) continue;
    EXPECT_EQ(value.negative, parts.negative) << token;
    OracleNumber read = Oracle(token);
    read.magnitude = support::BigUint(value.coefficient);
    read.exponent = value.exponent;
    EXPECT_EQ(CompareOracle(read, Oracle(token)), 0) << token;
    // The exponent counts the fraction's digits as written, with trailing zeros kept: "1.50" has
    // to give coefficient 150 and exponent -2, not 15 and -1.
    EXPECT_EQ(value.exponent, -static_cast<int32_t>(parts.fraction.size())) << token;
  }
}

TEST(IsToleranceTest, NonNegativeNumbersOnly) {
  // What counts is the value and not the sign: "-0" and "-0.000e5" are zero and so pass, while
  // "-1e-9" is below zero and fails. There is no upper bound, and text outside the grammar, the
  // empty string included, is no tolerance.
  const struct {
    const char* epsilon;
    bool tolerance;
  } rows[] = {
      {"1e-6", true},     {"0", true},        {"-0", true},       {"-0.000e5", true},
      {".0", true},       {"+1", true},       {"1e999999", true}, {"-1e-9", false},
      {"-0.0001", false}, {"0x1p-20", false}, {"", false},        {"1e-6 ", false},
  };
  for (const auto& row : rows) EXPECT_EQ(IsTolerance(row.epsilon), row.tolerance) << row.epsilon;
}

// ---------------------------------------------------------------------------------------------
// Decisions, by hand.

struct DecisionRow {
  // Goes into the trace of a failure, so it names the property that the row shows.
  const char* name;
  std::string output;
  std::string answer;
  std::string absolute;  // empty: not set
  std::string relative;
  bool accepted;
  // The tolerance the decision was measured against. It is checked for refused pairs too.
  ToleranceKind applied;
};

constexpr ToleranceKind kAbs = ToleranceKind::kAbsolute;
constexpr ToleranceKind kRel = ToleranceKind::kRelative;

// Decides each row twice, with the tolerance as given and with its prepared form. The rows state
// no closeness, but the two ways still have to agree on it.
void ExpectDecision(const DecisionRow& row) {
  SCOPED_TRACE(std::string(row.name) + ": " + row.output + " against " + row.answer);
  const DecimalTolerance tolerance = Tolerance(row.absolute, row.relative);
  const DecimalDecision decision = CompareDecimals(Parts(row.output), Parts(row.answer), tolerance);
  EXPECT_EQ(decision.accepted, row.accepted);
  EXPECT_EQ(decision.applied, row.applied);
  const DecimalDecision prepared =
      CompareDecimals(Parts(row.output), Parts(row.answer), PrepareTolerance(tolerance));
  EXPECT_EQ(prepared.accepted, decision.accepted);
  EXPECT_EQ(prepared.applied, decision.applied);
  EXPECT_EQ(prepared.closeness, decision.closeness);
}

TEST(CompareDecimalsTest, TheIssuesTable) {
  // In binary doubles 0.8 - 0.7 comes out slightly above 0.1 and the first pair would be refused.
  // On the exact decimals the difference is 0.1 and equals ε, which accepts.
  const DecisionRow rows[] = {
      {"DifferenceExactlyATenth", "0.8", "0.7", "0.1", "", true, kAbs},
      {"OneMillionthAbove", "1.000001", "1", "1e-6", "", true, kAbs},
  };
  for (const DecisionRow& row : rows) ExpectDecision(row);
  DecimalParts parts;
  // A hexadecimal float, which strtod would read as 1, is no number of this grammar.
  EXPECT_FALSE(ParseDecimal("0x1p0", parts));
}

TEST(CompareDecimalsTest, DecidesOnTheExactValues) {
  const std::string nines(300, '9');
  // Exactly 1 + 10^-1001, so the rows that use it differ from 1 in the last of 1001 decimals.
  const std::string long_one = "1." + std::string(1000, '0') + "1";
  // The number 10^4999 as text. Cutting its last zero and writing a 1 gives the exponent one
  // higher, while adding a 1 at the end gives 10^5000 + 1, about ten times as large; the long
  // exponent rows use both.
  const std::string big_exponent = "1" + std::string(4999, '0');  // a 5000-digit exponent
  // Most rows come in pairs, one on the boundary and one just past it, because a difference equal
  // to the allowed one is accepted. The relative ε is taken of the answer's absolute value, never
  // of the output. With both set the larger applies: for 100.0001 against 100 that is 1e-6 * 100 =
  // 0.0001, which the difference just meets. On a tie, as with an answer of 1, the absolute one is
  // reported.
  const DecisionRow rows[] = {
      {"EqualValuesWrittenApart", "1.50e1", "15", "0", "", true, kAbs},
      {"NegativeZeroIsZero", "-0", "0.000", "0", "", true, kAbs},
      {"JustOverATenth", "0.8000000000000000000000001", "0.7", "0.1", "", false, kAbs},
      {"JustUnderATenth", "0.7999999999999999999999999", "0.7", "0.1", "", true, kAbs},
      {"BelowTheAnswer", "0.6", "0.7", "0.1", "", true, kAbs},
      {"SignsApart", "-0.05", "0.05", "0.1", "", true, kAbs},
      {"SignsApartJustOver", "-0.05", "0.0500000000000000000001", "0.1", "", false, kAbs},
      {"RelativeOnTheBoundary", "1000001", "1000000", "", "1e-6", true, kRel},
      {"RelativeOneUnitOver", "1000001.000001", "1000000", "", "1e-6", false, kRel},
      {"RelativeToNegativeAnswer", "-999999", "-1000000", "", "1e-6", true, kRel},
      {"RelativeOfZeroAllowsNothing", "1e-300", "0", "", "1e-6", false, kRel},
      {"BothTheLargerApplies", "100.0001", "100", "1e-6", "1e-6", true, kRel},
      {"BothAbsoluteOnATie", "1.5", "1", "1e-6", "1e-6", false, kAbs},
      {"BothAbsoluteLarger", "0.0000015", "0.000001", "1e-6", "1e-6", true, kAbs},
      {"ZeroToleranceEqual", "3.14", "314e-2", "0", "0", true, kAbs},
      {"ZeroToleranceUnequal", "3.14", "3.140000000000000000000000000001", "0", "", false, kAbs},
      {"ThousandDigitsApart", long_one, "1", "1e-1001", "", true, kAbs},
      {"ThousandDigitsTooFar", long_one, "1", "9e-1002", "", false, kAbs},
      {"LongNines", "0." + nines, "1", "1e-300", "", true, kAbs},
      {"LongNinesShort", "0." + nines, "1", "0.99e-300", "", false, kAbs},
      {"HugeExponentsEqual", "1e999999999999", "1e+999999999999", "0", "", true, kAbs},
      {"HugeExponentsRelativeBoundary", "1.000001e999999999999", "1e999999999999", "", "1e-6", true,
       kRel},
      {"HugeExponentsRelativeOver", "1.0000010001e999999999999", "1e999999999999", "", "1e-6",
       false, kRel},
      {"HugeGapBelowTolerance", "1e999999999999", "1", "1e999999999999", "", true, kAbs},
      {"HugeGapJustAboveTolerance", "1e999999999999", "-1", "1e999999999999", "", false, kAbs},
      {"HugeGapTiebreakerAccepts", "1e999999999999", "1e-999999999999", "1e999999999999", "", true,
       kAbs},
      {"HugeGapTiebreakerRejects", "1e999999999999", "-1e-999999999999", "1e999999999999", "",
       false, kAbs},
      {"TinyEverything", "1e-99999", "2e-99999", "1e-99999", "", true, kAbs},
      {"TinyEverythingOver", "1e-99999", "2.1e-99999", "1e-99999", "", false, kAbs},
      {"TinyAgainstZero", "-1e-99999", "0", "1e-6", "", true, kAbs},
      {"LongExponentEqual", "5e" + big_exponent, "0.5e" + big_exponent.substr(0, 4999) + "1", "0",
       "", true, kAbs},
      {"LongExponentTenfold", "5e" + big_exponent, "0.5e" + big_exponent + "1", "0", "", false,
       kAbs},
      {"LongExponentRelative", "1e" + big_exponent, "1.000001e" + big_exponent, "", "1e-6", true,
       kRel},
      {"LongExponentRelativeOver", "1e" + big_exponent, "1.0000011e" + big_exponent, "", "1e-6",
       false, kRel},
      {"LongExponentTwiceApart", "1e" + big_exponent, "2e" + big_exponent, "", "0.5", true, kRel},
      {"LongExponentTwiceApartOver", "1e" + big_exponent, "2e" + big_exponent, "", "0.4999", false,
       kRel},
      {"LongNegativeExponentAgainstZero", "1e-" + big_exponent, "0", "1e-999999999999", "", true,
       kAbs},
      {"LongNegativeExponentTolerance", "1e-999999999999", "0", "1e-" + big_exponent, "", false,
       kAbs},
      {"LongExponentsOneApart", "1e-" + big_exponent, "0",
       "1e-" + big_exponent.substr(0, 4999) + "1", "", false, kAbs},
      {"LongExponentsOneApartOtherWay", "1e-" + big_exponent.substr(0, 4999) + "1", "0",
       "1e-" + big_exponent, "", true, kAbs},
      {"LongExponentAbsoluteAgainstRelative", "1", "2", "1e-" + big_exponent, "1", true, kRel},
      // Up to 38 digits the fast path works in 128 bits, beyond them the exact one.
      {"ThirtyEightNinesApart", "-" + nines.substr(0, 38), nines.substr(0, 38),
       "1" + nines.substr(0, 37) + "8", "", true, kAbs},
      {"ThirtyEightNinesApartOver", "-" + nines.substr(0, 38), nines.substr(0, 38),
       "1" + nines.substr(0, 37) + "7", "", false, kAbs},
      {"ThirtyNineNinesApart", "-" + nines.substr(0, 39), nines.substr(0, 39),
       "1" + nines.substr(0, 38) + "8", "", true, kAbs},
      {"ThirtyNineNinesApartOver", "-" + nines.substr(0, 39), nines.substr(0, 39),
       "1" + nines.substr(0, 38) + "7", "", false, kAbs},
      {"ThirtyEightDigitsBelowTen", "9." + nines.substr(0, 37), "1e1", "1e-37", "", true, kAbs},
      {"ThirtyEightDigitsBelowTenOver", "9." + nines.substr(0, 37), "1e1", "9e-38", "", false,
       kAbs},
      {"RelativeProductBeyond128Bits", "19999999999999999999" + std::string(18, '0'),
       "1" + std::string(37, '0'), "", "0.9999999999999999999", true, kRel},
      {"RelativeProductBeyond128BitsOver", "19999999999999999999" + std::string(17, '0') + "1",
       "1" + std::string(37, '0'), "", "0.9999999999999999999", false, kRel},
  };
  for (const DecisionRow& row : rows) ExpectDecision(row);
}

TEST(CompareDecimalsTest, AMebibyteOfDigitsIsComparedExactly) {
  const std::string digits(1 << 20, '3');
  const std::string answer = "0." + digits;  // 1/3 cut after 2^20 digits
  const std::string over = answer + "4";
  // The last of the 2^20 digits is a 2 instead of a 3, so this lies 10^-1048576 below the answer.
  // A tolerance of just that accepts it, and 9.9e-1048577 is slightly too small.
  const std::string one_third_minus = "0." + digits.substr(1) + "2";
  // One unit in the decimal after the answer's last, which is the value of the "1" appended below.
  // A second appended 1 goes past it.
  const std::string epsilon = "1e-" + std::to_string((1 << 20) + 1);
  EXPECT_TRUE(CompareDecimals(Parts(answer + "1"), Parts(answer), Tolerance("0", "")).accepted ==
              false);
  EXPECT_TRUE(CompareDecimals(Parts(answer + "1"), Parts(answer), Tolerance(epsilon, "")).accepted);
  EXPECT_FALSE(
      CompareDecimals(Parts(answer + "11"), Parts(answer), Tolerance(epsilon, "")).accepted);
  // Equal numbers of this length have to be compared to their last digit before an ε of 0 can
  // accept them.
  EXPECT_TRUE(CompareDecimals(Parts(answer), Parts(answer), Tolerance("0", "")).accepted);
  EXPECT_TRUE(
      CompareDecimals(Parts(one_third_minus), Parts(answer), Tolerance("1e-1048576", "")).accepted);
  EXPECT_FALSE(CompareDecimals(Parts(one_third_minus), Parts(answer), Tolerance("9.9e-1048577", ""))
                   .accepted);
  // The answer times a relative ε of 10^-k: s = a * (1 + 10^-k) has no carry to write.
  const size_t k = 128 << 10;
  // A small case of the same shape: 0.3333 with k = 2 is 0.3333 + 0.003333 = 0.336633. The first k
  // digits stay 3, those that overlap the shifted copy become 6, and k more 3s follow beyond the
  // answer's end.
  const std::string on_boundary =
      "0." + std::string(k, '3') + std::string((1 << 20) - k, '6') + std::string(k, '3');
  // 10^-k written out with its zeros instead of as an exponent, so that ε itself is a long number
  // too.
  const std::string relative = "0." + std::string(k - 1, '0') + "1";
  EXPECT_TRUE(CompareDecimals(Parts(on_boundary), Parts(answer), Tolerance("", relative)).accepted);
  // The extra digit exceeds the boundary by a single unit past the last digit of a number more
  // than a million digits long.
  EXPECT_FALSE(
      CompareDecimals(Parts(on_boundary + "1"), Parts(answer), Tolerance("", relative)).accepted);
}

TEST(CompareDecimalsTest, ARelativeEpsilonOf128KibibytesOfDigits) {
  const std::string relative = "0." + std::string(128 << 10, '3');  // 3 * ε = 1 - 10^-131072
  // Lies 0.999...9 above 3, with 131072 nines, which is exactly 3 * ε. One more digit exceeds it,
  // and so does the round 4, whose difference of 1 is larger by 10^-131072.
  const std::string nines = "3." + std::string(128 << 10, '9');
  EXPECT_TRUE(CompareDecimals(Parts(nines), Parts("3"), Tolerance("", relative)).accepted);
  EXPECT_FALSE(CompareDecimals(Parts(nines + "1"), Parts("3"), Tolerance("", relative)).accepted);
  EXPECT_FALSE(CompareDecimals(Parts("4"), Parts("3"), Tolerance("", relative)).accepted);
}

// ---------------------------------------------------------------------------------------------
// The generated sweep.

// The number written in one of the grammar's many ways: a point anywhere, an exponent or none,
// leading and trailing zeros, a plus sign.
std::string WriteToken(support::Random& random, const OracleNumber& value) {
  // The number is digits * 10^exponent here, and each change below to one of the two is balanced
  // by the other, so the token keeps the value exactly.
  std::string digits = support::DecimalDigits(value.magnitude);
  int64_t exponent = value.exponent;
  // Trailing zeros that leave the value alone: 5 with exponent 0 may become 500 with exponent -2.
  if (random.OneIn(5)) {
    const int zeros = random.Int(1, 25);
    digits.append(static_cast<size_t>(zeros), '0');
    exponent -= zeros;
  }
  // The exponent that will stand in the token. Half the time it is 0; otherwise it is either near
  // the one that leaves a single digit before the point, or anything from -30 to 30.
  int64_t written = 0;
  if (random.OneIn(2)) {
    written = random.OneIn(2)
                  ? exponent + static_cast<int64_t>(digits.size()) - 1 + random.Int(-2, 2)
                  : random.Int(-30, 30);
  }
  // How many digits must stand after the point. For 12.34 (digits 1234, exponent -2) and a written
  // exponent of 3 that is 5, which gives ".01234e3".
  int64_t fraction_length = written - exponent;
  // A negative count means that the digits end left of the point, so zeros fill the gap: 12.34
  // with a written exponent of -4 becomes "123400e-4".
  if (fraction_length < 0) {
    digits.append(static_cast<size_t>(-fraction_length), '0');
    fraction_length = 0;
  }
  std::string integer;
  std::string fraction;
  const auto length = static_cast<int64_t>(digits.size());
  // All the digits fall behind the point, and the integer part may be "0" or left out, since the
  // grammar takes both.
  if (fraction_length >= length) {
    integer = random.OneIn(2) ? "0" : "";
    fraction = std::string(static_cast<size_t>(fraction_length - length), '0') + digits;
  } else {
    integer = digits.substr(0, static_cast<size_t>(length - fraction_length));
    fraction = digits.substr(static_cast<size_t>(length - fraction_length));
  }
  if (random.OneIn(6)) integer.insert(0, static_cast<size_t>(random.Int(1, 3)), '0');
  // The sign follows the flag even for zero, so "-0" and the like occur.
  std::string token = value.negative ? "-" : random.OneIn(8) ? "+" : "";
  token += integer;
  // The point is needed when there are fraction digits; now and then it is also written after a
  // whole number, as in "12.", which the grammar allows.
  if (!fraction.empty() || integer.empty() || random.OneIn(6)) token += "." + fraction;
  // An exponent other than 0 has to be written or the value would change. A zero one appears now
  // and then as "e0".
  if (written != 0 || random.OneIn(8)) {
    token += random.OneIn(3) ? "E" : "e";
    if (written < 0) {
      token += '-';
    } else if (random.OneIn(3)) {
      token += '+';
    }
    // Zeros go between the sign and the exponent's digits, as in "e-007", where they mean nothing.
    if (random.OneIn(6)) token.append(static_cast<size_t>(random.Int(1, 3)), '0');
    token += std::to_string(written < 0 ? -written : written);
  }
  return token;
}

OracleNumber RandomNumber(support::Random& random) {
  OracleNumber number;
  // Later draws override earlier ones: mostly up to 17 digits, sometimes 18 to 40, which crosses
  // the 19 digits of the short shape and the 38 of the 128-bit path, and rarely up to 400 for the
  // exact path.
  int digits = random.Int(1, 17);
  if (random.OneIn(5)) digits = random.Int(18, 40);
  if (random.OneIn(40)) digits = random.Int(41, 400);
  std::string text;
  for (int i = 0; i < digits; ++i) text += static_cast<char>('0' + random.Below(10));
  // A quarter of the numbers take their digits from a 64-bit pattern instead of drawing them one
  // by one.
  if (random.OneIn(4)) text = std::to_string(support::PatternBits(random));
  number.magnitude = support::FromDecimalDigits(text);
  number.exponent = random.Int(-14, 6);
  // Wide exponents are rare, because two numbers far apart seldom come near a boundary and cost
  // the oracle long powers of ten.
  if (random.OneIn(10)) number.exponent = random.Int(-400, 400);
  if (random.OneIn(200)) number.exponent = random.Int(-3000, 3000);
  number.negative = random.OneIn(3);
  // Clears the magnitude but keeps the sign and exponent, so zeros come as "-0" and with odd
  // exponents too.
  if (random.OneIn(30)) number.magnitude = support::BigUint();
  return number;
}

// Includes the same value in different spellings (1e-6 and 0.000001, 1e-4 and 0.0001), both signs
// of zero, and sizes from 2.5e-300 to 1e+2.
const char* const kEpsilons[] = {"1e-6", "0.000001", "1e-9",  "1E-4",  "0.1",   "0",
                                 "-0",   "1.5e-7",   "1e-30", "0.5",   "1e+2",  "2.5e-300",
                                 "1",    "0.0001",   "3e-5",  "1e-18", "1e-19", "0.123456789"};

// One generated pair with its tolerances as tokens. An empty ε means that it is not set, and
// MakeCase sets at least one of the two.
struct SweepCase {
  std::string output;
  std::string answer;
  std::string absolute;
  std::string relative;
};

// A pair on or next to its boundary, most of the time.
SweepCase MakeCase(support::Random& random) {
  SweepCase c;
  // Four cases in ten have the absolute ε alone, three the relative alone and three both, by the
  // two tests that follow.
  const uint64_t kind = random.Below(10);
  if (kind < 4 || kind >= 7) c.absolute = kEpsilons[random.Below(std::size(kEpsilons))];
  if (kind >= 4) c.relative = kEpsilons[random.Below(std::size(kEpsilons))];
  // Now and then an ε from the list gives way to a random number in a random spelling. Its sign is
  // taken off, as a tolerance may not be below zero.
  if (random.OneIn(12)) {
    (c.relative.empty() ? c.absolute : c.relative) = WriteToken(random, Abs(RandomNumber(random)));
  }
  const OracleNumber a = RandomNumber(random);
  // With both set, either may be used to build the boundary. It need not be the larger one that
  // applies, so some cases sit at the smaller allowance, inside the real one.
  const bool use_relative = !c.relative.empty() && (c.absolute.empty() || random.OneIn(2));
  OracleNumber allowed = use_relative ? Product(Oracle(c.relative), Abs(a)) : Oracle(c.absolute);
  // An ε of "-0" carries a sign that would say nothing here, so the allowance is made plainly
  // non-negative before it is added or negated.
  allowed.negative = false;
  OracleNumber s;
  // Of the eight kinds two lie on the boundary and two beside it. The others are the answer or its
  // negation, the answer one unit off in its last place, zero or an unrelated number, and a random
  // number of about the answer's exponent.
  switch (random.Below(8)) {
    case 0:
    case 1:
      s = Sum(a, random.OneIn(2) ? allowed : Negated(allowed));
      break;
    case 2:
    case 3: {
      const OracleNumber boundary = Sum(a, random.OneIn(2) ? allowed : Negated(allowed));
      // A unit in the lowest place that either number uses, or one or two places below it. For an
      // answer of 1 and a boundary of 1.000001 the step is 10^-6, 10^-7 or 10^-8, too small for
      // anything but an exact comparison to see reliably.
      const int64_t unit = std::min(boundary.exponent, a.exponent) - random.Int(0, 2);
      s = Sum(boundary, random.OneIn(2) ? support::Unit(unit) : Negated(support::Unit(unit)));
      break;
    }
    case 4:
      s = random.OneIn(3) ? Negated(a) : a;
      break;
    case 5:
      s = Sum(a, random.OneIn(2) ? support::Unit(a.exponent) : Negated(support::Unit(a.exponent)));
      break;
    case 6:
      s = random.OneIn(2) ? OracleNumber() : RandomNumber(random);
      break;
    default:
      s = RandomNumber(random);
      s.exponent = a.exponent + random.Int(-3, 3);
      break;
  }
  c.output = WriteToken(random, s);
  c.answer = WriteToken(random, a);
  return c;
}

// Null stands for an ε that is not set. Otherwise the result points into the caller's storage,
// which has to live as long as the pointer is used.
const OracleNumber* OracleTolerance(const std::string& epsilon, OracleNumber& storage) {
  if (epsilon.empty()) return nullptr;
  storage = Oracle(epsilon);
  return &storage;
}

// What the oracle decides of a case.
support::OracleDecision OracleDecisionOf(const SweepCase& c) {
  OracleNumber absolute_storage;
  OracleNumber relative_storage;
  return support::OracleCompare(Oracle(c.output), Oracle(c.answer),
                                OracleTolerance(c.absolute, absolute_storage),
                                OracleTolerance(c.relative, relative_storage));
}

// floor(1000 * log10(x / y)), from the leading digits in long double: within one thousandth of
// the truth except right at a boundary.
int64_t ApproximateCloseness(const OracleNumber& x, const OracleNumber& y) {
  // Both numbers must be other than zero, as the logarithm of zero is minus infinity; the sweep
  // deals with zeros before it calls this.
  auto log10_of = [](const OracleNumber& value) {
    const std::string digits = support::DecimalDigits(value.magnitude);
    // 19 digits say more than enough for thousandths. The digits dropped are counted into the
    // exponent, so 25 digits are read as their first 19 times 10^6.
    const size_t kept = std::min<size_t>(digits.size(), 19);
    return std::log10(std::stold(digits.substr(0, kept))) +
           static_cast<long double>(value.exponent + static_cast<int64_t>(digits.size() - kept));
  };
  // floor and not a cast alone, which would round towards zero: a ratio of 1/2 gives -301.03 and
  // has to become -302.
  return static_cast<int64_t>(std::floor(1000 * (log10_of(x) - log10_of(y))));
}

// Keeps the exact operands beside the closeness found, so that the ratios can later be put in
// order without rounding.
struct CloseCall {
  OracleNumber difference;
  OracleNumber allowed;
  int64_t closeness;
};

TEST(CompareDecimalsSweep, AgreesWithTheOracleOnAndNearTheBoundary) {
  const uint64_t seed = support::SeedFromEnvironment(0xDEC1A1);
  support::Random random(seed);
  const uint64_t count = 20000 * support::SweepScale();
  uint64_t mismatches = 0;
  uint64_t accepted = 0;
  uint64_t short_pairs = 0;
  std::vector<CloseCall> calls;
  for (uint64_t i = 0; i < count; ++i) {
    const SweepCase c = MakeCase(random);
    const support::OracleDecision expected = OracleDecisionOf(c);
    const DecimalTolerance tolerance = Tolerance(c.absolute, c.relative);
    DecimalParts output = Parts(c.output);
    DecimalParts answer = Parts(c.answer);
    // Every third case drops the small values, and every second one below prepares its tolerance.
    // As 2 and 3 share no factor, six cases in a row go through all four combinations.
    if (i % 3 == 0) output.small = answer.small = DecimalParts::Small::kUnread;
    const DecimalDecision decision =
        i % 2 == 0 ? CompareDecimals(output, answer, tolerance)
                   : CompareDecimals(output, answer, PrepareTolerance(tolerance));
    // Counts what the oracle accepts, so the balance checked at the end speaks of the generator
    // and not of the code under test.
    accepted += expected.accepted ? 1 : 0;
    // The short numbers' own path decides as the parts' does, closeness and all.
    ShortDecimal output_short;
    ShortDecimal answer_short;
    DecimalDecision short_decision;
    // The order matters: the comparison runs only once both numbers have been read, and its result
    // is used only when it says that it could decide. Longer pairs are left to the parts' path.
    if (ParseShortDecimal(c.output, output_short) && ParseShortDecimal(c.answer, answer_short) &&
        CompareShortDecimals(output_short, answer_short, PrepareTolerance(tolerance),
                             short_decision)) {
      ++short_pairs;
      EXPECT_TRUE(short_decision.accepted == decision.accepted &&
                  short_decision.applied == decision.applied &&
                  short_decision.closeness == decision.closeness)
          << "case " << i << ": output " << c.output << ", answer " << c.answer;
    }
    const ToleranceKind applied = expected.absolute_applied ? kAbs : kRel;
    bool closeness_right = true;
    // Zeros come first because they have no logarithm. No difference is kIdentical even when
    // nothing is allowed, and a difference against an allowance of zero is kBeyondLimit.
    if (expected.difference.IsZero()) {
      closeness_right = decision.closeness == kIdentical;
    } else if (expected.allowed.IsZero()) {
      closeness_right = decision.closeness == kBeyondLimit;
    } else {
      // One thousandth either way is let through, because the approximation may fall on the other
      // side of a whole number.
      const int64_t approximate = ApproximateCloseness(expected.difference, expected.allowed);
      closeness_right =
          decision.closeness >= approximate - 1 && decision.closeness <= approximate + 1;
      // 400 are enough for the ordering check below, whose sort multiplies big numbers at each
      // comparison.
      if (calls.size() < 400)
        calls.push_back({expected.difference, expected.allowed, decision.closeness});
    }
    if (decision.accepted != expected.accepted || decision.applied != applied || !closeness_right) {
      // Every mismatch is counted but just the first few are printed, so a broken path does not
      // flood the log.
      if (++mismatches <= support::kMismatchesShown) {
        ADD_FAILURE() << "seed " << support::SeedText(seed) << " case " << i << ": output "
                      << c.output << ", answer " << c.answer << ", absolute '" << c.absolute
                      << "', relative '" << c.relative << "': accepted " << decision.accepted
                      << " applied " << static_cast<int>(decision.applied) << " closeness "
                      << decision.closeness << "; the oracle: accepted " << expected.accepted
                      << " applied " << static_cast<int>(applied) << " difference "
                      << support::OracleToken(expected.difference) << " allowed "
                      << support::OracleToken(expected.allowed);
      }
    }
  }
  EXPECT_EQ(mismatches, 0u) << "seed " << support::SeedText(seed);
  // Guards the check above from passing for want of pairs: at least one in twenty must have taken
  // the short path.
  EXPECT_GT(short_pairs, count / 20);
  // On the boundary means both outcomes, often.
  EXPECT_GT(accepted, count / 5);
  EXPECT_LT(accepted, count - count / 5);

  // A larger ratio never has a smaller closeness, beyond the odd thousandth of rounding.
  std::sort(calls.begin(), calls.end(), [](const CloseCall& x, const CloseCall& y) {
    // Compares x.difference / x.allowed with y.difference / y.allowed by multiplying crosswise,
    // which stays exact. No allowance here is zero, since such cases were not kept.
    return CompareOracle(Product(x.difference, y.allowed), Product(y.difference, x.allowed)) < 0;
  });
  for (size_t i = 1; i < calls.size(); ++i) {
    EXPECT_GE(calls[i].closeness, calls[i - 1].closeness - 2)
        << support::OracleToken(calls[i].difference) << " / "
        << support::OracleToken(calls[i].allowed);
  }
}

// ---------------------------------------------------------------------------------------------
// The short decider: one per tolerance, fed a stream of pairs whose exponents stay for a while
// and then change, so that its plans are made, kept, replaced and met again.

// 2^62 - 1 over the scale the pair's exponents give this side: where the plans stop.
uint64_t PlanLimit(int32_t exponent, int32_t other) {
  // The side with the larger exponent is scaled up to the smaller one. Exponents 0 and -6 give the
  // first side a shift of 6 and a limit of (2^62 - 1) / 10^6 = 4611686018427, while the other side
  // keeps scale 1. The cap at 18 keeps the scale below 2^62, so the limit never drops under 4.
  const int64_t shift = std::min<int64_t>(exponent - std::min(exponent, other), 18);
  uint64_t scale = 1;
  for (int64_t i = 0; i < shift; ++i) scale *= 10;
  return ((uint64_t{1} << 62) - 1) / scale;
}

uint64_t RandomCoefficient(support::Random& random, uint64_t limit) {
  switch (random.Below(8)) {
    case 0:
      // The limit itself and one to either side of it, where the choice between a plan and the
      // other way has to change without changing the decision.
      return limit - 1 + random.Below(3);
    case 1:
      // The two largest 64-bit values, which overflow soonest when they are scaled or added.
      return ~uint64_t{0} - random.Below(2);
    case 2:
      return random.Below(10);
    case 3:
      return support::PatternBits(random);
    default: {
      // Draws the number of digits first, so short coefficients come as often as long ones: three
      // digits give 100 + Below(900), which is 100 to 999. With 19 digits the largest is 10^19 -
      // 1, which still fits 64 bits.
      uint64_t low = 1;
      for (int digits = random.Int(1, 19); digits > 1; --digits) low *= 10;
      return low + random.Below(low == 1 ? 9 : 9 * low);
    }
  }
}

// Hands the number to the oracle field by field, with no text in between that could hide a
// difference.
OracleNumber OracleOf(const ShortDecimal& number) {
  OracleNumber value;
  value.negative = number.negative;
  value.magnitude = support::BigUint(number.coefficient);
  value.exponent = number.exponent;
  return value;
}

// A near neighbour of `value` on the grid of multiples of 10^exponent, when one fits 64 bits.
bool OnTheGrid(support::Random& random, const OracleNumber& value, int32_t exponent,
               ShortDecimal& number) {
  support::BigUint magnitude = value.magnitude;
  // A coarser value is multiplied up exactly. A finer one is cut one digit at a time, so 1234 with
  // exponent -3 becomes 12 on the grid of exponent -1, just below the true value in magnitude.
  if (value.exponent >= exponent) {
    magnitude = magnitude * support::PowerOfTen(value.exponent - exponent);
  } else {
    for (int64_t i = value.exponent; i < exponent; ++i) magnitude.DivideInPlace(10);
  }
  // After the cut, adding 0 to 2 and at times taking 1 away lands below, on or above the value.
  // The subtraction is skipped at zero, because the magnitude is unsigned.
  magnitude = magnitude + support::BigUint(random.Below(3));
  if (!magnitude.IsZero() && random.OneIn(3)) magnitude = magnitude - support::BigUint(1);
  // When this returns false the number has not been touched, so the caller keeps its drawn sign
  // and exponent and sets a coefficient of its own.
  if (magnitude.BitLength() > 64) return false;
  number.negative = value.negative;
  number.coefficient = magnitude.Low64();
  number.exponent = exponent;
  return true;
}

TEST(ShortDeciderSweep, DecidesAsCompareShortDecimalsAsItsPlansChange) {
  const uint64_t seed = support::SeedFromEnvironment(0x5D0C1DE);
  support::Random random(seed);
  const uint64_t count = 1500 * support::SweepScale();
  const char* const epsilons[] = {"0", "1e-6", "0.1", "1e5", "123.456e-7", "1e-30", "-0"};
  // The printed workload's exponents first, then the usual others, then ones beyond any plan.
  const int32_t exponents[] = {-6, -9, 0, -3, -1, -18, -19, -12, 2, -40, 25};
  uint64_t mismatches = 0;
  uint64_t decided = 0;
  uint64_t accepted = 0;
  uint64_t skipped = 0;  // closenesses left out below a bar
  uint64_t total = 0;
  for (const char* absolute : epsilons) {
    for (const char* relative : epsilons) {
      for (int kinds = 0; kinds < 3; ++kinds) {
        // Both, then the absolute ε alone, then the relative one alone (once per ε).
        if (kinds > 0 && std::strcmp(absolute, relative) != 0) continue;
        const DecimalTolerance tolerance =
            Tolerance(kinds == 2 ? "" : absolute, kinds == 1 ? "" : relative);
        const PreparedTolerance prepared = PrepareTolerance(tolerance);
        OracleNumber absolute_storage;
        OracleNumber relative_storage;
        const OracleNumber* absolute_value = OracleTolerance(tolerance.absolute, absolute_storage);
        const OracleNumber* relative_value = OracleTolerance(tolerance.relative, relative_storage);
        // Lives for the whole stream of this tolerance. A fresh decider for each pair would never
        // meet a plan left from an earlier one, which is what this test is about.
        ShortDecider decider(prepared);
        // A few exponent pairs, more than the decider keeps plans for, to come back to.
        int32_t pool[12][2] = {{-6, -9}};
        for (size_t k = 1; k < std::size(pool); ++k) {
          // Three times in four the choice is among the first nine exponents, and otherwise the
          // far ones, -40 and 25, can come up too.
          const size_t usual = random.OneIn(4) ? std::size(exponents) : 9;
          pool[k][0] = exponents[random.Below(usual)];
          pool[k][1] = exponents[random.Below(usual)];
        }
        size_t current = 0;
        for (uint64_t i = 0; i < count; ++i, ++total) {
          // The exponents stay for about eight pairs before a new draw, so a plan is used several
          // times, and the jump may lead back to exponents seen before.
          if (random.OneIn(8)) current = random.Below(std::size(pool));
          ShortDecimal output;
          ShortDecimal answer;
          output.exponent = pool[current][0];
          answer.exponent = pool[current][1];
          answer.negative = random.OneIn(2);
          // Each side is drawn around its own limit, which depends on both exponents, so these
          // have to be set first.
          answer.coefficient =
              RandomCoefficient(random, PlanLimit(answer.exponent, output.exponent));
          output.negative = random.OneIn(2);
          output.coefficient =
              RandomCoefficient(random, PlanLimit(output.exponent, answer.exponent));
          const OracleNumber a = OracleOf(answer);
          if (random.OneIn(5)) {
            // The same value, or its negation, where the output's exponent can hold it.
            OracleNumber same = random.OneIn(4) ? Negated(a) : a;
            // When the value does not fit 64 bits at this exponent the pair turns into an ordinary
            // one with a small coefficient, so no case is lost.
            if (!OnTheGrid(random, same, output.exponent, output)) output.coefficient = 1;
          } else if (!random.OneIn(5) && (absolute_value != nullptr || relative_value != nullptr)) {
            // On or beside the boundary, by either ε.
            const bool by_relative =
                relative_value != nullptr && (absolute_value == nullptr || random.OneIn(2));
            const OracleNumber allowed =
                by_relative ? Product(*relative_value, Abs(a)) : Abs(*absolute_value);
            // The exact boundary often falls between two multiples of the output's unit. OnTheGrid
            // then picks one of those close to it, so both outcomes occur.
            const OracleNumber boundary = Sum(a, random.OneIn(2) ? allowed : Negated(allowed));
            if (!OnTheGrid(random, boundary, output.exponent, output)) output.coefficient = 2;
          }
          DecimalDecision expected;
          DecimalDecision decision;
          const bool short_way = CompareShortDecimals(output, answer, prepared, expected);
          const bool decider_way = decider.Decide(output, answer, decision);
          decided += decider_way ? 1 : 0;
          // Both ways must also agree on which pairs they decline. The fields are compared only
          // where CompareShortDecimals decided, because otherwise there is nothing expected to
          // compare with.
          bool right = decider_way == short_way &&
                       (!short_way || (decision.accepted == expected.accepted &&
                                       decision.applied == expected.applied &&
                                       decision.closeness == expected.closeness));
          // Asked only for closenesses above a bar near this one's: the same, or none where it
          // cannot reach the bar.
          const bool has_closeness =
              decision.closeness != kIdentical && decision.closeness != kBeyondLimit;
          // Near the closeness found, so that the bar falls above it about as often as below. The
          // two special values stand for no logarithm, so those pairs get a bar from a range of
          // its own.
          const int64_t bar = has_closeness ? decision.closeness + random.Int(-700, 700)
                                            : static_cast<int64_t>(random.Int(-5000, 5000));
          DecimalDecision barred;
          const bool barred_way = decider.Decide(output, answer, barred, bar);
          // A closeness left out is reported as kIdentical, which can be told from a real one only
          // because the call without a bar gave a number.
          const bool left_out = barred.closeness == kIdentical && has_closeness;
          skipped += left_out ? 1 : 0;
          // With a bar, the decision and the applied tolerance must not change. The closeness may
          // be missing only for an accepted pair whose closeness does not exceed the bar; a
          // refused pair has to keep its own.
          right = right && barred_way == decider_way &&
                  (!decider_way ||
                   (barred.accepted == decision.accepted && barred.applied == decision.applied &&
                    (barred.closeness == decision.closeness ||
                     (left_out && decision.accepted && decision.closeness <= bar))));
          // Two fast paths that agree could still share a mistake, so the decision is also held
          // against the oracle.
          if (right && short_way) {
            const support::OracleDecision exact =
                support::OracleCompare(OracleOf(output), a, absolute_value, relative_value);
            accepted += exact.accepted ? 1 : 0;
            right = decision.accepted == exact.accepted &&
                    (decision.applied == kAbs) == exact.absolute_applied;
          }
          if (!right && ++mismatches <= support::kMismatchesShown) {
            ADD_FAILURE() << "seed " << support::SeedText(seed) << " absolute '"
                          << tolerance.absolute << "' relative '" << tolerance.relative
                          << "', pair " << i << ": output " << OracleToken(OracleOf(output))
                          << ", answer " << OracleToken(a) << ": the decider " << decider_way
                          << " accepted " << decision.accepted << " applied "
                          << static_cast<int>(decision.applied) << " closeness "
                          << decision.closeness << "; CompareShortDecimals " << short_way
                          << " accepted " << expected.accepted << " applied "
                          << static_cast<int>(expected.applied) << " closeness "
                          << expected.closeness;
          }
        }
      }
    }
  }
  EXPECT_EQ(mismatches, 0u) << "seed " << support::SeedText(seed);
  // Most pairs decided, on both sides of their boundaries.
  EXPECT_GT(decided, total / 2);
  // At least a fifth on each side, so neither outcome is tested in name alone.
  EXPECT_GT(accepted, decided / 5);
  EXPECT_LT(accepted, decided - decided / 5);
  EXPECT_GT(skipped, decided / 50);  // the bar left some out
}

TEST(TextSweep, TextsAreTheOraclesExactValues) {
  const uint64_t seed = support::SeedFromEnvironment(0x7E47);
  support::Random random(seed);
  const uint64_t count = 4000 * support::SweepScale();
  uint64_t mismatches = 0;
  for (uint64_t i = 0; i < count; ++i) {
    const SweepCase c = MakeCase(random);
    const support::OracleDecision expected = OracleDecisionOf(c);
    const DecimalTolerance tolerance = Tolerance(c.absolute, c.relative);
    // The limit is meant to be far beyond what these cases need. A cut text would hold the
    // ellipsis, fail to parse as a number and show up as a mismatch.
    const std::string difference = DifferenceText(Parts(c.output), Parts(c.answer), 100000);
    const std::string allowed =
        AllowedText(Parts(c.answer), tolerance, expected.absolute_applied ? kAbs : kRel, 100000);
    DecimalParts parts;
    // The texts are parsed first, and the oracle reads them only if that worked. Comparing values
    // leaves the notation open; the tables below settle that.
    const bool right = ParseDecimal(difference, parts) && ParseDecimal(allowed, parts) &&
                       CompareOracle(Oracle(difference), expected.difference) == 0 &&
                       CompareOracle(Oracle(allowed), Abs(expected.allowed)) == 0;
    if (!right && ++mismatches <= support::kMismatchesShown) {
      ADD_FAILURE() << "seed " << support::SeedText(seed) << " case " << i << ": output "
                    << c.output << ", answer " << c.answer << ": difference " << difference
                    << ", allowed " << allowed
                    << "; the oracle: " << support::OracleToken(expected.difference) << " and "
                    << support::OracleToken(expected.allowed);
    }
  }
  EXPECT_EQ(mismatches, 0u) << "seed " << support::SeedText(seed);
}

// The token times 10^shift, by its written exponent alone.
std::string Shifted(const std::string& token, const support::BigUint& shift, bool down) {
  const size_t e = token.find_first_of("eE");
  int64_t written = 0;
  // stoll takes the sign and leading zeros as they stand. The written exponents here are small
  // enough for it, and those made below are never read back this way.
  if (e != std::string::npos) written = std::stoll(token.substr(e + 1));
  // written + (down ? -shift : shift), with |written| far below shift.
  const support::BigUint magnitude =
      (written < 0) == down ? shift + support::BigUint(static_cast<uint64_t>(std::llabs(written)))
                            : shift - support::BigUint(static_cast<uint64_t>(std::llabs(written)));
  // With shift 10^19 going down, a written -3 becomes e- with 10^19 + 3 and a written 3 becomes e-
  // with 10^19 - 3. The subtraction cannot fall below zero, as the shift is at least 10^19.
  // Without an exponent in the token, substr(0, npos) keeps all of it.
  return token.substr(0, e) + (down ? "e-" : "e+") + support::DecimalDigits(magnitude);
}

// |s - a| <= ε is |s - a| * 10^k <= ε * 10^k, and ε * |a| scales with a: the same decisions
// with every exponent moved by a huge k, through the exact path's long exponents.
TEST(CompareDecimalsSweep, TheSameDecisionsScaledByAHugePowerOfTen) {
  const uint64_t seed = support::SeedFromEnvironment(0x5CA1E);
  support::Random random(seed);
  const uint64_t count = 3000 * support::SweepScale();
  uint64_t mismatches = 0;
  for (uint64_t i = 0; i < count; ++i) {
    const SweepCase c = MakeCase(random);
    const support::BigUint shift =
        random.OneIn(3) ? support::PowerOfTen(random.Int(19, 5000))
                        : support::PowerOfTen(random.Int(19, 40)) + support::BigUint(random.Next());
    const bool down = random.OneIn(2);
    const std::string output = Shifted(c.output, shift, down);
    const std::string answer = Shifted(c.answer, shift, down);
    // The relative ε is passed on unshifted in the calls below; moving it too would scale the
    // allowance twice.
    const std::string absolute = c.absolute.empty() ? "" : Shifted(c.absolute, shift, down);
    // The expected decision comes from the same function on the unshifted numbers, which the sweep
    // above holds against the oracle.
    const DecimalDecision expected =
        CompareDecimals(Parts(c.output), Parts(c.answer), Tolerance(c.absolute, c.relative));
    const DecimalDecision decision =
        CompareDecimals(Parts(output), Parts(answer), Tolerance(absolute, c.relative));
    // The ratio does not change with the shift, so the closeness may differ by rounding alone. The
    // special values have to match exactly.
    const bool close = decision.closeness == expected.closeness ||
                       (expected.closeness != kIdentical && expected.closeness != kBeyondLimit &&
                        decision.closeness >= expected.closeness - 1 &&
                        decision.closeness <= expected.closeness + 1);
    if ((decision.accepted != expected.accepted || decision.applied != expected.applied ||
         !close) &&
        ++mismatches <= support::kMismatchesShown) {
      ADD_FAILURE() << "seed " << support::SeedText(seed) << " case " << i << ": output "
                    << c.output << ", answer " << c.answer << ", absolute '" << c.absolute
                    << "', relative '" << c.relative << "', shifted by " << (down ? "-" : "+")
                    << support::DecimalDigits(shift).size() << " digits: accepted "
                    << decision.accepted << " closeness " << decision.closeness << ", unshifted "
                    << expected.accepted << " " << expected.closeness;
    }
  }
  EXPECT_EQ(mismatches, 0u) << "seed " << support::SeedText(seed);
}

// ---------------------------------------------------------------------------------------------
// Closeness, by hand.

TEST(ClosenessTest, ThousandthsOfTheLogarithmOfTheRatio) {
  // 1000 times the base-10 logarithm of difference over allowance, rounded down: 0 on the
  // boundary, negative inside it and positive outside. Rounding down is why 1/2 gives -302 while 2
  // gives 301. Ratios too extreme for the range stop at plus or minus kClosenessRange, and the
  // last rows show which special value a zero leads to.
  const struct {
    const char* output;
    const char* answer;
    const char* absolute;
    int64_t closeness;
  } rows[] = {
      {"0.8", "0.7", "0.1", 0},
      {"0.75", "0.7", "0.1", -302},  // log10(1/2) = -0.30103
      {"1.7", "0.7", "0.1", 1000},
      {"2", "1", "1e-6", 6000},
      {"1.000002", "1", "1e-6", 301},  // log10(2) = 0.30103
      {"1e-300", "0", "1e300", -600000},
      {"1e999999999999", "0", "1", 999999999999000},
      {"1e99999999999999999", "0", "1", kClosenessRange},
      {"1e-99999999999999999", "0", "1", -kClosenessRange},
      {"1", "1.00", "0", kIdentical},
      {"1", "1.01", "0", kBeyondLimit},
      {"-0", "0", "0", kIdentical},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(CompareDecimals(Parts(row.output), Parts(row.answer), Tolerance(row.absolute, ""))
                  .closeness,
              row.closeness)
        << row.output << " against " << row.answer;
  }
}

// ---------------------------------------------------------------------------------------------
// Texts, by hand.

TEST(DifferenceTextTest, PlainWhenShortScientificOtherwise) {
  // The size of the value picks the notation, not its number of digits: from 0.000001 up to below
  // 10^21 it is positional, so 3e20 is written out and 1e21 is not. Trailing zeros go, as for 2.50
  // - 2.5, and the sign of the difference is dropped. The long row, 10^-5 - 10^-400, stays
  // positional with 395 nines.
  const struct {
    const char* output;
    const char* answer;
    std::string text;
  } rows[] = {
      {"0.8", "0.7", "0.1"},
      {"1.000001", "1", "0.000001"},
      {"1", "1.0000001", "1e-7"},
      {"1.5e-400", "0", "1.5e-400"},
      {"-1e-400", "0", "1e-400"},
      {"1", "-1", "2"},
      {"2.50", "2.5", "0"},
      {"123456789012345678901", "0", "123456789012345678901"},
      {"1e21", "0", "1e+21"},
      {"12.5e20", "0", "1.25e+21"},
      {"3e20", "0", "300000000000000000000"},
      {"1", "1e-30", "0.999999999999999999999999999999"},
      {"1e30", "1", "9.99999999999999999999999999999e+29"},
      {"1e5", "-1e-5", "100000.00001"},
      {"1e-5", "1e-400", "0.00000" + std::string(395, '9')},
      {"1e999999", "1e999999", "0"},
  };
  for (const auto& row : rows) {
    // 2000 bytes hold the longest text of the table, so nothing here is cut.
    EXPECT_EQ(DifferenceText(Parts(row.output), Parts(row.answer), 2000), row.text)
        << row.output << " against " << row.answer;
  }
}

TEST(DifferenceTextTest, AHugeGapIsCutNotWrittenOut) {
  // Written out in full, these differences would need about 10^12 digits or more, so the text has
  // to come from the leading digits without building the rest. Where the gap lowers the first
  // number the digits are nines and the exponent drops by one; where it raises it they are a one
  // and zeros. A cut text uses the exponent form even near 1, as "e+0" shows.
  const struct {
    const char* output;
    const char* answer;
    const char* start;
    // The rows write the ellipsis as a literal of its own because a hexadecimal escape takes in
    // every hex digit after it, and the "e" of the exponent is one.
    const char* end;
  } rows[] = {
      {"1e999999999999", "1", "9.99999",
       "\xE2\x80\xA6"
       "e+999999999998"},
      {"1e999999999999", "-1", "1.00000",
       "\xE2\x80\xA6"
       "e+999999999999"},
      {"2e999999999999", "0.5", "1.99999",
       "\xE2\x80\xA6"
       "e+999999999999"},
      {"1e99999999999999999999", "1", "9.99999",
       "\xE2\x80\xA6"
       "e+99999999999999999998"},
      {"-1e-99999999999999999999", "1", "1.00000",
       "\xE2\x80\xA6"
       "e+0"},
      {"1e-99999999999999999999", "1", "9.99999",
       "\xE2\x80\xA6"
       "e-1"},
      {"1e-99999999999999999999", "1e-99999999999999999999", "0", ""},
  };
  for (const auto& row : rows) {
    const std::string text = DifferenceText(Parts(row.output), Parts(row.answer), 40);
    EXPECT_LE(text.size(), 40u) << text;
    EXPECT_EQ(text.substr(0, std::string_view(row.start).size()), row.start) << text;
    // The length is tested first, since text.size() - end.size() would wrap around for a shorter
    // text and compare would throw.
    EXPECT_TRUE(text.size() >= std::string_view(row.end).size() &&
                text.compare(text.size() - std::string_view(row.end).size(), std::string::npos,
                             row.end) == 0)
        << text;
  }
}

TEST(DifferenceTextTest, CutToTheLimitWithTheCutMarked) {
  const std::string digits(5000, '7');
  const std::string token = "0." + digits;
  const DecimalParts output = Parts(token);
  const DecimalParts answer = Parts("0");
  // Below 12 just the limit is checked, down to a limit of nothing. From 12 on there is room for
  // "7.77", the three bytes of the ellipsis and "e-1", ten bytes in all, so the shape is checked
  // too.
  for (size_t limit : {0u, 1u, 3u, 4u, 8u, 12u, 20u, 100u}) {
    const std::string text = DifferenceText(output, answer, limit);
    EXPECT_LE(text.size(), limit) << text;
    if (limit >= 12) {
      EXPECT_EQ(text.substr(0, 4), "7.77") << text;
      EXPECT_NE(text.find(kEllipsis), std::string::npos) << text;
      // The exponent has to survive the cut, or the digits left would stand for a number of
      // another size.
      EXPECT_EQ(text.substr(text.size() - 3), "e-1") << text;
    }
  }
  // The whole text takes 5002 bytes, so with room for it nothing is cut and the notation is
  // positional again.
  EXPECT_EQ(DifferenceText(output, answer, 6000), "0." + digits);
}

TEST(AllowedTextTest, EpsilonOrEpsilonTimesTheAnswer) {
  // The relative rows multiply ε by the answer without its sign: 1e-6 * 250 = 0.00025. Their
  // exponents are added as exact numbers, past what 64 bits hold in the row that ends in
  // e-199999999999999999998. Spelling does not carry over: "0.10" is written 0.1 and "-0" is
  // written 0.
  const struct {
    const char* answer;
    const char* absolute;
    const char* relative;
    ToleranceKind kind;
    const char* text;
  } rows[] = {
      {"5", "1e-6", "", kAbs, "0.000001"},
      {"5", "0.10", "", kAbs, "0.1"},
      {"-250", "", "1e-6", kRel, "0.00025"},
      {"0", "", "1e-6", kRel, "0"},
      {"3e999999999999", "", "2e-6", kRel, "6e+999999999993"},
      {"1e-99999999999999999999", "", "1e-99999999999999999999", kRel, "1e-199999999999999999998"},
      {"7", "-0", "", kAbs, "0"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(AllowedText(Parts(row.answer), Tolerance(row.absolute, row.relative), row.kind, 100),
              row.text)
        << row.answer;
  }
}

// In one message the two read alike: positional when both fit it, both d.ddde±N when either
// needs that; each alone as DifferenceText and AllowedText write it otherwise.
TEST(DifferenceAndAllowedTextsTest, OneNotationForBoth) {
  const struct {
    const char* name;
    const char* output;
    const char* answer;
    const char* absolute;
    const char* relative;
    ToleranceKind kind;
    const char* difference;
    const char* allowed;
  } rows[] = {
      {"BothPositional", "1.5", "1", "1e-6", "", kAbs, "0.5", "0.000001"},
      {"AllowedNeedsTheExponent", "407458", "4074.57", "1e18446744073709551616", "", kAbs,
       "4.0338343e+5", "1e+18446744073709551616"},
      {"DifferenceNeedsTheExponent", "1e-400", "0", "1e-6", "", kAbs, "1e-400", "1e-6"},
      {"TooSmallForPositional", "1.0000001", "1", "0.25", "", kAbs, "1e-7", "2.5e-1"},
      {"TooLargeForPositional", "1e21", "0", "", "0.5", kRel, "1e+21", "0"},
      {"RelativeAllowedNeedsIt", "2e30", "0.5e30", "", "1e-6", kRel, "1.5e+30", "5e+23"},
      {"AZeroDifferenceAsItIs", "1e-400", "1e-400", "1e-400", "", kAbs, "0", "1e-400"},
      {"AZeroAllowedAsItIs", "2", "1", "0", "", kAbs, "1", "0"},
      {"OnTheEdgesOfPositional", "100000000000000000000", "0", "0.000001", "", kAbs,
       "100000000000000000000", "0.000001"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const DecimalParts output = Parts(row.output);
    const DecimalParts answer = Parts(row.answer);
    const DecimalTolerance tolerance = Tolerance(row.absolute, row.relative);
    // 200 bytes are enough for each row, so the notation is tested here and not the cutting.
    const DifferenceTexts texts =
        DifferenceAndAllowedTexts(output, answer, tolerance, row.kind, 200);
    EXPECT_EQ(texts.difference, row.difference);
    EXPECT_EQ(texts.allowed, row.allowed);
    // The same values as each text alone gives (equal: within ε = 0 of each other).
    EXPECT_TRUE(
        support::OracleCompareHuge(texts.difference, DifferenceText(output, answer, 200), "0", "")
            .accepted);
    // The allowance is checked by value in the same way, so changing the notation for the sake of
    // the other text must not change the number.
    EXPECT_TRUE(support::OracleCompareHuge(texts.allowed,
                                           AllowedText(answer, tolerance, row.kind, 200), "0", "")
                    .accepted);
  }
}

}  // namespace
}  // namespace realcheck
