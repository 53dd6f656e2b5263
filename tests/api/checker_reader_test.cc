// The reading API in process: every kind of read, what it gives, and each fault with the verdict
// it gets in each of the three files (a rejection in the output, a failure on the jury's side in
// the input and the answer) and the place its message names; then tokens and lines across the
// reader's chunks, read from a file, against the same read from memory.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/api/judge.h"
#include "library/api/reader.h"
#include "library/platform/files.h"
#include "realcheck/checker.h"
#include "tests/support/processes/temp_dir.h"
#include "tests/support/random.h"

namespace realcheck {
namespace {

using checker::Number;
using checker::Role;
using checker::Verdict;
using checker::detail::Outcome;
using checker::detail::Reader;

enum class Op {
  kWord,
  kInteger,
  kIntegerRange,  // [-5, 5]
  kInt,           // [0, 100]
  kIntAny,
  kReal,
  kRealClassic,
  kRealRange,  // [0, 1]
  kLine,
  kChar,
  kSpace,
  kEndOfLine,
  kEndOfFile,
  kHasToken,
  kSecondWord,
  kSmallDigits,    // a real with at most 5 significant digits
  kShortTokens,    // a word of at most 8 bytes
  kSmallExponent,  // a real within 10^±3
  kBlame,
};

// What a read gave (its value as text), or the fault it raised.
struct ReadRow {
  const char* name;
  Op op;
  std::string_view text;
  const char* value;         // null for a fault
  bool range = false;        // the fault is a value out of range (a wrong answer in the output)
  const char* message = "";  // after "<file>, "
};

const ReadRow kReads[] = {
    {"word", Op::kWord, "  hello\tworld", "hello"},
    {"word_any_bytes", Op::kWord, "\x01\xFFz\n", "\x01\xFFz"},
    {"word_at_end", Op::kWord, " \n\r\t\v\f", nullptr, false,
     "line 2, column 5, token 1: a word expected, found the end of the file"},
    {"integer_long", Op::kInteger, "-123456789012345678901234567890",
     "-123456789012345678901234567890"},
    {"integer_plus", Op::kInteger, "+007", "7"},
    {"integer_not", Op::kInteger, "12a", nullptr, false,
     "line 1, column 1, token 1: an integer expected, found \"12a\""},
    {"integer_real", Op::kInteger, "1.0", nullptr, false,
     "line 1, column 1, token 1: an integer expected, found \"1.0\""},
    {"integer_sign_alone", Op::kInteger, "-", nullptr, false,
     "line 1, column 1, token 1: an integer expected, found \"-\""},
    {"integer_in_range", Op::kIntegerRange, "-5", "-5"},
    {"integer_out_of_range", Op::kIntegerRange, "6", nullptr, true,
     "line 1, column 1, token 1: an integer from -5 to 5 expected, found \"6\""},
    {"int", Op::kInt, "\n\n  100", "100"},
    {"int_below", Op::kInt, "-1", nullptr, true,
     "line 1, column 1, token 1: an integer from 0 to 100 expected, found \"-1\""},
    {"int_largest", Op::kIntAny, "9223372036854775807", "9223372036854775807"},
    {"int_past_64_bits", Op::kIntAny, "9223372036854775808", nullptr, true,
     "line 1, column 1, token 1: an integer from -9223372036854775808 to 9223372036854775807 "
     "expected, found \"9223372036854775808\""},
    {"int_smallest", Op::kIntAny, "-9223372036854775808", "-9223372036854775808"},
    {"int_below_smallest", Op::kIntAny, "-9223372036854775809", nullptr, true,
     "line 1, column 1, token 1: an integer from -9223372036854775808 to 9223372036854775807 "
     "expected, found \"-9223372036854775809\""},
    {"int_twenty_digits", Op::kIntAny, "10000000000000000000", nullptr, true,
     "line 1, column 1, token 1: an integer from -9223372036854775808 to 9223372036854775807 "
     "expected, found \"10000000000000000000\""},
    {"int_many_leading_zeros", Op::kIntAny, "-0000000000000000000000000042", "-42"},
    {"real", Op::kReal, "-1.25e-3", "-0.00125"},
    {"real_integer", Op::kReal, "42", "42"},
    {"real_point_first", Op::kReal, ".5", "0.5"},
    {"real_point_last", Op::kReal, "5.", "5"},
    {"real_lone_point", Op::kReal, ".", nullptr, false,
     "line 1, column 1, token 1: a real number expected, found \".\""},
    {"real_comma", Op::kReal, "3,14", nullptr, false,
     "line 1, column 1, token 1: a real number expected, found \"3,14\""},
    {"real_hex_exponent", Op::kReal, "1e$10", nullptr, false,
     "line 1, column 1, token 1: a real number expected, found \"1e$10\""},
    {"real_infinity", Op::kReal, "inf", nullptr, false,
     "line 1, column 1, token 1: a real number expected, found \"inf\""},
    {"real_control_bytes_shown", Op::kReal, "1\x1b[2J", nullptr, false,
     "line 1, column 1, token 1: a real number expected, found \"1^[[2J\""},
    {"classic_lone_point", Op::kRealClassic, ".", "0"},
    {"classic_hex_exponent", Op::kRealClassic, "1.5e$10", "15000000000000000"},
    {"classic_negative_hex", Op::kRealClassic, "1e-$2", "0.01"},
    {"classic_wrapped_hex", Op::kRealClassic, "1e$FFFFFFFF", "0.1"},
    {"classic_refused", Op::kRealClassic, "1e4999", nullptr, false,
     "line 1, column 1, token 1: a real number expected, found \"1e4999\""},
    {"real_in_range", Op::kRealRange, "1.000", "1"},
    {"real_out_of_range", Op::kRealRange, "1.0000000000000000000001", nullptr, true,
     "line 1, column 1, token 1: a real number from 0 to 1 expected, found "
     "\"1.0000000000000000000001\""},
    {"digits_within", Op::kSmallDigits, "0.000123450000", "0.00012345"},
    {"digits_beyond", Op::kSmallDigits, "1.23456", nullptr, false,
     "line 1, column 1, token 1: a number of more than 5 significant digits: \"1.23456\""},
    {"exponent_within", Op::kSmallExponent, "9999", "9999"},
    {"exponent_beyond", Op::kSmallExponent, "10000", nullptr, false,
     "line 1, column 1, token 1: a number of 10^4 or more in magnitude: \"10000\""},
    {"exponent_below", Op::kSmallExponent, "0.0009", nullptr, false,
     "line 1, column 1, token 1: a number other than zero below 10^-3 in magnitude: \"0.0009\""},
    {"exponent_zero_any", Op::kSmallExponent, "0e999999999999999999999", "0"},
    {"token_within", Op::kShortTokens, "12345678", "12345678"},
    {"token_beyond", Op::kShortTokens, "123456789", nullptr, false,
     "line 1, column 1, token 1: a token longer than 8 bytes: \"123456789\" (cut: more than 8 "
     "bytes)"},
    {"line", Op::kLine, "a b\r\nc", "a b"},
    {"line_last", Op::kLine, "  last", "  last"},
    {"line_empty", Op::kLine, "\nx", ""},
    {"line_at_end", Op::kLine, "", nullptr, false,
     "line 1, column 1: a line expected, found the end of the file"},
    {"char", Op::kChar, " x", " "},
    {"char_at_end", Op::kChar, "", nullptr, false,
     "line 1, column 1: a character expected, found the end of the file"},
    {"space", Op::kSpace, " ", ""},
    {"space_not", Op::kSpace, "\tx", nullptr, false,
     "line 1, column 1: a space expected, found \"^I\""},
    {"end_of_line", Op::kEndOfLine, "\r\n", ""},
    {"end_of_line_not", Op::kEndOfLine, "x\n", nullptr, false,
     "line 1, column 1: the end of the line expected, found \"x\""},
    {"end_of_line_lone_return", Op::kEndOfLine, "\rx", nullptr, false,
     "line 1, column 1: the end of the line expected, found \"^M\""},
    {"end_of_file", Op::kEndOfFile, "", ""},
    {"end_of_file_not", Op::kEndOfFile, "\n", nullptr, false,
     "line 1, column 1: the end of the file expected, found \"^J\""},
    {"has_token", Op::kHasToken, "  \n x", "true"},
    {"has_no_token", Op::kHasToken, "  \n ", "false"},
    {"second_word", Op::kSecondWord, "one\n  two", "two"},
    {"second_word_place", Op::kSecondWord, "one\n\n   ", nullptr, false,
     "line 3, column 4, token 2: a word expected, found the end of the file"},
    {"blame", Op::kBlame, "\n  7", nullptr, true, "line 2, column 3, token 1: seven is wrong"},
};

const ReadRow* current_row = nullptr;
Role current_role = Role::kOutput;
std::string read_value;

checker::Source& SourceOf(checker::Files& files) {
  switch (current_role) {
    case Role::kInput:
      return files.input;
    case Role::kAnswer:
      return files.answer;
    case Role::kOutput:
      break;
  }
  return files.output;
}

Verdict ReadOnce(checker::Files& files) {
  checker::Source& source = SourceOf(files);
  checker::Limits limits;
  switch (current_row->op) {
    case Op::kWord:
      read_value = source.ReadWord();
      break;
    case Op::kInteger:
      read_value = source.ReadInteger().Text();
      break;
    case Op::kIntegerRange:
      read_value = source.ReadInteger(Number(-5), Number(5)).Text();
      break;
    case Op::kInt:
      read_value = std::to_string(source.ReadInt(0, 100));
      break;
    case Op::kIntAny:
      read_value = std::to_string(source.ReadInt());
      break;
    case Op::kReal:
      read_value = source.ReadReal().Text();
      break;
    case Op::kRealClassic:
      read_value = source.ReadReal(checker::Grammar::kClassic).Text();
      break;
    case Op::kRealRange:
      read_value = source.ReadReal(Number(0), Number(1)).Text();
      break;
    case Op::kLine:
      read_value = source.ReadLine();
      break;
    case Op::kChar:
      read_value = std::string(1, source.ReadChar());
      break;
    case Op::kSpace:
      source.ExpectSpace();
      read_value.clear();
      break;
    case Op::kEndOfLine:
      source.ExpectEndOfLine();
      read_value.clear();
      break;
    case Op::kEndOfFile:
      source.ExpectEndOfFile();
      read_value.clear();
      break;
    case Op::kHasToken:
      read_value = source.HasToken() ? "true" : "false";
      break;
    case Op::kSecondWord:
      source.ReadWord();
      read_value = source.ReadWord();
      break;
    case Op::kSmallDigits:
      limits.max_digits = 5;
      source.SetLimits(limits);
      read_value = source.ReadReal().Text();
      break;
    case Op::kShortTokens:
      limits.max_token_bytes = 8;
      source.SetLimits(limits);
      read_value = source.ReadWord();
      break;
    case Op::kSmallExponent:
      limits.max_exponent = 3;
      source.SetLimits(limits);
      read_value = source.ReadReal().Text();
      break;
    case Op::kBlame:
      source.ReadInt();
      source.Blame("seven is {}", "wrong");
  }
  source.SkipRest();
  return checker::Accepted();
}

// One row in one file, the other two empty.
Outcome ReadInOneFile(const ReadRow& row, Role role) {
  current_row = &row;
  current_role = role;
  read_value = "(nothing)";
  Reader input(Role::kInput, "input");
  Reader output(Role::kOutput, "output");
  Reader answer(Role::kAnswer, "answer");
  Reader& read = role == Role::kInput ? input : role == Role::kAnswer ? answer : output;
  for (Reader* reader : {&input, &output, &answer}) {
    reader->AttachBytes(reader == &read ? row.text : std::string_view());
  }
  return checker::detail::Judge(input, output, answer, ReadOnce);
}

std::string_view RoleName(Role role) {
  return role == Role::kInput ? "input" : role == Role::kAnswer ? "answer" : "output";
}

class Reads : public ::testing::TestWithParam<std::tuple<ReadRow, Role>> {};

TEST_P(Reads, GiveTheValueOrTheFaultsVerdict) {
  const auto& [row, role] = GetParam();
  const Outcome outcome = ReadInOneFile(row, role);
  if (row.value != nullptr) {
    EXPECT_EQ(outcome.kind, Verdict::Kind::kAccepted) << outcome.message;
    EXPECT_EQ(read_value, row.value);
    return;
  }
  Verdict::Kind expected = Verdict::Kind::kJuryFailure;
  if (role == Role::kOutput) {
    expected = row.range ? Verdict::Kind::kWrongAnswer : Verdict::Kind::kPresentationError;
  }
  EXPECT_EQ(outcome.kind, expected) << outcome.message;
  EXPECT_EQ(outcome.message, std::string(RoleName(role)) + ", " + row.message);
  EXPECT_EQ(read_value, "(nothing)") << "the checker saw a value";
}

INSTANTIATE_TEST_SUITE_P(Rows, Reads,
                         ::testing::Combine(::testing::ValuesIn(kReads),
                                            ::testing::Values(Role::kInput, Role::kOutput,
                                                              Role::kAnswer)),
                         [](const auto& row) {
                           return std::string(std::get<0>(row.param).name) + "_" +
                                  std::string(RoleName(std::get<1>(row.param)));
                         });

// What the run makes of what the checker does, whatever it read.
struct RunRow {
  const char* name;
  Verdict (*check)(checker::Files& files);
  std::string_view output;
  Verdict::Kind kind;
  const char* message;
};

Verdict ReadsOne(checker::Files& files) {
  files.output.ReadInt();
  return checker::Accepted();
}
Verdict GivesNothing(checker::Files&) { return Verdict(); }
Verdict Throws(checker::Files&) { throw std::runtime_error("boom"); }
Verdict ThrowsAnInteger(checker::Files&) { throw 42; }
Verdict RunsOutOfMemory(checker::Files&) { throw std::bad_alloc(); }
Verdict SwallowsTheFault(checker::Files& files) {
  try {
    files.output.ReadInt(0, 5);
  } catch (...) {
  }
  return checker::Accepted();
}
void EndsDeepInside() { checker::End(checker::WrongAnswer("from {}", "deep inside")); }
Verdict EndsAtOnce(checker::Files&) {
  EndsDeepInside();
  return checker::Accepted();
}
Verdict EndsAccepting(checker::Files&) { checker::End(checker::Accepted()); }
Verdict ScoresTooHigh(checker::Files& files) {
  files.output.SkipRest();
  return checker::Partial(1.5);
}
Verdict ScoresHalf(checker::Files& files) {
  files.output.ReadInt();
  return checker::Partial(0.5, "half").Tell("you got {}", "half");
}
Verdict SquaresTooOften(checker::Files&) {
  Number x("1e1000");
  for (int i = 0; i < 64; ++i) x = x * x;
  return checker::Accepted();
}
Verdict FailsTelling(checker::Files&) { return checker::JuryFailure("broken").Tell("secret"); }
// A tolerance whose epsilon is set by hand, not by Absolute or Relative, which refuse a negative
// one: Within refuses it too, on the short path's numbers as on long ones.
template <bool kLong>
Verdict WithinANegativeEpsilon(checker::Files&) {
  checker::Tolerance tolerance;
  tolerance.relative = Number("-0.5");
  const Number value = kLong ? Number("1.00000000000000000000000001") : Number("1.5");
  return checker::Within(value, Number(1), tolerance) ? checker::Accepted()
                                                      : checker::WrongAnswer("not within");
}

const RunRow kRuns[] = {
    {"accepted", ReadsOne, "1 \n\n", Verdict::Kind::kAccepted, ""},
    {"extra_data", ReadsOne, "1\n 2", Verdict::Kind::kPresentationError,
     "output, line 2, column 2: extra data after the last value read: \"2\""},
    {"no_verdict", GivesNothing, "", Verdict::Kind::kJuryFailure, "the checker gave no verdict"},
    {"throws", Throws, "", Verdict::Kind::kJuryFailure, "the checker threw: boom"},
    {"throws_anything", ThrowsAnInteger, "", Verdict::Kind::kJuryFailure,
     "the checker threw an exception"},
    {"out_of_memory", RunsOutOfMemory, "", Verdict::Kind::kJuryFailure,
     "the checker ran out of memory"},
    {"swallowed_fault_still_rejects", SwallowsTheFault, "9", Verdict::Kind::kWrongAnswer,
     "output, line 1, column 1, token 1: an integer from 0 to 5 expected, found \"9\""},
    {"end_deep_inside", EndsAtOnce, "", Verdict::Kind::kWrongAnswer, "from deep inside"},
    {"end_accepting_checks_the_rest", EndsAccepting, "x", Verdict::Kind::kPresentationError,
     "output, line 1, column 1: extra data after the last value read: \"x\""},
    {"score_outside", ScoresTooHigh, "", Verdict::Kind::kJuryFailure,
     "a partial verdict's score must lie in [0, 1]: 1.5"},
    {"partial_extra_data", ScoresHalf, "1 2", Verdict::Kind::kPresentationError,
     "output, line 1, column 3: extra data after the last value read: \"2\""},
    {"partial", ScoresHalf, "1", Verdict::Kind::kPartial, "half"},
    {"arithmetic_out_of_range", SquaresTooOften, "", Verdict::Kind::kJuryFailure,
     "a product beyond 10^(2^60): the checker's arithmetic left exact numbers"},
    {"failure_tells_nothing", FailsTelling, "", Verdict::Kind::kJuryFailure, "broken"},
    {"negative_epsilon_short", WithinANegativeEpsilon<false>, "", Verdict::Kind::kJuryFailure,
     "a negative tolerance: -0.5"},
    {"negative_epsilon_long", WithinANegativeEpsilon<true>, "", Verdict::Kind::kJuryFailure,
     "a negative tolerance: -0.5"},
};

class Runs : public ::testing::TestWithParam<RunRow> {};

TEST_P(Runs, DecideOnce) {
  const RunRow& row = GetParam();
  Reader input(Role::kInput, "input");
  Reader output(Role::kOutput, "output");
  Reader answer(Role::kAnswer, "answer");
  input.AttachBytes({});
  output.AttachBytes(row.output);
  answer.AttachBytes({});
  const Outcome outcome = checker::detail::Judge(input, output, answer, row.check);
  EXPECT_EQ(outcome.kind, row.kind);
  EXPECT_EQ(outcome.message, row.message);
  if (outcome.kind == Verdict::Kind::kPartial) {
    EXPECT_EQ(outcome.score, 0.5);
    EXPECT_EQ(outcome.contestant_message, "you got half");
  }
  if (outcome.kind == Verdict::Kind::kJuryFailure) {
    EXPECT_EQ(outcome.contestant_message, "");
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, Runs, ::testing::ValuesIn(kRuns),
                         [](const auto& row) { return std::string(row.param.name); });

// The one-pass reads of short reals and integers against the general parse of the same tokens:
// signs, leading and trailing zeros, points first and last, 18 to 20 significant digits, and
// tokens that are almost numbers.
std::string sweep_token;
std::string sweep_value;

Verdict ReadsTheToken(checker::Files& files) {
  sweep_value = files.output.ReadReal().Text();
  return checker::Accepted();
}

TEST(ShortReads, AgreeWithTheGeneralParse) {
  support::Random random(0x5407);
  const char kPieces[] = "0000123456789..+-eE";
  for (int i = 0; i < 20000 && !HasFailure(); ++i) {
    std::string token;
    const int length = random.Int(1, 24);
    for (int k = 0; k < length; ++k) token += kPieces[random.Below(sizeof(kPieces) - 1)];
    Number expected;
    const bool number = Number::FromText(token, expected);
    Reader input(Role::kInput, "input");
    Reader output(Role::kOutput, "output");
    Reader answer(Role::kAnswer, "answer");
    input.AttachBytes({});
    answer.AttachBytes({});
    const std::string bytes = token + "\n";
    output.AttachBytes(bytes);
    sweep_value = "(nothing)";
    const Outcome outcome = checker::detail::Judge(input, output, answer, ReadsTheToken);
    if (number) {
      EXPECT_EQ(outcome.kind, Verdict::Kind::kAccepted) << token << ": " << outcome.message;
      EXPECT_EQ(sweep_value, expected.Text()) << token;
    } else {
      EXPECT_NE(outcome.kind, Verdict::Kind::kAccepted) << token << " read as " << sweep_value;
    }
  }
}

// Tokens and lines that a chunk's end cuts, at every offset around it: read from a file they
// give what the same bytes give from memory, where nothing is cut.
class ChunkEdges : public ::testing::TestWithParam<size_t> {};

std::vector<std::string> results;
Verdict ReadsAllOfTheOutput(checker::Files& files) {
  // Only the memory form and the file form differ between the runs.
  std::vector<std::string> values;
  checker::Source& source = files.output;
  values.push_back(source.ReadWord());
  values.push_back(source.ReadReal().Text());
  values.push_back(source.ReadInteger().Text());
  values.push_back(std::to_string(source.ReadInt(-9000000000000000000, 9000000000000000000)));
  values.push_back(std::to_string(source.place().column));
  source.ExpectEndOfLine();
  values.push_back(source.ReadLine());
  values.push_back(std::to_string(source.place().line));
  values.push_back(source.ReadWord());
  values.push_back(std::to_string(source.place().line) + ":" +
                   std::to_string(source.place().column) + ":" +
                   std::to_string(source.place().token));
  results = values;
  return checker::Accepted();
}

TEST_P(ChunkEdges, FileReadsAsMemory) {
  const size_t lead = GetParam();
  std::string bytes(lead, ' ');
  bytes += "word -0.00125000 -98765432109876543210 -8999999999999999999\r\n a line of text\nlast";
  support::TempDir dir("checker_reader");
  ASSERT_TRUE(dir.WriteFile("output.txt", bytes));

  Reader input(Role::kInput, "input");
  Reader answer(Role::kAnswer, "answer");
  input.AttachBytes({});
  answer.AttachBytes({});
  Reader memory(Role::kOutput, "output");
  memory.AttachBytes(bytes);
  ASSERT_EQ(checker::detail::Judge(input, memory, answer, ReadsAllOfTheOutput).kind,
            Verdict::Kind::kAccepted);
  const std::vector<std::string> expected = results;

  Reader file(Role::kOutput, "output");
  const platform::OpenedFile opened = platform::OpenForReading(dir.Path("output.txt").c_str());
  ASSERT_NE(opened.handle, platform::kNoFile);
  file.Attach(opened.handle);
  const Outcome outcome = checker::detail::Judge(input, file, answer, ReadsAllOfTheOutput);
  ASSERT_EQ(outcome.kind, Verdict::Kind::kAccepted) << outcome.message;
  EXPECT_EQ(results, expected);
  EXPECT_EQ(expected[0], "word");
  EXPECT_EQ(expected[3], "-8999999999999999999");
  EXPECT_EQ(expected[5], " a line of text");
}

// Leads that put each value's first and last bytes on both sides of the first chunk's end.
std::vector<size_t> Leads() {
  std::vector<size_t> leads;
  for (size_t back = 1; back <= 60; ++back) leads.push_back(Reader::kChunkBytes - back);
  return leads;
}

INSTANTIATE_TEST_SUITE_P(Offsets, ChunkEdges, ::testing::ValuesIn(Leads()));

// The one-pass reads against the plain reads of the same streams: ReadInt against ReadInteger
// with the same bounds as numbers, ReadReal against ReadReal with bounds beyond every limit (which
// takes the general way), ReadWord against the test's own split. Random tokens of every length
// up to past two words, numbers far beyond 64 bits, the limits set low, tokens holding control
// bytes and bytes above 127, each stream read from memory and from a file whose first chunk ends
// at every place of the tokens around it: the values, the places and the verdict with its
// message must be the same.
enum class Sweep : uint8_t { kInts, kReals, kWords };

struct FastRow {
  const char* name;
  Sweep sweep;
  std::string_view pieces;  // what a token's body is made of
  std::string_view junk;    // bytes put into one token in eight
  int max_length;           // of a token's body
  checker::Limits limits;
  int64_t min = INT64_MIN;
  int64_t max = INT64_MAX;
  // Whitespace between tokens: one or two bytes, or in one gap in four up to this many more,
  // across the bitmap's words and the chunk's end.
  int space_run = 0;
};

checker::Limits LimitsOf(size_t token_bytes, size_t digits, int64_t exponent) {
  checker::Limits limits;
  limits.max_token_bytes = token_bytes;
  limits.max_digits = digits;
  limits.max_exponent = exponent;
  return limits;
}

constexpr char kWordBytes[] = "ab\x01\x1f\x7f\x80\xff!~\0z";
constexpr std::string_view kDigits = "00000123456789";
const checker::Limits kDefault;
const FastRow kFastRows[] = {
    {"ints", Sweep::kInts, kDigits, "", 24, kDefault},
    {"ints_of_19_and_20_digits", Sweep::kInts, "999999999999999990000000123456789", "", 21,
     kDefault},
    {"ints_in_a_range", Sweep::kInts, kDigits, "", 13, kDefault, -1000, 99999999999},
    {"ints_short_tokens", Sweep::kInts, kDigits, "", 14, LimitsOf(9, 1000, 1000)},
    {"ints_among_junk", Sweep::kInts, kDigits, "+-.e\x01\x80x", 20, kDefault},
    {"reals", Sweep::kReals, kDigits, "", 24, kDefault},
    {"reals_few_digits", Sweep::kReals, kDigits, "", 12, LimitsOf(1 << 20, 5, 1000)},
    {"reals_small_exponents", Sweep::kReals, kDigits, "", 12, LimitsOf(1 << 20, 1000, 3)},
    {"reals_exponents_at_17", Sweep::kReals, "000000000000123456789", "", 24,
     LimitsOf(1 << 20, 19, 17)},
    {"reals_of_18_digits_at_most", Sweep::kReals, "000000123456789", "", 24,
     LimitsOf(1 << 20, 18, 1000)},
    {"reals_short_tokens", Sweep::kReals, kDigits, "", 14, LimitsOf(10, 1000, 1000)},
    {"reals_exponents_unbounded", Sweep::kReals, kDigits, "", 24,
     LimitsOf(1 << 20, 1000, INT64_MAX)},
    {"reals_exponents_negative", Sweep::kReals, kDigits, "", 24, LimitsOf(1 << 20, 1000, -3)},
    {"reals_among_junk", Sweep::kReals, kDigits, ".+-eE\x01\x80", 20, kDefault},
    {"words", Sweep::kWords, std::string_view(kWordBytes, sizeof(kWordBytes) - 1), "", 40,
     kDefault},
    {"words_across_long_spaces", Sweep::kWords,
     std::string_view(kWordBytes, sizeof(kWordBytes) - 1), "", 70, kDefault, INT64_MIN, INT64_MAX,
     150},
    {"ints_across_long_spaces", Sweep::kInts, kDigits, "+-x", 20, kDefault, INT64_MIN, INT64_MAX,
     150},
    {"reals_across_long_spaces", Sweep::kReals, kDigits, ".e\x80", 20, kDefault, INT64_MIN,
     INT64_MAX, 150},
};

// The test's own split of a stream into words, each with the place the reader reports for it:
// "word @line:column:token".
std::vector<std::string> WordsWithPlaces(std::string_view bytes) {
  const std::string_view kSpace(" \t\n\v\f\r");
  std::vector<std::string> words;
  size_t line = 1;
  size_t line_start = 0;
  for (size_t i = 0; i < bytes.size();) {
    if (kSpace.find(bytes[i]) != std::string_view::npos) {
      if (bytes[i] == '\n') {
        ++line;
        line_start = i + 1;
      }
      ++i;
      continue;
    }
    size_t end = i;
    while (end < bytes.size() && kSpace.find(bytes[end]) == std::string_view::npos) ++end;
    words.push_back(std::string(bytes.substr(i, end - i)) + " @" + std::to_string(line) + ":" +
                    std::to_string(i - line_start + 1) + ":" + std::to_string(words.size() + 1));
    i = end;
  }
  return words;
}

// A token of the row: numbers mostly well formed (a sign in one in three, a point in a real),
// with a junk byte somewhere in one in eight.
std::string FastToken(const FastRow& row, support::Random& random) {
  std::string token;
  const int length = random.Int(1, row.max_length);
  for (int k = 0; k < length; ++k) token += random.Pick(row.pieces);
  if (row.sweep == Sweep::kReals && random.Below(4) != 0) {
    token.insert(random.Below(token.size() + 1), 1, '.');
  }
  if (row.sweep != Sweep::kWords && random.OneIn(3)) token.insert(0, 1, random.Pick("+-"));
  if (!row.junk.empty() && random.OneIn(8)) {
    token.insert(random.Below(token.size() + 1), 1, random.Pick(row.junk));
  }
  return token;
}

const FastRow* fast_row = nullptr;
bool fast_plain = false;  // the plain reads instead of the one-pass ones
std::vector<std::string> fast_values;

// What a real read is to everything a checker does with it, alone and with the real read before
// it: the one-pass read keeps a number as written (trailing zeros and all) where the plain read
// keeps it stripped, and no operation may tell the two apart.
std::string RealBehaviour(const Number& x, const Number& before) {
  const std::optional<int64_t> int64 = x.ToInt64();
  char rounded[40];
  std::snprintf(rounded, sizeof(rounded), "%a", x.RoundedToDouble());
  const checker::Tolerance tolerance = checker::AbsoluteOrRelative(Number("1e-6"));
  return x.Text() + (x.IsInteger() ? " integer" : "") + " digits " +
         std::to_string(x.SignificantDigits()) + " lead " + std::to_string(x.LeadingExponent()) +
         " int64 " + (int64 ? std::to_string(*int64) : "none") + " double " + rounded + " square " +
         (x * x).Text() + " sum " + (x + before).Text() + " difference " + (x - before).Text() +
         " order " + std::to_string(checker::Compare(x, before)) + (x == before ? " equal" : "") +
         (checker::Within(x, before, tolerance) ? " within" : "") +
         (checker::Within(before, x, checker::Relative(Number("0.001"))) ? " near" : "") +
         (checker::Within(x, before, checker::Tolerance()) ? " same" : "");
}

Verdict SweepsTheOutput(checker::Files& files) {
  checker::Source& source = files.output;
  source.SetLimits(fast_row->limits);
  // Beyond every value a read accepts under any limit, so that no bound is ever met.
  const Number far = Number(10) * Number("1e1000") * Number("1e1000");
  Number before("0.5");
  while (source.HasToken()) {
    std::string value;
    switch (fast_row->sweep) {
      case Sweep::kInts:
        value = fast_plain ? source.ReadInteger(fast_row->min, fast_row->max).Text()
                           : std::to_string(source.ReadInt(fast_row->min, fast_row->max));
        break;
      case Sweep::kReals: {
        const Number x = fast_plain ? source.ReadReal(-far, far) : source.ReadReal();
        value = RealBehaviour(x, before);
        before = x;
        break;
      }
      case Sweep::kWords:
        value = source.ReadWord();
        break;
    }
    const checker::Place& place = source.place();
    fast_values.push_back(value + " @" + std::to_string(place.line) + ":" +
                          std::to_string(place.column) + ":" + std::to_string(place.token));
  }
  return checker::Accepted();
}

struct SweepResult {
  Verdict::Kind kind;
  std::string message;
  std::vector<std::string> values;
};

SweepResult SweepOnce(Reader& output, bool plain) {
  Reader input(Role::kInput, "input");
  Reader answer(Role::kAnswer, "answer");
  input.AttachBytes({});
  answer.AttachBytes({});
  fast_plain = plain;
  fast_values.clear();
  const Outcome outcome = checker::detail::Judge(input, output, answer, SweepsTheOutput);
  return {outcome.kind, outcome.message, fast_values};
}

class FastReads : public ::testing::TestWithParam<FastRow> {};

TEST_P(FastReads, AgreeWithThePlainReads) {
  fast_row = &GetParam();
  support::Random random(0xFA57);
  support::TempDir dir("checker_fast");
  const std::string_view kSpaces = " \n\t\r\v\f";
  for (int stream = 0; stream < 200 && !HasFailure(); ++stream) {
    // Tokens from some bytes before the first chunk's end to past it.
    const size_t lead = Reader::kChunkBytes - 1 - static_cast<size_t>(random.Below(48));
    std::string bytes(lead, ' ');
    std::vector<std::string> words;
    while (bytes.size() < Reader::kChunkBytes + 256) {
      const std::string token = FastToken(*fast_row, random);
      bytes += token;
      words.push_back(token);
      bytes += random.Pick(kSpaces);
      if (random.OneIn(4)) bytes += random.Pick(kSpaces);
      if (fast_row->space_run != 0 && random.OneIn(4)) {
        for (int k = random.Int(1, fast_row->space_run); k > 0; --k) bytes += random.Pick(kSpaces);
      }
    }
    Reader memory(Role::kOutput, "output");
    memory.AttachBytes(bytes);
    const SweepResult expected = SweepOnce(memory, true);
    if (fast_row->sweep == Sweep::kWords) {
      ASSERT_EQ(expected.kind, Verdict::Kind::kAccepted) << expected.message;
      ASSERT_EQ(expected.values.size(), words.size());
      for (size_t i = 0; i < words.size(); ++i) {
        EXPECT_EQ(expected.values[i].substr(0, expected.values[i].rfind(" @")), words[i]) << i;
      }
      EXPECT_EQ(expected.values, WordsWithPlaces(bytes));
    }
    ASSERT_TRUE(dir.WriteFile("output.txt", bytes));
    // Each read from a file against the plain reads of the same file, and every one against
    // the same bytes from memory.
    SweepResult plain_from_file;
    for (const bool plain : {true, false}) {
      for (const bool from_file : {false, true}) {
        if (plain && !from_file) continue;  // the reference itself
        Reader output(Role::kOutput, "output");
        if (from_file) {
          const platform::OpenedFile opened =
              platform::OpenForReading(dir.Path("output.txt").c_str());
          ASSERT_NE(opened.handle, platform::kNoFile);
          output.Attach(opened.handle);
        } else {
          output.AttachBytes(bytes);
        }
        const SweepResult got = SweepOnce(output, plain);
        if (plain) plain_from_file = got;
        const SweepResult& want = from_file ? plain_from_file : expected;
        const std::string what = std::string(plain ? "plain" : "one-pass") +
                                 (from_file ? " from a file" : " from memory") + ", lead " +
                                 std::to_string(lead);
        EXPECT_EQ(got.kind, want.kind) << what;
        EXPECT_EQ(got.message, want.message) << what;
        EXPECT_EQ(got.values, want.values) << what;
        EXPECT_EQ(got.message, expected.message) << what;
        EXPECT_EQ(got.values, expected.values) << what;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, FastReads, ::testing::ValuesIn(kFastRows),
                         [](const auto& row) { return std::string(row.param.name); });

// Streams of every length up to past three of the bitmap's words, from memory (whose last word
// has no room after it) and from a file: the words and their places are the test's own split's.
TEST(WordPlaces, AgreeWithTheTestsOwnSplitAtEveryLength) {
  const FastRow row = {"words", Sweep::kWords, "ab\x80", "", 9, kDefault};
  fast_row = &row;
  support::Random random(0x5A1C);
  support::TempDir dir("checker_places");
  const std::string_view kSpaces = " \n\t\r\v\f";
  for (size_t length = 0; length <= 200 && !HasFailure(); ++length) {
    std::string bytes;
    while (bytes.size() < length) {
      for (int k = random.Int(0, 3); k > 0; --k) bytes += random.Pick(row.pieces);
      for (int k = random.Int(1, random.OneIn(4) ? 70 : 2); k > 0; --k) {
        bytes += random.Pick(kSpaces);
      }
    }
    bytes.resize(length);
    const std::vector<std::string> want = WordsWithPlaces(bytes);
    Reader memory(Role::kOutput, "output");
    memory.AttachBytes(bytes);
    const SweepResult from_memory = SweepOnce(memory, false);
    EXPECT_EQ(from_memory.kind, Verdict::Kind::kAccepted) << from_memory.message;
    EXPECT_EQ(from_memory.values, want) << "from memory, length " << length;
    ASSERT_TRUE(dir.WriteFile("output.txt", bytes));
    Reader file(Role::kOutput, "output");
    const platform::OpenedFile opened = platform::OpenForReading(dir.Path("output.txt").c_str());
    ASSERT_NE(opened.handle, platform::kNoFile);
    file.Attach(opened.handle);
    const SweepResult from_file = SweepOnce(file, false);
    EXPECT_EQ(from_file.kind, Verdict::Kind::kAccepted) << from_file.message;
    EXPECT_EQ(from_file.values, want) << "from a file, length " << length;
  }
}

}  // namespace
}  // namespace realcheck
