// The rule that the parser names for a refused token, and where it applies.
#include "library/numbers/number_syntax.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "library/numbers/number_text.h"
#include "library/text/short_text.h"
#include "tests/support/numbers/tokens.h"

namespace realcheck {
namespace {

struct RuleRow {
  const char* name;
  std::string_view token;
  NumberRule rule;
  // Index into the token, counted from 0 with leading spaces included. Three spaces alone give 3,
  // the length of the token; 1e$123456789 gives 11, the place of the ninth hexadecimal digit; an
  // exponent out of range is reported at its E, so 1e4999 gives 1.
  size_t at;
};

void PrintTo(const RuleRow& row, std::ostream* os) { *os << row.name; }

// Tokens that break two rules fix the order of the checks: 1e5000x is refused for its exponent at
// 1, not for the x at 6. What follows the E decides between two rules, both at 2: 1e simply ends
// and is kExponentIncomplete, while 1ex has a wrong character and is kCharactersLeftOver. A
// hexadecimal exponent is read as 32-bit two's complement, so 1e$FFFFFFFF means 1e-1 and passes,
// while 1e$80000000 is far below -4998.
constexpr RuleRow kRuleRows[] = {
    {"Integer", "3", NumberRule::kAccepted, 0},
    {"LonePoint", ".", NumberRule::kAccepted, 0},
    {"NegativeZeroWithExponent", "-.e5", NumberRule::kAccepted, 0},
    {"HexExponentMinusOne", "1e$FFFFFFFF", NumberRule::kAccepted, 0},
    {"LargestDecimalExponent", "1e-4998", NumberRule::kAccepted, 0},
    {"LeadingSpaces", "  7", NumberRule::kAccepted, 0},
    {"Empty", "", NumberRule::kNothing, 0},
    {"SpacesOnly", "   ", NumberRule::kNothing, 3},
    {"LonePlus", "+", NumberRule::kNoDigitOrPoint, 1},
    {"LoneMinus", "-", NumberRule::kNoDigitOrPoint, 1},
    {"ExponentFirst", "e5", NumberRule::kNoDigitOrPoint, 0},
    {"DoubleSign", "--1", NumberRule::kNoDigitOrPoint, 1},
    {"Word", "inf", NumberRule::kNoDigitOrPoint, 0},
    {"ControlByte", "\x01", NumberRule::kNoDigitOrPoint, 0},
    {"EndsAfterE", "1e", NumberRule::kExponentIncomplete, 2},
    {"EndsAfterExponentSign", "1e+", NumberRule::kExponentIncomplete, 3},
    {"EndsAfterDollar", "1e$", NumberRule::kExponentIncomplete, 3},
    {"EndsAfterSignAndDollar", "1e-$", NumberRule::kExponentIncomplete, 4},
    {"NineHexDigits", "1e$123456789", NumberRule::kHexExponentTooWide, 11},
    {"HexLeadingZerosFit", "1e$00000000A", NumberRule::kAccepted, 0},
    {"DecimalExponentAbove", "1e4999", NumberRule::kExponentOutOfRange, 1},
    {"DecimalExponentBelow", "1e-4999", NumberRule::kExponentOutOfRange, 1},
    {"HugeDecimalExponent", "1e99999999999999999999", NumberRule::kExponentOutOfRange, 1},
    {"FiveDigitExponent", "1e-49980", NumberRule::kExponentOutOfRange, 1},
    {"HexExponentMostNegative", "1e$80000000", NumberRule::kExponentOutOfRange, 1},
    {"OutOfRangeBeforeLeftOver", "1e5000x", NumberRule::kExponentOutOfRange, 1},
    {"Comma", "1,5", NumberRule::kCharactersLeftOver, 1},
    {"LetterAfterE", "1ex", NumberRule::kCharactersLeftOver, 2},
    {"LetterAfterExponentSign", "1e+x", NumberRule::kCharactersLeftOver, 3},
    {"LetterAfterDollar", "1e$x", NumberRule::kCharactersLeftOver, 3},
    {"FractionalExponent", "1e5.5", NumberRule::kCharactersLeftOver, 3},
    {"HexPrefix", "0x10", NumberRule::kCharactersLeftOver, 1},
    {"SecondPoint", "1.2.3", NumberRule::kCharactersLeftOver, 3},
    {"TrailingSpace", "1 ", NumberRule::kCharactersLeftOver, 1},
    {"Overflow", "2e4932", NumberRule::kOutOfRange, 0},
    {"OverflowByDigits", "99999e4928", NumberRule::kOutOfRange, 0},
};

class NumberRuleTest : public ::testing::TestWithParam<RuleRow> {};

TEST_P(NumberRuleTest, NamesTheRuleAndWhereItApplies) {
  const RuleRow& row = GetParam();
  const ParsedNumber parsed = ParseNumber(ShortText(row.token));
  EXPECT_EQ(parsed.rejection.rule, row.rule);
  // A position has a meaning only for a refusal; the 0 in the accepted rows is a filler and is not
  // compared.
  if (row.rule != NumberRule::kAccepted) {
    EXPECT_EQ(parsed.rejection.at, row.at);
  }
  // The flag and the rule state the same fact twice, so both are checked.
  EXPECT_EQ(parsed.accepted, row.rule == NumberRule::kAccepted);
}

// The rows are copied by ValuesIn, which is fine for their pointers and views because these refer
// to string literals.
INSTANTIATE_TEST_SUITE_P(Tokens, NumberRuleTest, ::testing::ValuesIn(kRuleRows),
                         [](const auto& row) { return std::string(row.param.name); });

// Each rule's sentence, as the page shows it beside a refused token.
TEST(NumberRuleTest, EachRulesSentence) {
  constexpr struct {
    NumberRule rule;
    std::string_view sentence;
  } kSentences[] = {
      {NumberRule::kAccepted, "a number"},
      {NumberRule::kNothing, "there is no number: the token is empty or spaces only"},
      {NumberRule::kNoDigitOrPoint, "a number needs a digit or a point, after an optional sign"},
      {NumberRule::kExponentIncomplete,
       "the exponent has no digits: the token ends after E, its sign or $"},
      {NumberRule::kHexExponentTooWide, "the hexadecimal exponent does not fit in 32 bits"},
      {NumberRule::kExponentOutOfRange, "the exponent lies outside -4998 to 4998"},
      {NumberRule::kCharactersLeftOver, "characters follow the number"},
      {NumberRule::kOutOfRange, "the value is too large for the 80-bit format"},
  };
  // Ties the table to the enumeration. kOutOfRange is 7, so eight rows are needed: a rule inserted
  // before it stops the build until it has a sentence here. A rule placed after it needs this
  // bound moved.
  static_assert(std::size(kSentences) == static_cast<size_t>(NumberRule::kOutOfRange) + 1);
  for (const auto& row : kSentences) {
    EXPECT_EQ(DescribeNumberRule(row.rule), row.sentence) << static_cast<int>(row.rule);
  }
}

// A refused token always names its rule, and an accepted one none, on generated tokens.
TEST(NumberRuleTest, EveryRefusalNamesARuleOnGeneratedTokens) {
  // The seed is a constant, not one taken from the environment as in the x87 sweeps.
  support::TokenGenerator generator(14);
  for (int i = 0; i < 300000; ++i) {
    const std::string token = generator.Next();
    const ParsedNumber parsed = ParseNumber(ShortText(token));
    // Comparing the two conditions catches both errors, a refusal without a rule and an acceptance
    // that names one. The loop ends at the first such token, printed in quotes so that its spaces
    // can be seen.
    ASSERT_EQ(parsed.rejection.rule == NumberRule::kAccepted, parsed.accepted)
        << '"' << token << '"';
  }
}

}  // namespace
}  // namespace realcheck
