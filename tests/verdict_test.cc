// What each verdict looks like before anything is written: name, colour, tone, console text,
// result-file bytes and exit status, with and without a result file.
#include "library/verdict.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/texts/texts.h"

namespace realcheck {
namespace {

using support::Cp;

// A comment of `length` characters that shows where a cut falls.
std::string Comment(size_t length) {
  std::string text;
  for (size_t i = 0; i < length; ++i) text += static_cast<char>('a' + i % 26);
  return text;
}

struct Row {
  const char* name;
  int verdict;
  std::string comment;
  bool result_file_named;
  // Expected:
  int code;
  std::string verdict_name;
  int color;
  bool color_first;
  bool tone;
  std::string reported_comment;
  std::string console_text;
  int exit_status;
};

std::string ResultBytes(int code, const std::string& name, const std::string& comment) {
  return ".Quorvex Result Number = " + std::to_string(code) +
         "\r\n.Result name (optinal) = " + name + "\r\n.Check Comments = " + comment + "\r\n";
}

const std::string kOk = "ok";
const std::string kPartial = Cp("PC Частично-верный ответ");
const std::string kWrong = Cp("WA Неверный ответ");
const std::string kFormat = Cp("PE Неверный формат вывода");
const std::string kFail = Cp("Облом");
const std::string kExtra = Cp("Лишняя информация в выходном файле");
const std::string kUnknown = Cp("Неизвестный код ???");

const Row kRows[] = {
    {"Ok", 0, "", false, 0, kOk, 10, false, false, "", "  ", 0},
    {"OkWithResultFile", 0, "", true, 0, kOk, 10, false, false, "", "  ", 0},
    {"Partial", 1, "half", false, 1, kPartial, 14, false, false, "half", " half ", 1},
    {"PartialWithResultFile", 1, "half", true, 1, kPartial, 14, false, false, "half", " half ", 0},
    {"WrongAnswerSetsItsColourFirst", 2, "x", false, 2, kWrong, 12, true, false, "x", " x ", 2},
    {"WrongAnswerWithResultFile", 2, "x", true, 2, kWrong, 12, true, false, "x", " x ", 0},
    {"Presentation", 3, "p", false, 3, kFormat, 12, false, false, "p", " p ", 3},
    {"PresentationWithResultFile", 3, "p", true, 3, kFormat, 12, false, false, "p", " p ", 0},
    {"FailSoundsTheTone", 4, "f", false, 4, kFail, 12, false, true, "f", " f ", 4},
    {"FailKeepsStatusFourWithResultFile", 4, "f", true, 4, kFail, 12, false, true, "f", " f ", 4},
    {"ExtraOutputIsPresentationInCyan", 5, "ignored", false, 3, kFormat, 11, false, false, kExtra,
     " " + kExtra + " ", 3},
    {"ExtraOutputWithResultFile", 5, "ignored", true, 3, kFormat, 11, false, false, kExtra,
     " " + kExtra + " ", 0},
    {"UnknownCodeFails", 6, "u", false, 4, kFail, 12, false, true, kUnknown, " " + kUnknown + " ",
     4},
    {"UnknownCodeWithResultFile", 200, "u", true, 4, kFail, 12, false, true, kUnknown,
     " " + kUnknown + " ", 4},
    // The console text is cut at 255: the closing blank goes first, then the comment's end.
    {"Comment254LosesClosingBlank", 2, Comment(254), false, 2, kWrong, 12, true, false,
     Comment(254), " " + Comment(254), 2},
    {"Comment255LosesItsLastCharacter", 2, Comment(255), true, 2, kWrong, 12, true, false,
     Comment(255), " " + Comment(254), 0},
    {"Comment300IsCutTo255", 3, Comment(300), false, 3, kFormat, 12, false, false, Comment(255),
     " " + Comment(254), 3},
};

class DescribeVerdictTest : public testing::TestWithParam<Row> {};

TEST_P(DescribeVerdictTest, Describes) {
  const Row& row = GetParam();
  const VerdictReport report =
      DescribeVerdict(static_cast<Verdict>(row.verdict), ShortText(row.comment),
                      row.result_file_named, /*result_file_failed=*/false);
  EXPECT_EQ(report.code, row.code);
  EXPECT_EQ(std::string(report.name.view()), row.verdict_name);
  EXPECT_EQ(report.color, row.color);
  EXPECT_EQ(report.color_first, row.color_first);
  EXPECT_EQ(report.tone, row.tone);
  EXPECT_EQ(report.console_line, !row.result_file_named);
  EXPECT_EQ(std::string(report.comment.view()), row.reported_comment);
  EXPECT_EQ(std::string(report.console_text.view()), row.console_text);
  EXPECT_EQ(report.writes_result_file, row.result_file_named);
  const std::string result(report.result_bytes, report.result_size);
  if (row.result_file_named) {
    EXPECT_EQ(result, ResultBytes(row.code, row.verdict_name, row.reported_comment));
  } else {
    EXPECT_EQ(result, "");
  }
  EXPECT_EQ(report.closes_streams, row.code != 4);
  EXPECT_EQ(report.exit_status, row.exit_status);
}

INSTANTIATE_TEST_SUITE_P(Verdicts, DescribeVerdictTest, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& row) { return row.param.name; });

// Once the result file has failed, the failure it causes is not written there again, and the
// console stays silent but for its line end: a result file is still named.
TEST(DescribeVerdictTest, FailureAfterTheResultFileFailedWritesNoResultFile) {
  const VerdictReport report = DescribeVerdict(
      VerdictFail, ShortText(Cp("Невозможно создать файл результатов")), true, true);
  EXPECT_EQ(report.code, VerdictFail);
  EXPECT_TRUE(report.tone);
  EXPECT_FALSE(report.console_line);
  EXPECT_FALSE(report.writes_result_file);
  EXPECT_EQ(report.result_size, 0u);
  EXPECT_EQ(report.exit_status, 4);
}

// The longest report fits: a 255-character name cannot occur, but the longest comment can.
TEST(DescribeVerdictTest, LongestResultFileFits) {
  const VerdictReport report =
      DescribeVerdict(VerdictPartial, ShortText(Comment(255)), true, false);
  EXPECT_EQ(report.result_size, ResultBytes(1, kPartial, Comment(255)).size());
}

}  // namespace
}  // namespace realcheck
