/*
 * Tests the token comparison of an output file against an answer file: the parsing of its
 * arguments, the verdict, the exact text of its message, the marks it places in both files, and
 * the plot and image made from it. Most tests go through Judge, which wraps two strings in memory
 * sources, parses the arguments and runs Compare. Tables of rows fix the rules and the messages
 * one case at a time. Further tests read the same files in pieces of different sizes and expect
 * one and the same result. The last part generates random file pairs and checks Compare against
 * Reference, a plain implementation that splits both files whole and leaves the number decisions
 * to an exact oracle.
 */
#include "library/compare/compare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "library/compare/shown_text.h"
#include "library/compare/token_reader.h"
#include "library/numbers/decimal.h"
#include "tests/support/compare_texts.h"
#include "tests/support/memory_source.h"
#include "tests/support/numbers/decimal_oracle.h"
#include "tests/support/random.h"

namespace realcheck::compare {
namespace {

using support::MemorySource;
namespace ct = support::compare_texts;
using Args = std::vector<std::string>;

// One value with two uses: as a piece size it means that the source is not read in small pieces,
// and as a failure position in the ReadErrorRow table it means that reading does not fail.
constexpr size_t kWhole = MemorySource::kNever;

// Parses arguments that the test expects to be valid. The check is an EXPECT, because gtest's
// ASSERT macros need a function that returns void; after a failed parse the test is marked as
// failed but goes on with whatever the options then hold.
CompareOptions Options(const Args& args) {
  std::vector<std::string_view> views(args.begin(), args.end());
  CompareOptions options;
  std::string error;
  EXPECT_TRUE(ParseCompareArguments(views, options, error)) << error;
  return options;
}

// Builds fresh sources on each call, so the same strings can be judged repeatedly with other
// arguments or pieces. The piece size applies to both files; tests that need different sizes or a
// failing source call Compare themselves.
CompareResult Judge(const std::string& answer, const std::string& output, const Args& args = {},
                    size_t piece = kWhole) {
  MemorySource answer_source(answer, piece);
  MemorySource output_source(output, piece);
  return Compare(answer_source, output_source, Options(args), "the answer", "the output");
}

// Without a newline, find gives npos and the whole message is returned.
std::string FirstLine(const std::string& message) { return message.substr(0, message.find('\n')); }

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Gives failures a readable word in place of an enum number. Callers wrap one side in std::string,
// so that EXPECT_EQ compares the characters and not two pointers. The switch has no default, which
// lets a compiler warn when an outcome is added; the return after it serves values outside the
// enum.
const char* OutcomeName(CompareOutcome outcome) {
  switch (outcome) {
    case CompareOutcome::kAccepted:
      return "accepted";
    case CompareOutcome::kRejected:
      return "rejected";
    case CompareOutcome::kJuryFailure:
      return "jury failure";
  }
  return "?";
}

// ---- The arguments.

struct ArgumentsRow {
  const char* name;
  Args args;
  // Expected on success: the flags and each ε ("" where not set); otherwise the error.
  bool case_sensitive = false;
  // The initial values let a row stop after the fields it cares about: {"None", {}} expects both
  // flags off, no tolerance and no error.
  bool space_change_sensitive = false;
  const char* absolute = "";
  const char* relative = "";
  // Null means that parsing must succeed. Otherwise this is the exact error text, and the expected
  // flags and tolerances of the row are not looked at.
  const char* error = nullptr;
};

class ArgumentsTest : public testing::TestWithParam<ArgumentsRow> {};

TEST_P(ArgumentsTest, ParsesOrNamesTheArgument) {
  const ArgumentsRow& row = GetParam();
  std::vector<std::string_view> views(row.args.begin(), row.args.end());
  CompareOptions options;
  // The preset also tests success: the row None expects false afterwards, so the parser has to
  // reset the options and not merely add to what the caller passed in.
  options.case_sensitive = true;  // left alone on an error
  std::string error;
  const bool parsed = ParseCompareArguments(views, options, error);
  if (row.error != nullptr) {
    EXPECT_FALSE(parsed);
    EXPECT_EQ(error, row.error);
    EXPECT_TRUE(options.case_sensitive);
    return;
  }
  // An ASSERT, because comparing the options of a failed parse with the row would only add
  // misleading failures.
  ASSERT_TRUE(parsed) << error;
  EXPECT_EQ(options.case_sensitive, row.case_sensitive);
  EXPECT_EQ(options.space_change_sensitive, row.space_change_sensitive);
  // A tolerance counts as given exactly when the row names a text for it. The text is expected as
  // it was typed, not normalised: "-0.000e7" and "+1e+3" come back unchanged.
  EXPECT_EQ(options.tolerance.has_absolute, *row.absolute != '\0');
  EXPECT_EQ(options.tolerance.absolute, row.absolute);
  EXPECT_EQ(options.tolerance.has_relative, *row.relative != '\0');
  EXPECT_EQ(options.tolerance.relative, row.relative);
}

const char kUnknownTail[] =
    " is not one of case_sensitive, space_change_sensitive, float_relative_tolerance, "
    "float_absolute_tolerance and float_tolerance.";

// The caller passes the argument with its quotes and already in its displayed form, so the
// expected escaping is spelled out in the test and not computed by the library under test.
std::string Unknown(const char* shown) {
  return std::string("The argument ") + shown + kUnknownTail;
}

// The rows keep plain pointers from c_str(), so these strings have to live as long as the rows do.
// Writing Unknown(...).c_str() directly in a row would leave a dangling pointer.
const std::string kUnknownFoo = Unknown("\"foo\"");
const std::string kUnknownCase = Unknown("\"Case_sensitive\"");
// Byte 1 is shown as ^A and byte 0xFF, which is not valid UTF-8, as \xFF. The backslash is doubled
// here only for the C++ literal.
const std::string kUnknownControl = Unknown("\"x^A\\xFF\"");
const std::string kUnknownEmpty = Unknown("\"\"");

// Some rows fix choices that are easy to change by accident. float_tolerance sets both tolerances
// to the same text. The argument after a tolerance's name is taken as its value even when it is a
// known flag, so "float_tolerance case_sensitive" is a bad value and not a missing one. The
// conflict message names float_tolerance first whichever of the two came first. The last argument
// supplies the test names, which gtest requires to be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Table, ArgumentsTest,
    testing::Values(
        ArgumentsRow{"None", {}},
        ArgumentsRow{"Flags", {"space_change_sensitive", "case_sensitive"}, true, true},
        // Only the float arguments may not repeat.
        ArgumentsRow{"FlagTwice", {"case_sensitive", "case_sensitive"}, true},
        ArgumentsRow{"Both", {"float_tolerance", "1e-6"}, false, false, "1e-6", "1e-6"},
        ArgumentsRow{
            "AbsoluteAndRelativeAnyOrder",
            {"float_relative_tolerance", "0.5", "case_sensitive", "float_absolute_tolerance", ".1"},
            true,
            false,
            ".1",
            "0.5"},
        ArgumentsRow{"AbsoluteOnly", {"float_absolute_tolerance", "+1e+3"}, false, false, "+1e+3"},
        ArgumentsRow{"RelativeOnly", {"float_relative_tolerance", "5."}, false, false, "", "5."},
        ArgumentsRow{
            "NegativeZero", {"float_tolerance", "-0.000e7"}, false, false, "-0.000e7", "-0.000e7"},
        ArgumentsRow{"Unknown", {"foo"}, false, false, "", "", kUnknownFoo.c_str()},
        ArgumentsRow{"NamesAreCaseSensitive",
                     {"Case_sensitive"},
                     false,
                     false,
                     "",
                     "",
                     kUnknownCase.c_str()},
        ArgumentsRow{
            "UnknownShownSafely", {"x\x01\xff"}, false, false, "", "", kUnknownControl.c_str()},
        ArgumentsRow{"EmptyArgument", {""}, false, false, "", "", kUnknownEmpty.c_str()},
        ArgumentsRow{"MissingValue",
                     {"case_sensitive", "float_tolerance"},
                     false,
                     false,
                     "",
                     "",
                     "The argument float_tolerance needs a value after it."},
        ArgumentsRow{"NegativeValue",
                     {"float_absolute_tolerance", "-1e-6"},
                     false,
                     false,
                     "",
                     "",
                     "The value \"-1e-6\" of the argument float_absolute_tolerance is not a "
                     "non-negative decimal number."},
        ArgumentsRow{"ValueNotOfTheGrammar",
                     {"float_relative_tolerance", "0x1p-3"},
                     false,
                     false,
                     "",
                     "",
                     "The value \"0x1p-3\" of the argument float_relative_tolerance is not a "
                     "non-negative decimal number."},
        ArgumentsRow{"ValueNan",
                     {"float_tolerance", "nan"},
                     false,
                     false,
                     "",
                     "",
                     "The value \"nan\" of the argument float_tolerance is not a non-negative "
                     "decimal number."},
        ArgumentsRow{"ValueIsTheNextArgument",
                     {"float_tolerance", "case_sensitive"},
                     false,
                     false,
                     "",
                     "",
                     "The value \"case_sensitive\" of the argument float_tolerance is not a "
                     "non-negative decimal number."},
        ArgumentsRow{"AbsoluteTwice",
                     {"float_absolute_tolerance", "1", "float_absolute_tolerance", "1"},
                     false,
                     false,
                     "",
                     "",
                     "The argument float_absolute_tolerance is given twice."},
        ArgumentsRow{"BothTwice",
                     {"float_tolerance", "1", "float_tolerance", "2"},
                     false,
                     false,
                     "",
                     "",
                     "The argument float_tolerance is given twice."},
        ArgumentsRow{"BothAfterRelative",
                     {"float_relative_tolerance", "1", "float_tolerance", "1"},
                     false,
                     false,
                     "",
                     "",
                     "The argument float_tolerance cannot be given together with "
                     "float_relative_tolerance."},
        ArgumentsRow{"AbsoluteAfterBoth",
                     {"float_tolerance", "1", "float_absolute_tolerance", "1"},
                     false,
                     false,
                     "",
                     "",
                     "The argument float_tolerance cannot be given together with "
                     "float_absolute_tolerance."}),
    [](const testing::TestParamInfo<ArgumentsRow>& row) { return row.param.name; });

// ---- The rules, by the outcome and the message's first line.

struct RuleRow {
  const char* name;
  // A std::string and not a char pointer, so that a file can hold a NUL byte; such rows pass the
  // length, as in std::string("a\0b", 3). Literals like "a\x1c" "b" are split because b is a
  // hexadecimal digit and would otherwise be read as part of the escape.
  std::string answer;
  std::string output;
  Args args;
  CompareOutcome outcome;
  std::string first_line;  // "" for an acceptance, whose line other tests check
};

// Checks the verdict and at most the first line of the message, so that a row stays short;
// MessageTest compares whole messages.
class RuleTest : public testing::TestWithParam<RuleRow> {};

TEST_P(RuleTest, DecidesAsTheFormatSays) {
  const RuleRow& row = GetParam();
  const CompareResult result = Judge(row.answer, row.output, row.args);
  EXPECT_EQ(OutcomeName(result.outcome), std::string(OutcomeName(row.outcome)))
      << result.judge_message;
  // Rejections may leave first_line empty too, and then only the outcome is checked.
  if (!row.first_line.empty()) {
    EXPECT_EQ(FirstLine(result.judge_message), row.first_line);
  }
}

constexpr CompareOutcome kYes = CompareOutcome::kAccepted;
constexpr CompareOutcome kNo = CompareOutcome::kRejected;
// Sets the absolute and the relative tolerance to 0.1, so a pair passes when either one allows it.
const Args kTol = {"float_tolerance", "0.1"};
// An absolute tolerance of zero still turns on number comparison: "1" and "1.0" are equal in value
// and accepted, while without a tolerance they differ as strings.
const Args kZero = {"float_absolute_tolerance", "0"};
const Args kSpace = {"space_change_sensitive"};

// Drops the last character, the newline that ends an expected text, because FirstLine also stops
// before the newline.
std::string Line(const std::string& text) { return text.substr(0, text.size() - 1); }

// Rows on a limit need exact decimal arithmetic. With 0.7, 0.8 and a tolerance of 0.1 the
// difference is exactly the limit and is accepted, while in binary doubles 0.8 - 0.7 comes out
// slightly above 0.1. The relative limit is scaled by the answer: for 100 and 0.1 it is 10, so 110
// passes and 110.01 does not, though a limit scaled by the output would be 11.001 and let it
// through. For an answer of 0 the relative limit is 0. The pairs [ and {, @ and ` differ by 0x20
// just as letter cases do, yet must not fold.
INSTANTIATE_TEST_SUITE_P(
    Table, RuleTest,
    testing::Values(
        RuleRow{"SixSpaceBytes", "a b", "\t\n\v\f\r a \f\v b\r\n", {}, kYes, ""},
        RuleRow{"NulIsATokenByte", std::string("a\0b", 3), "a b", {}, kNo, Line(ct::Differs(1))},
        RuleRow{"NulInBoth", std::string("a\0b", 3), std::string("a\0b", 3), {}, kYes, ""},
        RuleRow{"Byte26IsATokenByte", "a\x1a", "a", {}, kNo, Line(ct::Differs(1))},
        RuleRow{"OtherControlsAreTokenBytes",
                "a\x1c"
                "b",
                "a b",
                {},
                kNo,
                ""},
        RuleRow{"NoBreakSpaceIsATokenByte",
                "a\xc2\xa0"
                "b",
                "a b",
                {},
                kNo,
                ""},
        RuleRow{"NextLineIsATokenByte",
                "a\x85"
                "b",
                "a b",
                {},
                kNo,
                ""},
        RuleRow{"CaseFoldedByDefault", "YES No", "yes nO", {}, kYes, ""},
        RuleRow{"CaseSensitive", "YES", "yes", {"case_sensitive"}, kNo, Line(ct::Differs(1))},
        RuleRow{"NoFoldBeyondAscii", "\xc3\xa9", "\xc3\x89", {}, kNo, ""},
        RuleRow{"NoFoldOfBracketAndBrace", "[@", "{`", {}, kNo, ""},
        RuleRow{"LengthsDiffer", "ab", "abc", {}, kNo, ""},
        RuleRow{"BothEmpty", "", "", {}, kYes, ""},
        RuleRow{"WhitespaceOnly", "", " \n\t", {}, kYes, ""},
        RuleRow{"OutputShorter", "1 2", "1", {}, kNo, ""},
        RuleRow{"OutputLonger", "1", "1 2", {}, kNo, ""},
        RuleRow{"NoToleranceComparesStrings", "1", "1.0", {}, kNo, ""},
        RuleRow{"ToleranceComparesNumbers", "1", "1.0", kZero, kYes, ""},
        RuleRow{"ExactlyOnTheAbsoluteLimit",
                "0.7",
                "0.8",
                {"float_absolute_tolerance", "0.1"},
                kYes,
                ""},
        RuleRow{"OneMillionthAbsolute",
                "1",
                "1.000001",
                {"float_absolute_tolerance", "1e-6"},
                kYes,
                ""},
        RuleRow{"HexIsNotANumber",
                "1",
                "0x1p0",
                {"float_tolerance", "1e-6"},
                kNo,
                Line(ct::NotANumber(1))},
        RuleRow{"SignsAndForms", "+3 .5 5. 1e-0009", "3 0.5 5 1E-9", kZero, kYes, ""},
        RuleRow{"NegativeZero", "0", "-0", kZero, kYes, ""},
        RuleRow{"AnswerNanAsString", "nan", "NaN", kTol, kYes, ""},
        RuleRow{"AnswerNanCaseSensitive",
                "nan",
                "NaN",
                {"float_tolerance", "1", "case_sensitive"},
                kNo,
                Line(ct::Differs(1))},
        RuleRow{"AnswerInfIsAString", "inf", "1e999", kTol, kNo, Line(ct::Differs(1))},
        RuleRow{"AnswerWordOutputNumber", "abc", "1", kTol, kNo, Line(ct::Differs(1))},
        RuleRow{"NotNumbersOfTheGrammar", ". 1e 1.e 0x10 1,5", ". 1E 1.E 0X10 1,5", kTol, kYes, ""},
        RuleRow{"RelativeTolerance", "100", "110", {"float_relative_tolerance", "0.1"}, kYes, ""},
        RuleRow{"RelativeBeyond",
                "100",
                "110.01",
                {"float_relative_tolerance", "0.1"},
                kNo,
                Line(ct::Beyond(1))},
        RuleRow{"EitherToleranceAccepts",
                "100 0",
                "110 0.5",
                {"float_relative_tolerance", "0.1", "float_absolute_tolerance", "0.5"},
                kYes,
                ""},
        RuleRow{"RelativeOfZeroAllowsNothing",
                "0",
                "1e-99",
                {"float_relative_tolerance", "1"},
                kNo,
                Line(ct::Beyond(1))},
        RuleRow{"SpaceChangeSame", "a b\n", "a b\n", kSpace, kYes, ""},
        RuleRow{"SpaceChangeBetween", "a b", "a  b", kSpace, kNo, ""},
        RuleRow{"SpaceChangeLeading", "\na", "a", kSpace, kNo,
                "Rejected: the whitespace before the first token differs from that of the "
                "answer."},
        RuleRow{"SpaceChangeTrailing", "a b", "a b\n", kSpace, kNo,
                "Rejected: the whitespace after token 2 differs from that of the answer."},
        RuleRow{"SpaceChangeLineEnds", "a\r\nb", "a\nb", kSpace, kNo, ""},
        RuleRow{"SpaceChangeOnlyWhitespace", " ", "  ", kSpace, kNo, ""},
        RuleRow{"SpaceChangeEmptyAndWhitespace", "", "\n", kSpace, kNo, ""},
        RuleRow{"SpacesIgnoredWithoutTheFlag", "a\r\nb", "  a\nb  ", {}, kYes, ""},
        // Where a run ends in one file and a token follows in the other, the count is reported.
        RuleRow{"SpaceChangeCountFirst", "1 2", "1 2 3", kSpace, kNo,
                "Rejected: the answer ended before token 3, and the output did not."}),
    [](const testing::TestParamInfo<RuleRow>& row) { return row.param.name; });

// ---- The messages, whole.

struct MessageRow {
  const char* name;
  std::string answer;
  std::string output;
  Args args;
  // The expected message without its last line; the test appends the line that names the
  // arguments.
  std::string message;
};

class MessageTest : public testing::TestWithParam<MessageRow> {};

// Joins with single spaces. An empty list gives an empty string, which ct::Arguments takes for a
// run without arguments.
std::string Joined(const Args& args) {
  std::string joined;
  for (const std::string& arg : args) joined += (joined.empty() ? "" : " ") + arg;
  return joined;
}

// Each message ends by naming the arguments as they were given.
TEST_P(MessageTest, SaysWhatWasFound) {
  const MessageRow& row = GetParam();
  // The whole text is compared, so a change to the wording, the order or the number of lines shows
  // up here.
  EXPECT_EQ(Judge(row.answer, row.output, row.args).judge_message,
            row.message + ct::Arguments(Joined(row.args)));
}

const Args kHalf = {"float_absolute_tolerance", "0.5"};
const Args kMillionth = {"float_absolute_tolerance", "1e-6"};
// 1.0000005 and a thousand zeros: longer than the comparison copies for its message.
const std::string kLongNumber = "1.0000005" + std::string(1000, '0');
// The number has 9 + 1000 = 1009 bytes; a message shows the first 200 and then the full length.
const std::string kLongNumberShown = "\"" + kLongNumber.substr(0, 200) +
                                     "\" (cut: " + std::to_string(kLongNumber.size()) +
                                     " bytes in all)";
// Used for the same number with a 5 appended. The first 200 bytes are the same, so only the length
// grows, to 1010.
const std::string kLongNumberShown5 = "\"" + kLongNumber.substr(0, 200) +
                                      "\" (cut: " + std::to_string(kLongNumber.size() + 1) +
                                      " bytes in all)";
const std::string kLongCut = std::string(200, 'b');

// Expected messages are put together from one piece per part, the output before the answer in both
// positions and token counts. In ClosestCall the differences are 0, 0.25 and 0.5 against a limit
// of 0.5, so token 4 is named. In FarthestAfterTheFirst the first rejection is token 2, off by 4;
// token 3 is off by 8 and gets its own part; the x raises the rejected numbers to 3 of 4, one of
// them not a number. In LongFarthest the shown difference is itself cut: 2 + 192 + 3 + 3 = 200
// bytes, the ellipsis taking three.
INSTANTIATE_TEST_SUITE_P(
    Table, MessageTest,
    testing::Values(
        MessageRow{"AcceptedStrings", "a b c", "A B C", {}, ct::AcceptedStrings(3)},
        MessageRow{"AcceptedOneToken", "a", "a", {}, ct::AcceptedStrings(1)},
        MessageRow{"AcceptedNoNumbers", "a", "a", kHalf, ct::AcceptedNumbers(1, 0)},
        MessageRow{"ClosestCall", "1 2 x 3", "1 2.25 x 3.5", kHalf,
                   ct::AcceptedNumbers(4, 3) + ct::ClosestCall(4) + ct::Both({1, 10}, {1, 7}) +
                       ct::Has("output", "\"3.5\"") + ct::Has("answer", "\"3\"") +
                       ct::Numbers("0.5", "0.5", "absolute")},
        MessageRow{"ClosestByTheRelativeTolerance",
                   "10",
                   "11",
                   {"float_absolute_tolerance", "0.5", "float_relative_tolerance", "0.1"},
                   ct::AcceptedNumbers(1, 1) + ct::ClosestCall(1) + ct::Both({1, 1}, {1, 1}) +
                       ct::Has("output", "\"11\"") + ct::Has("answer", "\"10\"") +
                       ct::Numbers("1", "1", "relative")},
        MessageRow{"AllEqual", "1 2", "1.0 +2", kHalf, ct::AcceptedNumbers(2, 2) + ct::kAllEqual},
        MessageRow{"StringDiffers",
                   "a b\nc",
                   "a b\n d",
                   {},
                   ct::Differs(3) + ct::Both({2, 2}, {2, 1}) + ct::Has("output", "\"d\"") +
                       ct::Has("answer", "\"c\"")},
        MessageRow{"Beyond",
                   "0.7",
                   "0.8",
                   {"float_absolute_tolerance", "0.05"},
                   ct::Beyond(1) + ct::Both({1, 1}, {1, 1}) + ct::Has("output", "\"0.8\"") +
                       ct::Has("answer", "\"0.7\"") + ct::Numbers("0.1", "0.05", "absolute") +
                       ct::InAll(1, 1)},
        MessageRow{"BeyondRelative",
                   "10",
                   "12",
                   {"float_relative_tolerance", "0.1"},
                   ct::Beyond(1) + ct::Both({1, 1}, {1, 1}) + ct::Has("output", "\"12\"") +
                       ct::Has("answer", "\"10\"") + ct::Numbers("2", "1", "relative") +
                       ct::InAll(1, 1)},
        MessageRow{"FarthestAfterTheFirst", "1 1 1 1", "1 5 9 x", kHalf,
                   ct::Beyond(2) + ct::Both({1, 3}, {1, 3}) + ct::Has("output", "\"5\"") +
                       ct::Has("answer", "\"1\"") + ct::Numbers("4", "0.5", "absolute") +
                       ct::InAll(3, 4, 1) + ct::Farthest(3) + ct::Both({1, 5}, {1, 5}) +
                       ct::Has("output", "\"9\"") + ct::Has("answer", "\"1\"") +
                       ct::Numbers("8", "0.5", "absolute")},
        MessageRow{"NumbersCountedAfterAStringDiffers", "a 1 2", "b 1 3", kHalf,
                   ct::Differs(1) + ct::Both({1, 1}, {1, 1}) + ct::Has("output", "\"b\"") +
                       ct::Has("answer", "\"a\"") + ct::InAll(1, 2) + ct::Farthest(3) +
                       ct::Both({1, 5}, {1, 5}) + ct::Has("output", "\"3\"") +
                       ct::Has("answer", "\"2\"") + ct::Numbers("1", "0.5", "absolute")},
        MessageRow{"NotANumber",
                   "1",
                   "0x1p0",
                   {"float_tolerance", "1e-6"},
                   ct::NotANumber(1) + ct::Both({1, 1}, {1, 1}) + ct::Has("output", "\"0x1p0\"") +
                       ct::Has("answer", "\"1\"") + ct::InAll(1, 1, 1)},
        MessageRow{"OutputEnded",
                   "1 2",
                   "1",
                   {},
                   ct::EndedBefore("output", 2, {1, 3}) + ct::Has("answer", "\"2\"") +
                       ct::TokenCounts(1, 2)},
        MessageRow{"AnswerEnded",
                   "x",
                   "x\n  y",
                   {},
                   ct::EndedBefore("answer", 2, {2, 3}) + ct::Has("output", "\"y\"") +
                       ct::TokenCounts(2, 1)},
        MessageRow{"OutputEmpty",
                   "",
                   " y",
                   {},
                   ct::EndedBefore("answer", 1, {1, 2}) + ct::Has("output", "\"y\"") +
                       ct::TokenCounts(1, 0)},
        // Counted to the end of both files, after a rejection of another kind too.
        MessageRow{"CountsAfterAStringDiffers",
                   "a b c d",
                   "x b",
                   {},
                   ct::Differs(1) + ct::Both({1, 1}, {1, 1}) + ct::Has("output", "\"x\"") +
                       ct::Has("answer", "\"a\"") + ct::TokenCounts(2, 4)},
        MessageRow{"CountsAfterTheWhitespaceDiffers", "a  b\nc\n", "a b\nc d e\n", kSpace,
                   ct::SpaceDiffers(1, {1, 3}, {1, 3}) + ct::Has("output", "\" \"") +
                       ct::Has("answer", "\"  \"") + ct::TokenCounts(5, 3)},
        MessageRow{"CountsAfterNumbers", "1 2 3", "1 9 3 4 5", kHalf,
                   ct::Beyond(2) + ct::Both({1, 3}, {1, 3}) + ct::Has("output", "\"9\"") +
                       ct::Has("answer", "\"2\"") + ct::Numbers("7", "0.5", "absolute") +
                       ct::InAll(1, 3) + ct::TokenCounts(5, 3)},
        // Numbers where no tolerance was given: the likely mistake named.
        MessageRow{"NumbersWithoutATolerance",
                   "3.14159",
                   "3.141590",
                   {},
                   ct::Differs(1) + ct::Both({1, 1}, {1, 1}) + ct::Has("output", "\"3.141590\"") +
                       ct::Has("answer", "\"3.14159\"") + ct::kNoTolerance},
        MessageRow{"NumbersWithoutAToleranceCaseSensitive",
                   "1e5",
                   "1E5",
                   {"case_sensitive"},
                   ct::Differs(1) + ct::Both({1, 1}, {1, 1}) + ct::Has("output", "\"1E5\"") +
                       ct::Has("answer", "\"1e5\"") + ct::kNoTolerance},
        MessageRow{"OnlyOneANumber",
                   "1",
                   "one",
                   {},
                   ct::Differs(1) + ct::Both({1, 1}, {1, 1}) + ct::Has("output", "\"one\"") +
                       ct::Has("answer", "\"1\"")},
        MessageRow{"OneNumber", "1", "1", kHalf, ct::AcceptedNumbers(1, 1) + ct::kAllEqual},
        // Long tokens kept for the closest call and the farthest: their lines made when kept.
        MessageRow{"LongClosestCall", "1 2", kLongNumber + " 2.0000001", kMillionth,
                   ct::AcceptedNumbers(2, 2) + ct::ClosestCall(1) + ct::Both({1, 1}, {1, 1}) +
                       ct::Has("output", kLongNumberShown) + ct::Has("answer", "\"1\"") +
                       ct::Numbers("5e-7", "1e-6", "absolute")},
        MessageRow{"LongFarthest",
                   "1 1 3",
                   "x " + kLongNumber + "5 3.0000001",
                   {"float_tolerance", "0"},
                   ct::NotANumber(1) + ct::Both({1, 1}, {1, 1}) + ct::Has("output", "\"x\"") +
                       ct::Has("answer", "\"1\"") + ct::InAll(3, 3, 1) + ct::Farthest(2) +
                       ct::Both({1, 3}, {1, 3}) + ct::Has("output", kLongNumberShown5) +
                       ct::Has("answer", "\"1\"") +
                       ct::Numbers("5." + std::string(192, '0') +
                                       "\xE2\x80\xA6"
                                       "e-7",
                                   "0", "absolute")},
        // An output that starts with a byte-order mark does not look like the answer.
        MessageRow{"ByteOrderMark",
                   "3.14159",
                   "\xef\xbb\xbf"
                   "3.14159",
                   {"float_tolerance", "1e-6"},
                   ct::NotANumber(1) + ct::Both({1, 1}, {1, 1}) +
                       ct::Has("output", "\"\\uFEFF3.14159\"") + ct::Has("answer", "\"3.14159\"") +
                       ct::InAll(1, 1, 1)},
        MessageRow{"NoBreakSpace",
                   "1 2",
                   "1\xc2\xa0"
                   "2",
                   {},
                   ct::Differs(1) + ct::Both({1, 1}, {1, 1}) + ct::Has("output", "\"1\\u00A02\"") +
                       ct::Has("answer", "\"1\"") + ct::TokenCounts(1, 2)},
        MessageRow{"OneWordWithATolerance", "a", "A", kHalf, ct::AcceptedNumbers(1, 0)},
        MessageRow{"OneOfThreeANumber", "a b 1", "a B 1", kHalf,
                   ct::AcceptedNumbers(3, 1) + ct::kAllEqual},
        MessageRow{"SpaceBetween", "a b\n", "a  b\r\n", kSpace,
                   ct::SpaceDiffers(1, {1, 3}, {1, 3}) + ct::Has("output", "\"  \"") +
                       ct::Has("answer", "\" \"")},
        MessageRow{"SpaceTrailing", "a\n", "a\r\n", kSpace,
                   ct::SpaceDiffers(1, {1, 2}, {1, 2}) + ct::Has("output", "\"^M^J\"") +
                       ct::Has("answer", "\"^J\"")},
        MessageRow{"SpaceLeadingAcrossLines", "\n\n\ta", "\n\n a", kSpace,
                   ct::SpaceDiffers(0, {3, 1}, {3, 1}) + ct::Has("output", "\"^J^J \"") +
                       ct::Has("answer", "\"^J^J^I\"")},
        MessageRow{
            "SpaceLongRunCut", "a" + std::string(300, ' ') + "b", "a b", kSpace,
            ct::SpaceDiffers(1, {1, 3}, {1, 3}) + ct::Has("output", "\" \"") +
                ct::Has("answer", "\"" + std::string(200, ' ') + "\" (cut: 300 bytes in all)")},
        MessageRow{"ShownSafely",
                   "\x01\x7f\xff\xc3\xa9\xc2\x85",
                   "z",
                   {},
                   ct::Differs(1) + ct::Both({1, 1}, {1, 1}) + ct::Has("output", "\"z\"") +
                       ct::Has("answer", "\"^A^?\\xFF\xc3\xa9\\xC2\\x85\"")},
        MessageRow{
            "LongTokenCut",
            std::string(300, 'a'),
            std::string(300, 'b'),
            {},
            ct::Differs(1) + ct::Both({1, 1}, {1, 1}) +
                ct::Has("output", Quoted(kLongCut) + " (cut: 300 bytes in all)") +
                ct::Has("answer", Quoted(std::string(200, 'a')) + " (cut: 300 bytes in all)")}),
    [](const testing::TestParamInfo<MessageRow>& row) { return row.param.name; });

// ---- Long tokens, read errors, places.

TEST(CompareLimits, TokenOfTheLimitIsComparedExactly) {
  const std::string token(kMaxTokenBytes, 'a');
  // One byte shorter than the limit, so that adding x or y brings the token back to exactly the
  // limit. The two tokens then differ in their last byte alone, which a comparison that stopped
  // early would miss.
  const std::string last = token.substr(1);
  EXPECT_EQ(Judge(last + "x", last + "y").outcome, CompareOutcome::kRejected);
  // Reaching the limit is still allowed; the tests below use one byte more to go beyond it.
  EXPECT_EQ(Judge(token, token).judge_message, ct::AcceptedStrings(1) + ct::Arguments(""));
  // Case folded to the last byte.
  EXPECT_EQ(Judge(token + " A", token + " a").outcome, CompareOutcome::kAccepted);
}

TEST(CompareLimits, OutputTokenBeyondTheLimitRejects) {
  // One byte beyond the limit. The leading x shows that the message quotes the token from its
  // start: x and 199 times a make the 200 bytes shown.
  const std::string token = "x" + std::string(kMaxTokenBytes, 'a');
  // With pieces of 4096 bytes the token arrives over many reads, and with kWhole it does not; both
  // must give the same message and marks.
  for (size_t piece : {size_t{4096}, kWhole}) {
    const CompareResult result = Judge("1 y", "1 " + token + " z", {}, piece);
    EXPECT_EQ(result.outcome, CompareOutcome::kRejected);
    // The long token counts as one, whatever the chunks it spans.
    EXPECT_EQ(result.judge_message, ct::OutputTooLong(2, {1, 3}) +
                                        ct::Has("output", Quoted("x" + std::string(199, 'a')) +
                                                              " (cut: more than 1048576 bytes)") +
                                        ct::TokenCounts(3, 2) + ct::Arguments(""));
    EXPECT_EQ(result.first_difference.token, 2u);
    EXPECT_EQ(result.first_difference.output.offset, 2u);
    // The marked length stops at the limit although the token is longer, in step with the message,
    // which says "more than" in place of a total.
    EXPECT_EQ(result.first_difference.output.length, kMaxTokenBytes);
  }
}

TEST(CompareLimits, AnswerTokenBeyondTheLimitIsTheJurysFault) {
  const std::string token(kMaxTokenBytes + 1, 'a');
  const CompareResult result = Judge("\n" + token, token);
  EXPECT_EQ(result.outcome, CompareOutcome::kJuryFailure);
  EXPECT_EQ(result.judge_message, ct::AnswerTooLong(1, {2, 1}) +
                                      ct::Has("answer", Quoted(std::string(200, 'a')) +
                                                            " (cut: more than 1048576 bytes)") +
                                      ct::Arguments(""));
}

TEST(CompareLimits, OutputTokenBeyondTheLimitWhereTheAnswerHasEnded) {
  const CompareResult result = Judge("1", "1 " + std::string(kMaxTokenBytes + 1, 'a'));
  EXPECT_EQ(result.outcome, CompareOutcome::kRejected);
  // That the answer has ended is reported before the excessive length of the output's token. Only
  // the first line is compared, so the empty position passed here plays no part.
  EXPECT_EQ(FirstLine(result.judge_message), FirstLine(ct::EndedBefore("answer", 2, {})));
  EXPECT_NE(result.judge_message.find("(cut: more than 1048576 bytes)"), std::string::npos);
  // The oversized token still counts as one: two tokens in the output, one in the answer.
  EXPECT_NE(result.judge_message.find(ct::TokenCounts(2, 1)), std::string::npos);
}

struct ReadErrorRow {
  const char* name;
  // The byte position at which reading the answer fails, or kWhole for no failure; the same holds
  // for the output below.
  size_t answer_fails_at;
  size_t output_fails_at;
  CompareOutcome outcome;
  std::string message;  // "" to check only the outcome
};

class ReadErrorTest : public testing::TestWithParam<ReadErrorRow> {};

TEST_P(ReadErrorTest, IsTheJurysFaultUntilARejection) {
  const ReadErrorRow& row = GetParam();
  // The files first differ at token 4, at offset 6 in both. Failures at offsets 0, 4 and 5 come
  // before it and must end in a jury failure; a failure at 9 comes after it and must leave the
  // rejection standing.
  const std::string answer = "1 2 3 4 5 6";
  const std::string output = "1 2 3 x 5 6";
  // Pieces of 2 and of 3 bytes keep the two readers out of step, so neither can rely on the
  // other's reads ending at the same place.
  MemorySource answer_source(answer, 2, row.answer_fails_at);
  MemorySource output_source(output, 3, row.output_fails_at);
  const CompareResult result =
      Compare(answer_source, output_source, CompareOptions{}, "the answer", "the output");
  EXPECT_EQ(OutcomeName(result.outcome), std::string(OutcomeName(row.outcome)));
  if (!row.message.empty()) {
    EXPECT_EQ(result.judge_message, row.message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReadErrorTest,
    testing::Values(
        ReadErrorRow{"AnswerAtOnce", 0, kWhole, CompareOutcome::kJuryFailure,
                     ct::Unreadable("answer", 0) + ct::Arguments("")},
        ReadErrorRow{"AnswerInAToken", 5, kWhole, CompareOutcome::kJuryFailure,
                     ct::Unreadable("answer", 5) + ct::Arguments("")},
        ReadErrorRow{"OutputAtOnce", kWhole, 0, CompareOutcome::kJuryFailure,
                     ct::Unreadable("output", 0) + ct::Arguments("")},
        ReadErrorRow{"OutputInAToken", kWhole, 4, CompareOutcome::kJuryFailure,
                     ct::Unreadable("output", 4) + ct::Arguments("")},
        // The rejection comes first in the files; what follows does not change it.
        ReadErrorRow{"AnswerAfterTheRejection", 9, kWhole, CompareOutcome::kRejected, ""},
        ReadErrorRow{"OutputAfterTheRejection", kWhole, 9, CompareOutcome::kRejected, ""}),
    [](const testing::TestParamInfo<ReadErrorRow>& row) { return row.param.name; });

TEST(ComparePlaces, LinesAndColumnsOfBothFiles) {
  const std::string answer = "a\r\nb\n\n  c";
  const std::string output = "a\nb\n\n  \t dd";
  const CompareResult result = Judge(answer, output);
  ASSERT_EQ(result.outcome, CompareOutcome::kRejected);
  const TokenMark& mark = result.first_difference;
  EXPECT_EQ(mark.token, 3u);
  EXPECT_EQ(mark.answer.offset, 8u);
  EXPECT_EQ(mark.answer.line, 4u);
  EXPECT_EQ(mark.answer.column, 3u);
  EXPECT_EQ(mark.answer.length, 1u);
  EXPECT_EQ(mark.output.offset, 9u);
  EXPECT_EQ(mark.output.line, 4u);
  EXPECT_EQ(mark.output.column, 5u);
  EXPECT_EQ(mark.output.length, 2u);
  // In the message the output's position comes first, then the answer's.
  EXPECT_NE(result.judge_message.find(ct::Both({4, 5}, {4, 3})), std::string::npos);
}

TEST(ComparePlaces, ColumnsCountBytesAndCarriageReturnsDoNotEndLines) {
  // "é" is two bytes; a lone carriage return is whitespace within the line.
  const CompareResult result = Judge("\xc3\xa9 x\ry", "\xc3\xa9 x\rz");
  EXPECT_EQ(result.first_difference.output.line, 1u);
  // Columns 1 and 2 are the two bytes of the first character, 3 the space, 4 the x, 5 the carriage
  // return and 6 the z.
  EXPECT_EQ(result.first_difference.output.column, 6u);
}

TEST(ComparePlaces, ClosestCallAndEndMarks) {
  const CompareResult closest = Judge("1\n2", "1\n 2.5", {"float_tolerance", "1"});
  // The first pair is equal and the second is 0.5 apart with a limit of 1, so the second is the
  // closer call even though both are accepted.
  EXPECT_EQ(closest.closest_call.token, 2u);
  EXPECT_EQ(closest.closest_call.output.line, 2u);
  EXPECT_EQ(closest.closest_call.output.column, 2u);
  EXPECT_EQ(closest.closest_call.output.length, 3u);
  EXPECT_EQ(closest.tokens, 2u);
  EXPECT_EQ(closest.numbers, 2u);
  // Just beyond the limit rounds to the closeness of the limit; the rejected pair is kept.
  const CompareResult tie = Judge("1 1 1", "1.5 1.5000000001 1.5000000001", kHalf);
  // Token 1 is exactly on the limit of 0.5 and accepted; token 2 is beyond it by 1e-10 but rounds
  // to the same closeness, and as a rejected pair it takes the place of an accepted one. Token 3
  // ties with token 2 and is rejected as well, so the earlier one stays.
  EXPECT_EQ(tie.closest_call.token, 2u);
  // The file that ended is marked by an empty span at its end.
  const CompareResult ended = Judge("1\n", "1 2");
  EXPECT_EQ(ended.first_difference.answer.offset, 2u);
  EXPECT_EQ(ended.first_difference.answer.line, 2u);
  EXPECT_EQ(ended.first_difference.answer.length, 0u);
  EXPECT_EQ(ended.first_difference.output.offset, 2u);
  EXPECT_EQ(ended.first_difference.output.length, 1u);
}

TEST(ComparePlaces, WhitespaceRunsMarked) {
  const CompareResult result = Judge("a \tb", "a\n\n b", kSpace);
  // For a difference in whitespace the token number is the number of tokens before the run: 1 for
  // the run after the first token, and 0 for one at the start of the file.
  EXPECT_EQ(result.first_difference.token, 1u);
  EXPECT_EQ(result.first_difference.answer.offset, 1u);
  EXPECT_EQ(result.first_difference.answer.length, 2u);
  EXPECT_EQ(result.first_difference.output.offset, 1u);
  EXPECT_EQ(result.first_difference.output.length, 3u);
  EXPECT_EQ(result.first_difference.output.column, 2u);
}

// ---- The same files in pieces of any size.

class PiecesTest : public testing::TestWithParam<size_t> {};

bool SameSpan(const FileSpan& a, const FileSpan& b) {
  return a.offset == b.offset && a.line == b.line && a.column == b.column && a.length == b.length;
}

// Compares two results field by field, down to each point of the plot. The messages are compared
// as well, so a difference that reaches only the text is also found.
void ExpectSame(const CompareResult& got, const CompareResult& want) {
  EXPECT_EQ(got.outcome, want.outcome);
  EXPECT_EQ(got.judge_message, want.judge_message);
  EXPECT_EQ(got.tokens, want.tokens);
  EXPECT_EQ(got.numbers, want.numbers);
  EXPECT_EQ(got.first_difference.token, want.first_difference.token);
  EXPECT_TRUE(SameSpan(got.first_difference.answer, want.first_difference.answer));
  EXPECT_TRUE(SameSpan(got.first_difference.output, want.first_difference.output));
  EXPECT_EQ(got.closest_call.token, want.closest_call.token);
  EXPECT_TRUE(SameSpan(got.closest_call.answer, want.closest_call.answer));
  EXPECT_TRUE(SameSpan(got.closest_call.output, want.closest_call.output));
  // An ASSERT, because the loop below indexes both plots by the size of the first.
  ASSERT_EQ(got.plot.size(), want.plot.size());
  for (size_t i = 0; i < got.plot.size(); ++i) {
    EXPECT_EQ(got.plot[i].first_token, want.plot[i].first_token);
    EXPECT_EQ(got.plot[i].last_token, want.plot[i].last_token);
    EXPECT_EQ(got.plot[i].closeness, want.plot[i].closeness);
    EXPECT_EQ(got.plot[i].rejected, want.plot[i].rejected);
  }
}

TEST_P(PiecesTest, SameResultAsWhole) {
  const size_t piece = GetParam();
  // Tokens and runs that cross the 64 KiB chunks, and lines counted across them.
  const std::string big_token(kChunkBytes + 100, 'q');
  // 30000 lines of 4 bytes make 120000 bytes, more than one chunk of 65536, so line numbers have
  // to carry over from one chunk to the next.
  std::string lines;
  for (int i = 0; i < 30000; ++i) lines += "1.5\n";
  struct Files {
    std::string answer;
    std::string output;
    Args args;
  };
  // Lengths such as kChunkBytes + 100 and kChunkBytes * 2 + 3 put the chunk boundaries inside a
  // token or a whitespace run. The last two pairs differ only at the very end, after 30000 equal
  // numbers: one has an extra token, the other has 9 for 7 with a tolerance of 0.5.
  const std::vector<Files> files = {
      {"a b c", "a  b\nc", {}},
      {"a b c", "a  b\nd", {}},
      {"\n\n\ta", "\n\n a", kSpace},
      {"a\r\nb\r\n", "a\r\nb\r\n", kSpace},
      {"a\r\nb\r\n", "a\r\nb\n", kSpace},
      {big_token + " x", big_token + " x", {}},
      {big_token + " x", big_token + "r x", {}},
      {std::string(kChunkBytes * 2 + 3, ' ') + "x", std::string(kChunkBytes + 5, '\n') + "x",
       kSpace},
      {std::string(kChunkBytes * 2 + 3, '\n') + "x",
       "\n\n\n" + std::string(kChunkBytes, ' ') + "y",
       {}},
      {lines + "2", lines + "2.25 3", {"float_tolerance", "0.5"}},
      {lines + "2 7", lines + "2.25 9", {"float_tolerance", "0.5"}},
  };
  for (const Files& f : files) {
    // Cut to 40 bytes, since some of these files are longer than 100000.
    SCOPED_TRACE(f.output.substr(0, 40));
    // The run in one piece is the reference, so this shows that the result does not depend on the
    // piece size; that the result itself is right is for the other tests to show.
    ExpectSame(Judge(f.answer, f.output, f.args, piece), Judge(f.answer, f.output, f.args));
  }
}

// A piece of 1 puts a read boundary between each two bytes, and kChunkBytes - 1 is one short of a
// chunk, so reads and chunks drift apart.
INSTANTIATE_TEST_SUITE_P(Sizes, PiecesTest, testing::Values(1, 7, 4096, kChunkBytes - 1),
                         [](const testing::TestParamInfo<size_t>& row) {
                           return "Piece" + std::to_string(row.param);
                         });

// An output that is the answer's bytes for a long stretch has its tokens taken from the answer's
// chunks; read in pieces of another size, no chunk is the answer's and every token is read.
TEST(CompareStreaming, SameBytesAsTheAnswerDecideAsReadApart) {
  std::string same = "words first\n";
  // Mixes whole numbers, numbers with a fraction and words, on lines of varying length, until the
  // text fills at least three chunks.
  for (int i = 0; same.size() < 3 * kChunkBytes; ++i) {
    same += std::to_string(i % 977) + (i % 3 == 0 ? ".25" : "") + (i % 7 == 0 ? " word\n" : " ");
  }
  struct Files {
    std::string answer;
    std::string output;
    Args args;
  };
  // The shared text comes first in most pairs, so the difference lies after a long equal stretch.
  // The last pair differs in its first byte, and from there on the bytes are equal again at the
  // same offsets.
  const std::vector<Files> files = {
      {same, same, {}},
      {same, same, {"float_tolerance", "0.5"}},
      {same + "1 2 3", same + "1 2.25 3", {"float_tolerance", "0.5"}},
      {same + "1 2 3", same + "1 2.75 3", {"float_tolerance", "0.5"}},
      {same + "1 word", same + "1 Word", {"case_sensitive", "float_tolerance", "0.5"}},
      {same + "1  2", same + "1 2", {"space_change_sensitive"}},
      {same + "x", same, {}},
      {same, same + "x", {"float_absolute_tolerance", "0"}},
      {"x" + same, "y" + same, {"float_tolerance", "1"}},
  };
  for (const Files& f : files) {
    // The end of the output is shown because most of these files begin alike.
    SCOPED_TRACE(f.output.substr(f.output.size() - 20));
    const CompareOptions options = Options(f.args);
    // Each of the two comparisons gets its own pair of sources, because comparing moves the
    // position of the sources it reads.
    MemorySource answer(f.answer);
    MemorySource output(f.output);
    MemorySource answer_again(f.answer);
    MemorySource output_apart(f.output, 4099);
    ExpectSame(Compare(answer, output, options, "the answer", "the output"),
               Compare(answer_again, output_apart, options, "the answer", "the output"));
  }
}

// After a rejection the longer file is read to its end, in chunks, for the count of its tokens;
// a token longer than the limit counts once.
TEST(CompareStreaming, CountsTheLongerFileToItsEnd) {
  std::string answer = "a b ";
  for (size_t i = 0; i < 5 * kChunkBytes; ++i) answer += "x ";
  // A token longer than the limit in the answer would be a jury failure if it came before the
  // rejection. Here it comes after, so it must only be counted.
  answer += std::string(kMaxTokenBytes + kChunkBytes, 'y') + " z";
  for (const size_t piece : {size_t{4099}, kWhole}) {
    MemorySource answer_source(answer, piece);
    MemorySource output_source("a c");
    const CompareResult result =
        Compare(answer_source, output_source, CompareOptions{}, "the answer", "the output");
    // Shows that the answer was read to its last byte, although the verdict was settled at token
    // 2.
    EXPECT_EQ(answer_source.position(), answer.size());
    const std::string& message = result.judge_message;
    // The answer's count is a and b, then one x for each of 5 * kChunkBytes turns, then the long
    // token and z: 4 + 5 * kChunkBytes. The text is compared from the counts to the end of the
    // message.
    EXPECT_EQ(message.substr(message.find("The token counts")),
              ct::TokenCounts(2, 4 + 5 * kChunkBytes) + ct::Arguments(""));
  }
}

// A file that cannot be read to its end leaves the counts out; the rejection stands.
TEST(CompareStreaming, NoCountsWhereAFileCannotBeReadToItsEnd) {
  // The pair is rejected at token 1, and reading the answer then fails at byte 7 of 11, while its
  // tokens are being counted.
  MemorySource answer_source("a b c d e f", 2, 7);
  MemorySource output_source("x b");
  const CompareResult result =
      Compare(answer_source, output_source, CompareOptions{}, "the answer", "the output");
  EXPECT_EQ(result.outcome, CompareOutcome::kRejected);
  EXPECT_EQ(result.judge_message.find("The token counts"), std::string::npos);
}

// The arguments line names them as they were given, in their order, repeated flags too.
TEST(CompareArgumentsLine, NamesTheArgumentsAsGiven) {
  const auto last_line = [](const CompareResult& result) {
    const std::string& message = result.judge_message;
    // The message ends with a newline, so the search starts at the character before it and finds
    // the newline that ends the line above. If there is none, npos + 1 wraps to 0 and the whole
    // message is taken.
    return message.substr(message.rfind('\n', message.size() - 2) + 1);
  };
  EXPECT_EQ(last_line(Judge("1", "1")), "Arguments: none\n");
  EXPECT_EQ(last_line(Judge("1", "2", {"case_sensitive", "float_tolerance", "1e-6"})),
            "Arguments: case_sensitive float_tolerance 1e-6\n");
  EXPECT_EQ(last_line(Judge("1", "1",
                            {"float_relative_tolerance", "0.5", "case_sensitive", "case_sensitive",
                             "float_absolute_tolerance", ".1"})),
            "Arguments: float_relative_tolerance 0.5 case_sensitive case_sensitive "
            "float_absolute_tolerance .1\n");
  // A jury failure of the comparison names them too.
  MemorySource unreadable("1", kWhole, 0);
  MemorySource output("1");
  EXPECT_EQ(last_line(Compare(unreadable, output, Options({"space_change_sensitive"}), "the answer",
                              "the output")),
            "Arguments: space_change_sensitive\n");
  // An ε of thousands of digits is cut.
  const std::string epsilon = "0." + std::string(2000, '1');
  // The tolerance has 2 + 2000 = 2002 bytes, and "float_tolerance " in front of it has 16, which
  // makes the 2018 bytes named. The cut is made in the joined text at 1000 bytes, so 984 bytes of
  // the tolerance remain.
  EXPECT_EQ(last_line(Judge("1", "1", {"float_tolerance", epsilon})),
            "Arguments: float_tolerance " + epsilon.substr(0, 1000 - 16) +
                "... (cut: 2018 bytes in all)\n");
}

// ---- The reader's classes of bytes, against the plain test.

TEST(TokenReaderScans, ClassesAgreeWithThePlainTestOnEveryByte) {
  // A fixed seed, so that a failing round can be run again.
  support::Random random(19);
  // ClassifyBlock takes 64 bytes and answers with masks in which bit i stands for byte i.
  char block[64];
  for (int round = 0; round < 3000; ++round) {
    // Chosen anew for each round, so that the share of whitespace varies and the masks are tested
    // both sparse and dense.
    const int space_odds = random.Int(1, 8);
    for (char& c : block) {
      static const char kSpaces[] = " \t\n\v\f\r";
      // Below(6) picks among the six whitespace bytes and leaves out the NUL that ends the array.
      c = random.OneIn(static_cast<uint64_t>(space_odds)) ? static_cast<char>(random.Below(256))
                                                          : kSpaces[random.Below(6)];
    }
    const ByteClasses classes = ClassifyBlock(block);
    for (unsigned i = 0; i < 64; ++i) {
      // Converted to unsigned first, since a plain char may be negative for bytes above 127.
      const auto c = static_cast<uint8_t>(block[i]);
      ASSERT_EQ((classes.space >> i) & 1, uint64_t{IsSpace(c)}) << "byte " << int{c} << " at " << i;
      ASSERT_EQ((classes.newline >> i) & 1, uint64_t{c == '\n'})
          << "byte " << int{c} << " at " << i;
    }
  }
  // The loop above takes IsSpace as its measure, so IsSpace itself is checked here against a
  // written-out list, for all 256 bytes.
  for (int c = 0; c < 256; ++c) {
    const bool space = c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    EXPECT_EQ(IsSpace(static_cast<uint8_t>(c)), space) << c;
  }
}

// ---- What the messages show of a token.

struct ShownRow {
  const char* name;
  std::string bytes;
  std::string shown;
};

class ShownTest : public testing::TestWithParam<ShownRow> {};

// AppendShown adds to the string it is given, so the test starts from an empty one.
TEST_P(ShownTest, IsSafeUtf8) {
  std::string out;
  AppendShown(out, GetParam().bytes);
  EXPECT_EQ(out, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ShownTest,
    testing::Values(
        ShownRow{"Plain", "abc", "abc"},
        ShownRow{"Controls", std::string("\0\x01\x1a\x1f\x7f", 5), "^@^A^Z^_^?"},
        ShownRow{"TwoBytes", "\xc3\xa9", "\xc3\xa9"},
        ShownRow{"ThreeBytes", "\xe2\x88\x9e", "\xe2\x88\x9e"},
        ShownRow{"FourBytes", "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
        ShownRow{"StrayContinuation", "\x80", "\\x80"},
        ShownRow{"Overlong", "\xc0\xaf", "\\xC0\\xAF"},
        ShownRow{"OverlongThree", "\xe0\x80\xaf", "\\xE0\\x80\\xAF"},
        ShownRow{"Surrogate", "\xed\xa0\x80", "\\xED\\xA0\\x80"},
        ShownRow{"BeyondUnicode", "\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
        ShownRow{"Truncated", "\xe2\x88", "\\xE2\\x88"},
        ShownRow{"C1Control", "\xc2\x9b", "\\xC2\\x9B"}, ShownRow{"Latin1", "caf\xe9", "caf\\xE9"},
        // What would look like nothing, or like a plain space, beside the answer's
        // bytes, escaped: each range's ends, and the characters just outside them.
        ShownRow{"NoBreakSpace", "a\xc2\xa0z", "a\\u00A0z"},
        ShownRow{"InvertedExclamationKept", "a\xc2\xa1z", "a\xc2\xa1z"},
        ShownRow{"SoftHyphen", "a\xc2\xadz", "a\\u00ADz"},
        ShownRow{"ArabicNumberSign", "a\xd8\x80z", "a\\u0600z"},
        ShownRow{"ArabicNumberMarkAbove", "a\xd8\x85z", "a\\u0605z"},
        ShownRow{"ArabicCubeRootKept", "a\xd8\x86z", "a\xd8\x86z"},
        ShownRow{"ArabicLetterMark", "a\xd8\x9cz", "a\\u061Cz"},
        ShownRow{"ArabicEndOfAyah", "a\xdb\x9dz", "a\\u06DDz"},
        ShownRow{"SyriacAbbreviationMark", "a\xdc\x8fz", "a\\u070Fz"},
        ShownRow{"ArabicPoundMarkAbove", "a\xe0\xa2\x90z", "a\\u0890z"},
        ShownRow{"ArabicPiastreMarkAbove", "a\xe0\xa2\x91z", "a\\u0891z"},
        ShownRow{"ArabicDisputedEndOfAyah", "a\xe0\xa3\xa2z", "a\\u08E2z"},
        ShownRow{"OghamSpaceMark", "a\xe1\x9a\x80z", "a\\u1680z"},
        ShownRow{"MongolianVowelSeparator", "a\xe1\xa0\x8ez", "a\\u180Ez"},
        ShownRow{"EnQuad", "a\xe2\x80\x80z", "a\\u2000z"},
        ShownRow{"HairSpace", "a\xe2\x80\x8az", "a\\u200Az"},
        ShownRow{"ZeroWidthSpace", "a\xe2\x80\x8bz", "a\\u200Bz"},
        ShownRow{"ZeroWidthJoiner", "a\xe2\x80\x8dz", "a\\u200Dz"},
        ShownRow{"RightToLeftMark", "a\xe2\x80\x8fz", "a\\u200Fz"},
        ShownRow{"HyphenKept", "a\xe2\x80\x90z", "a\xe2\x80\x90z"},
        ShownRow{"HyphenationPointKept", "a\xe2\x80\xa7z", "a\xe2\x80\xa7z"},
        ShownRow{"LineSeparator", "a\xe2\x80\xa8z", "a\\u2028z"},
        ShownRow{"ParagraphSeparator", "a\xe2\x80\xa9z", "a\\u2029z"},
        ShownRow{"RightToLeftOverride", "a\xe2\x80\xaez", "a\\u202Ez"},
        ShownRow{"NarrowNoBreakSpace", "a\xe2\x80\xafz", "a\\u202Fz"},
        ShownRow{"PerMilleKept", "a\xe2\x80\xb0z", "a\xe2\x80\xb0z"},
        ShownRow{"VerticalFourDotsKept", "a\xe2\x81\x9ez", "a\xe2\x81\x9ez"},
        ShownRow{"MediumMathematicalSpace", "a\xe2\x81\x9fz", "a\\u205Fz"},
        ShownRow{"WordJoiner", "a\xe2\x81\xa0z", "a\\u2060z"},
        ShownRow{"InvisiblePlus", "a\xe2\x81\xa4z", "a\\u2064z"},
        ShownRow{"LeftToRightIsolate", "a\xe2\x81\xa6z", "a\\u2066z"},
        ShownRow{"NominalDigitShapes", "a\xe2\x81\xafz", "a\\u206Fz"},
        ShownRow{"SuperscriptZeroKept", "a\xe2\x81\xb0z", "a\xe2\x81\xb0z"},
        ShownRow{"IdeographicSpace", "a\xe3\x80\x80z", "a\\u3000z"},
        ShownRow{"IdeographicCommaKept", "a\xe3\x80\x81z", "a\xe3\x80\x81z"},
        ShownRow{"ByteOrderMark", "a\xef\xbb\xbfz", "a\\uFEFFz"},
        ShownRow{"InterlinearAnnotationAnchor", "a\xef\xbf\xb9z", "a\\uFFF9z"},
        ShownRow{"InterlinearAnnotationTerminator", "a\xef\xbf\xbbz", "a\\uFFFBz"},
        ShownRow{"ObjectReplacementKept", "a\xef\xbf\xbcz", "a\xef\xbf\xbcz"},
        ShownRow{"KaithiNumberSign", "a\xf0\x91\x82\xbdz", "a\\U000110BDz"},
        ShownRow{"KaithiNumberSignAbove", "a\xf0\x91\x83\x8dz", "a\\U000110CDz"},
        ShownRow{"EgyptianVerticalJoiner", "a\xf0\x93\x90\xb0z", "a\\U00013430z"},
        ShownRow{"EgyptianEndWalledEnclosure", "a\xf0\x93\x90\xbfz", "a\\U0001343Fz"},
        ShownRow{"EgyptianMirrorHorizontallyKept", "a\xf0\x93\x91\x80z", "a\xf0\x93\x91\x80z"},
        ShownRow{"ShorthandLetterOverlap", "a\xf0\x9b\xb2\xa0z", "a\\U0001BCA0z"},
        ShownRow{"ShorthandFormatUpStep", "a\xf0\x9b\xb2\xa3z", "a\\U0001BCA3z"},
        ShownRow{"MusicalBeginBeam", "a\xf0\x9d\x85\xb3z", "a\\U0001D173z"},
        ShownRow{"MusicalEndPhrase", "a\xf0\x9d\x85\xbaz", "a\\U0001D17Az"},
        ShownRow{"LanguageTag", "a\xf3\xa0\x80\x81z", "a\\U000E0001z"},
        ShownRow{"TagSpace", "a\xf3\xa0\x80\xa0z", "a\\U000E0020z"},
        ShownRow{"CancelTag", "a\xf3\xa0\x81\xbfz", "a\\U000E007Fz"},
        ShownRow{"VariationSelector17Kept", "a\xf3\xa0\x84\x80z", "a\xf3\xa0\x84\x80z"}),
    [](const testing::TestParamInfo<ShownRow>& row) { return row.param.name; });

TEST(ShownQuoted, CutsAtACharactersEnd) {
  // 199 bytes and then a two-byte character that would end past the 200th byte.
  std::string out;
  // 199 + 2 + 1 = 202 bytes. Cutting at 200 would split the two-byte character, so only 199 bytes
  // are shown, while the length named is still the full one.
  const std::string token = std::string(199, 'a') + "\xc3\xa9" + "b";
  AppendQuoted(out, token, token.size(), false);
  EXPECT_EQ(out, Quoted(std::string(199, 'a')) + " (cut: 202 bytes in all)");
  out.clear();
  // Exactly 200 bytes fit, so nothing is cut and no length is added.
  AppendQuoted(out, std::string(200, 'a'), 200, false);
  EXPECT_EQ(out, Quoted(std::string(200, 'a')));
}

// ---- The picture.

TEST(ComparePlot, OnePointPerNumberUpToTheBound) {
  const CompareResult result = Judge("1 x 2 3", "1 x 2.5 9", kHalf);
  // There are four tokens but three points, since the pair of x is compared as text and gets none.
  // The points belong to tokens 1, 3 and 4, so a point's index is not its token number. The ASSERT
  // guards the indexing below.
  ASSERT_EQ(result.plot.size(), 3u);
  EXPECT_EQ(result.plot[0].closeness, kIdentical);
  EXPECT_EQ(result.plot[1].first_token, 3u);
  // The second number is 0.5 off, exactly on the limit, and so accepted; the third is 6 off and
  // rejected.
  EXPECT_FALSE(result.plot[1].rejected);
  EXPECT_EQ(result.plot[2].last_token, 4u);
  EXPECT_TRUE(result.plot[2].rejected);
  // Without a tolerance nothing is compared as a number, so there is no picture.
  EXPECT_TRUE(Judge("a", "a").plot.empty());
}

TEST(ComparePlot, BinnedBeyondTheBound) {
  std::string answer;
  std::string output;
  // The extra 17 keeps the count from being a multiple of the bound, so that a last, partly filled
  // point is tested too. The count must reach 7777 for both odd pairs below to exist, which holds
  // for a kPlotPoints of 2587 or more.
  const int count = 3 * static_cast<int>(kPlotPoints) + 17;
  for (int i = 1; i <= count; ++i) {
    answer += "1 ";
    // Among equal pairs, one number is beyond the limit of 0.5 and one token is not a number at
    // all.
    output += i == 7777 ? "3 " : i == 5000 ? "x " : "1 ";
  }
  const CompareResult result = Judge(answer, output, kHalf);
  const std::vector<PlotPoint>& plot = result.plot;
  ASSERT_LE(plot.size(), kPlotPoints);
  // Merging points must not make the picture too coarse: at least half the allowed points remain.
  ASSERT_GE(plot.size(), kPlotPoints / 2);
  EXPECT_EQ(plot.front().first_token, 1u);
  EXPECT_EQ(plot.back().last_token, static_cast<uint64_t>(count));
  for (size_t i = 0; i < plot.size(); ++i) {
    if (i > 0) {
      // Each point starts right after the one before it, so together with the checks on both ends
      // no token is left out or counted twice.
      EXPECT_EQ(plot[i].first_token, plot[i - 1].last_token + 1);
    }
    const auto holds_token = [&](uint64_t token) {
      return plot[i].first_token <= token && token <= plot[i].last_token;
    };
    // A point that covers several pairs must show the worst of them. One rejected pair among equal
    // ones marks its point, and points without such a pair stay identical.
    const bool holds = holds_token(7777) || holds_token(5000);
    EXPECT_EQ(plot[i].rejected, holds) << i;
    EXPECT_EQ(plot[i].closeness != kIdentical, holds) << i;
  }
}

// Just enough of XML to see that the picture is well formed: elements nest and close, attribute
// values are quoted, text holds no raw '<' or '&' outside an entity.
bool WellFormed(const std::string& svg, std::string& why) {
  // The names of the elements entered and not yet closed, the innermost last.
  std::vector<std::string> open;
  size_t i = 0;
  while (i < svg.size()) {
    if (svg[i] == '&') {
      const size_t semicolon = svg.find(';', i);
      // Without a semicolon the piece taken matches none of the four entities, so the function
      // returns before the npos in semicolon is used to move on.
      const std::string entity = svg.substr(i, semicolon - i + 1);
      if (entity != "&amp;" && entity != "&lt;" && entity != "&gt;" && entity != "&quot;") {
        why = "entity " + entity;
        return false;
      }
      i = semicolon + 1;
      continue;
    }
    if (svg[i] != '<') {
      if (svg[i] == '>') {
        why = "stray >";
        return false;
      }
      ++i;
      continue;
    }
    const size_t close = svg.find('>', i);
    if (close == std::string::npos) {
      why = "unclosed tag";
      return false;
    }
    // The tag ends at the first >, even inside an attribute's value, so a raw > in a value cuts
    // the tag short and is reported as a broken attribute.
    std::string tag = svg.substr(i + 1, close - i - 1);
    i = close + 1;
    if (tag.find('<') != std::string::npos) {
      why = "< in a tag";
      return false;
    }
    if (!tag.empty() && tag[0] == '/') {
      // A closing tag has to name the innermost open element. The test for an empty stack must
      // come first, because back() on an empty vector is undefined.
      if (open.empty() || open.back() != tag.substr(1)) {
        why = "mismatched </" + tag;
        return false;
      }
      open.pop_back();
      continue;
    }
    // A tag that closes itself loses its slash here, so the slash is not read as an attribute, and
    // its name is not put on the stack.
    const bool empty = !tag.empty() && tag.back() == '/';
    if (empty) tag.pop_back();
    const std::string name = tag.substr(0, tag.find(' '));
    // Attributes: name="value" pairs.
    size_t j = name.size();
    while (j < tag.size()) {
      if (tag[j] == ' ') {
        ++j;
        continue;
      }
      const size_t equals = tag.find('=', j);
      // The size is tested before the character after the equals sign is read, so a tag that ends
      // in = is reported without looking past its end.
      if (equals == std::string::npos || equals + 1 >= tag.size() || tag[equals + 1] != '"') {
        why = "attribute in <" + tag;
        return false;
      }
      const size_t end = tag.find('"', equals + 2);
      if (end == std::string::npos) {
        why = "unquoted attribute";
        return false;
      }
      j = end + 1;
    }
    if (!empty) open.push_back(name);
  }
  // Elements still open at the end of the text are an error; why names the innermost.
  if (!open.empty()) {
    why = "unclosed <" + open.back();
    return false;
  }
  return true;
}

TEST(JudgeImage, WellFormedSelfContainedAndBounded) {
  std::string answer;
  std::string output;
  for (int i = 0; i < 3 * static_cast<int>(kPlotPoints); ++i) {
    answer += "1 ";
    // Seven kinds in turn: equal, far off, not a number, off by 0.0001, and three times off by
    // 0.3. With kHalf the 1.3 is accepted, and with zero tolerances only the equal pairs are.
    const int kind = i % 7;
    output += kind == 0   ? "1 "
              : kind == 1 ? "9 "
              : kind == 2 ? "x "
              : kind == 3 ? "1.0001 "
                          : "1.3 ";
  }
  // In the last set 1.0001 passes by the relative limit of 0.001 and not by the absolute one of
  // 1e-9, so points of one picture are accepted by different tolerances or rejected by both.
  for (const Args& args :
       {kHalf, Args{"float_tolerance", "0"},
        Args{"float_absolute_tolerance", "1e-9", "float_relative_tolerance", "1e-3"}}) {
    const CompareResult result = Judge(answer, output, args);
    const std::string svg = RenderJudgeImage(result, Options(args));
    std::string why;
    EXPECT_TRUE(WellFormed(svg, why)) << why;
    // rfind with a start of 0 can match only at the beginning, so this asks whether the text
    // starts with the tag.
    EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u);
    // These three searches check that the image runs no script and refers to nothing outside
    // itself.
    EXPECT_EQ(svg.find("script"), std::string::npos);
    EXPECT_EQ(svg.find("href"), std::string::npos);
    EXPECT_EQ(svg.find("url("), std::string::npos);
    // The answer holds three times as many pairs as the plot may have points, so the size must
    // depend on the points and not on the length of the files.
    EXPECT_LT(svg.size(), size_t{200000});
  }
  // A single point, and one that is identical.
  const CompareResult one = Judge("1", "1", kHalf);
  std::string why;
  EXPECT_TRUE(WellFormed(RenderJudgeImage(one, Options(kHalf)), why)) << why;
}

// ---- A differential against a reference that holds both files whole and decides numbers with
// the tests' exact oracle.

struct Split {
  std::vector<std::string> tokens;
  std::vector<FileSpan> spans;
  // One longer than tokens: runs[i] stands before tokens[i], and the last is what follows the
  // final token. A run may be empty at the start or the end of the file.
  std::vector<std::string> runs;  // before each token, and the one after the last
  std::vector<FileSpan> run_spans;
  // An empty span at the end of the file, which marks the file that ran out of tokens.
  FileSpan end;
};

// Written apart from the library's IsSpace, so that an error there is not repeated in the
// reference. The string_view leaves out the terminating NUL, so a NUL byte counts as part of a
// token.
bool ReferenceSpace(char c) {
  return std::string_view(" \t\n\v\f\r").find(c) != std::string_view::npos;
}

Split SplitWhole(const std::string& file) {
  Split split;
  uint64_t line = 1;
  uint64_t line_start = 0;
  // Captures line and line_start by reference, so it describes a place correctly only while the
  // scan is on that place's line.
  const auto span = [&](size_t offset, size_t length) {
    return FileSpan{offset, line, offset - line_start + 1, length};
  };
  size_t i = 0;
  for (;;) {
    const size_t run_start = i;
    // Taken before the run is scanned, because newlines inside the run move line and line_start
    // on. The length is not known yet and is filled in afterwards.
    const FileSpan run_span = span(i, 0);
    while (i < file.size() && ReferenceSpace(file[i])) {
      if (file[i] == '\n') {
        ++line;
        line_start = i + 1;
      }
      ++i;
    }
    split.runs.push_back(file.substr(run_start, i - run_start));
    split.run_spans.push_back(run_span);
    split.run_spans.back().length = i - run_start;
    // Leaves only after the run has been stored, which is what makes runs one longer than tokens;
    // an empty file gives one empty run and no token.
    if (i == file.size()) break;
    const size_t start = i;
    while (i < file.size() && !ReferenceSpace(file[i])) ++i;
    split.tokens.push_back(file.substr(start, i - start));
    split.spans.push_back(span(start, i - start));
  }
  split.end = span(file.size(), 0);
  return split;
}

bool FoldedEqual(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // Limited to A to Z, with no locale involved, so bytes above 127 stay as they are.
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

// Only A to Z fold, wherever they are in a token compared eight bytes at a time (the last eight
// overlapping), and no byte above 127 whose low seven bits are a letter.
TEST(CompareCase, FoldsOnlyAsciiLettersInEveryPlace) {
  for (int x = 0; x < 256; ++x) {
    // The first is the bit between upper and lower case, the second the high bit, the third both.
    // For A, 0x41, this gives 0x61, which folds to the same letter, and 0xC1 and 0xE1, which must
    // not.
    for (const int flip : {0x20, 0x80, 0xA0}) {
      const int y = x ^ flip;
      // A whitespace byte would split the token, and the case would no longer be about folding.
      if (IsSpace(static_cast<uint8_t>(x)) || IsSpace(static_cast<uint8_t>(y))) continue;
      // The token has 12 bytes, so words of eight cover bytes 0 to 7 and, overlapping, 4 to 11.
      // Place 0 is only in the first word, 5 in both and 9 only in the last.
      for (const size_t place : {size_t{0}, size_t{5}, size_t{9}}) {
        std::string answer = "mixedCASEtok";
        std::string output = answer;
        answer[place] = static_cast<char>(x);
        output[place] = static_cast<char>(y);
        // Checks both directions: bytes that fold must be accepted and all others rejected.
        EXPECT_EQ(Judge(answer, output).outcome == CompareOutcome::kAccepted,
                  FoldedEqual(answer, output))
            << "bytes " << x << " and " << y << " at " << place;
      }
    }
  }
}

struct Expected {
  CompareOutcome outcome = CompareOutcome::kAccepted;
  TokenMark first;
  uint64_t tokens = 0;
  uint64_t numbers = 0;
  // The number of the token pair nearest to its limit or farthest beyond it; 0 while no pair of
  // numbers has been compared, since tokens count from 1.
  uint64_t closest = 0;
  std::vector<PlotPoint> plot;  // only while one point holds one pair
};

// Recomputes the verdict from whole files in one simple loop. After the first rejection it goes on
// through the remaining pairs, because the token and number counts, the closest call and the plot
// cover them too.
Expected Reference(const std::string& answer_file, const std::string& output_file,
                   const CompareOptions& options) {
  const Split answer = SplitWhole(answer_file);
  const Split output = SplitWhole(output_file);
  const bool numeric = options.tolerance.has_absolute || options.tolerance.has_relative;
  support::OracleNumber absolute;
  support::OracleNumber relative;
  if (options.tolerance.has_absolute)
    support::ReadOracleNumber(options.tolerance.absolute, absolute);
  if (options.tolerance.has_relative)
    support::ReadOracleNumber(options.tolerance.relative, relative);
  Expected expected;
  bool rejected = false;
  int64_t closest = 0;
  bool closest_accepted = true;
  // Only the first rejection sets the outcome and the mark; later calls change nothing.
  const auto reject = [&](TokenMark mark) {
    if (rejected) return;
    rejected = true;
    expected.outcome = CompareOutcome::kRejected;
    expected.first = mark;
  };
  const size_t na = answer.tokens.size();
  const size_t no = output.tokens.size();
  // Turn t first looks at the run before token t and then at the token pair itself. A turn is
  // reached only if both files had token t - 1, so runs[run] exists in both.
  for (size_t t = 1;; ++t) {
    const size_t run = t - 1;
    const bool a_has = t <= na;
    const bool o_has = t <= no;
    // Runs are compared only if both files go on or both end here. For "1 2" and "1 2 3" the runs
    // after token 2 differ, but the answer has ended, so the missing token is reported and not the
    // whitespace.
    if (options.space_change_sensitive && !rejected && answer.runs[run] != output.runs[run] &&
        a_has == o_has) {
      reject(TokenMark{run, answer.run_spans[run], output.run_spans[run]});
    }
    if (!a_has || !o_has) {
      // If both files end together nothing is rejected. If only one ends, its empty end span is
      // paired with the token the other file still has.
      if (a_has || o_has) {
        reject(TokenMark{t, a_has ? answer.spans[t - 1] : answer.end,
                         o_has ? output.spans[t - 1] : output.end});
      }
      break;
    }
    ++expected.tokens;
    const std::string& a = answer.tokens[t - 1];
    const std::string& o = output.tokens[t - 1];
    const TokenMark mark{t, answer.spans[t - 1], output.spans[t - 1]};
    DecimalParts a_parts;
    // The answer decides how a pair is compared: if its token is not a number, the pair is
    // compared as text even with a tolerance given, whatever the output holds.
    if (numeric && ParseDecimal(a, a_parts)) {
      ++expected.numbers;
      DecimalParts o_parts;
      if (!ParseDecimal(o, o_parts)) {
        // Gets a point in the plot but takes no part in the closest call, since there is no
        // difference to measure.
        expected.plot.push_back(PlotPoint{t, t, kBeyondLimit, true});
        reject(mark);
        continue;
      }
      // The decision is the oracle's; the library gives only the closeness, for the picture.
      support::OracleNumber s;
      support::OracleNumber a_value;
      // Also checks that the oracle can read the texts that ParseDecimal has just accepted; if the
      // two grammars differed, the decision below would mean nothing.
      EXPECT_TRUE(support::ReadOracleNumber(o, s) && support::ReadOracleNumber(a, a_value));
      // A tolerance that was not given is passed as null and not as zero, so the oracle can tell
      // the two apart.
      const bool accepted =
          support::OracleCompare(s, a_value, options.tolerance.has_absolute ? &absolute : nullptr,
                                 options.tolerance.has_relative ? &relative : nullptr)
              .accepted;
      const DecimalDecision d = CompareDecimals(o_parts, a_parts, options.tolerance);
      expected.plot.push_back(PlotPoint{t, t, d.closeness, !accepted});
      // The first number is taken as it is, and a later one only if its closeness is greater. On a
      // tie a rejected pair replaces an accepted one and nothing else does, so the earliest of
      // equal candidates stays.
      if (expected.closest == 0 || d.closeness > closest ||
          (d.closeness == closest && !accepted && closest_accepted)) {
        expected.closest = t;
        closest = d.closeness;
        closest_accepted = accepted;
      }
      if (!accepted) reject(mark);
      continue;
    }
    if (options.case_sensitive ? a != o : !FoldedEqual(a, o)) reject(mark);
  }
  return expected;
}

// Files made to meet the rules' corners: numbers in every form and near them, words in both
// cases, the bytes that are not whitespace but look like it, runs of every whitespace byte.
std::string Token(support::Random& random) {
  static const char* const kPool[] = {
      "0", "1", "-1", "+1", "1.", ".5", "0.5", "1e3", "1E-2", "-0", "0.0", "1.0", "2", "10", "9.99",
      "1e", ".", "1.e", "0x10", "nan", "NaN", "inf", "-inf", "abc", "ABC", "aBc", "[", "{", "@",
      "`", "\x1a", "\x1c", "\xa0", "\xc3\xa9", "\xc3\x89", "1,5", "+", "-", "e5", "1e+0009",
      // On and next to the tolerances' limits, from 1 and 100.
      "1.5", "0.50", "1.01", "0.99", "101", "99", "110", "1.0000000000000000000001", "-0.5"};
  std::string token = kPool[random.Below(sizeof(kPool) / sizeof(kPool[0]))];
  // Built with a length, because appending the literal "\0" would add nothing.
  if (random.OneIn(40)) token += std::string(1, '\0');
  // Up to 70000 bytes, so that some tokens are longer than a chunk of 65536.
  if (random.OneIn(200)) token = std::string(static_cast<size_t>(random.Int(1, 70000)), 'z');
  return token;
}

std::string SpaceRun(support::Random& random) {
  static const char kSpaces[] = " \t\n\v\f\r";
  std::string run;
  // At least one byte, so that the run does separate two tokens. Rare long ones of up to 140000
  // bytes can span more than two chunks.
  const int length = random.OneIn(300) ? random.Int(1, 140000) : random.Int(1, 3);
  for (int i = 0; i < length; ++i) run += kSpaces[random.Below(6)];
  return run;
}

// The output: the answer's tokens, a few changed, sometimes one more or one less, and runs
// mostly the same.
void MakePair(support::Random& random, std::string& answer, std::string& output) {
  const int count = random.Int(0, 12);
  std::vector<std::string> tokens;
  for (int i = 0; i < count; ++i) tokens.push_back(Token(random));
  std::vector<std::string> out_tokens = tokens;
  for (std::string& token : out_tokens) {
    if (random.OneIn(6)) token = Token(random);
    if (random.OneIn(10) && !token.empty()) {
      // Flips the case of a letter. On other bytes it gives something else, and a minus sign even
      // turns into a carriage return, which is whitespace. That does no harm, since Reference
      // splits the finished files and does not rely on these token lists.
      token[0] = static_cast<char>(token[0] ^ 32);
    }
  }
  if (random.OneIn(8)) out_tokens.push_back(Token(random));
  if (random.OneIn(8) && !out_tokens.empty()) out_tokens.pop_back();
  const auto join = [&](const std::vector<std::string>& list, std::vector<std::string>& runs) {
    std::string file;
    for (size_t i = 0; i <= list.size(); ++i) {
      const bool edge = i == 0 || i == list.size();
      // Runs missing from the list are made here and kept, so the caller can reuse them for the
      // second file. Only the first and the last run of a file may be made empty; an empty one
      // between two tokens would join them.
      if (i >= runs.size()) runs.push_back(edge && random.OneIn(2) ? "" : SpaceRun(random));
      file += runs[i];
      if (i < list.size()) file += list[i];
    }
    return file;
  };
  std::vector<std::string> runs;
  answer = join(tokens, runs);
  std::vector<std::string> out_runs = runs;
  for (std::string& run : out_runs) {
    if (random.OneIn(12)) run = SpaceRun(random);
  }
  // Drops the runs that a shorter output no longer needs; for a longer one, join adds the last.
  // The old trailing run then stands before the added token and, if it is empty, joins that token
  // to the one before, which Reference sees just as Compare does.
  out_runs.resize(std::min(out_runs.size(), out_tokens.size() + 1));
  output = join(out_tokens, out_runs);
}

TEST(CompareDifferential, AgreesWithTheWholeFileReference) {
  // The seed is fixed, so the round number in a failure is enough to find the same pair again.
  support::Random random(20261225);
  const std::vector<Args> arg_sets = {
      {},
      {"case_sensitive"},
      kSpace,
      {"float_tolerance", "0.5"},
      {"float_absolute_tolerance", "0", "space_change_sensitive"},
      {"float_relative_tolerance", "0.01", "case_sensitive"},
      {"float_relative_tolerance", "0.1", "float_absolute_tolerance", "1"},
  };
  const size_t pieces[] = {1, 3, 7, 4096, kWhole};
  int failures = 0;
  // Stops after five failures, since one error in the comparison can make a great many rounds
  // fail.
  for (int round = 0; round < 6000 && failures < 5; ++round) {
    std::string answer;
    std::string output;
    MakePair(random, answer, output);
    const Args& args = arg_sets[random.Below(arg_sets.size())];
    // Large files are read whole, because pieces of a few bytes would cost tens of thousands of
    // reads in a single round.
    const size_t piece = answer.size() + output.size() > 100000 ? kWhole : pieces[random.Below(5)];
    const CompareOptions options = Options(args);
    const Expected want = Reference(answer, output, options);
    const CompareResult got = Judge(answer, output, args, piece);
    // The message is left out, since the reference makes none. The sizes of the plots are compared
    // before std::equal, which is given no end for the second plot and would read past a shorter
    // one.
    const bool same =
        got.outcome == want.outcome && got.tokens == want.tokens && got.numbers == want.numbers &&
        got.first_difference.token == want.first.token &&
        SameSpan(got.first_difference.answer, want.first.answer) &&
        SameSpan(got.first_difference.output, want.first.output) &&
        got.closest_call.token == want.closest && got.plot.size() == want.plot.size() &&
        std::equal(got.plot.begin(), got.plot.end(), want.plot.begin(),
                   [](const PlotPoint& a, const PlotPoint& b) {
                     return a.first_token == b.first_token && a.last_token == b.last_token &&
                            a.closeness == b.closeness && a.rejected == b.rejected;
                   });
    if (!same) {
      ++failures;
      // PrintToString escapes control bytes, which these files are full of, and the cut to 200
      // bytes keeps long tokens and runs out of the report.
      ADD_FAILURE() << "round " << round << " piece " << piece
                    << "\nanswer: " << testing::PrintToString(answer.substr(0, 200))
                    << "\noutput: " << testing::PrintToString(output.substr(0, 200)) << "\nwant "
                    << OutcomeName(want.outcome) << " at " << want.first.token << ", tokens "
                    << want.tokens << ", numbers " << want.numbers << ", closest " << want.closest
                    << "\ngot:\n"
                    << got.judge_message;
    }
  }
}

}  // namespace
}  // namespace realcheck::compare
