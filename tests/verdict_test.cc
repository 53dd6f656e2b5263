// What each verdict looks like before any protocol carries it out: name, colour, tone, comment
// and console text.
#include "library/verdict.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/texts/texts.h"

namespace realcheck {
namespace {

using support::Cp;

// A comment of `length` characters that shows where a cut falls.
std::string Letters(size_t length) {
  std::string text;
  // The letters run in a cycle of 26, so texts cut one character apart end differently: 254
  // letters end in 't', 255 in 'u'.
  for (size_t i = 0; i < length; ++i) text += static_cast<char>('a' + i % 26);
  return text;
}

// The verdict is a plain int because rows also pass 6 and 200; the code is what the report must
// hold after mapping, so 5 becomes 3 and 6 becomes 4.
struct Row {
  const char* name;
  int verdict;
  std::string comment;
  // Expected:
  int code;
  std::string verdict_name;
  int color;
  bool color_first;
  bool tone;
  std::string reported_comment;
  std::string console_text;
};

// These strings must stay above kRows, which copies them during start-up in the order of
// definition.
const std::string kOk = "ok";
const std::string kPartial = Cp("PC Частично-верный ответ");
const std::string kWrong = Cp("WA Неверный ответ");
const std::string kFormat = Cp("PE Неверный формат вывода");
const std::string kFail = Cp("Облом");
const std::string kExtra = Cp("Лишняя информация в выходном файле");
const std::string kUnknown = Cp("Неизвестный код ???");

// The console text is a blank, the comment and a blank, so an empty comment gives two blanks. With
// 254 letters that makes 256 characters, one over the limit; with 255 it makes 257, which leaves
// the blank and 254 letters. Codes 5, 6 and 200 drop the given comment for a fixed one.
const Row kRows[] = {
    {"Ok", 0, "", 0, kOk, 10, false, false, "", "  "},
    {"Partial", 1, "half", 1, kPartial, 14, false, false, "half", " half "},
    {"WrongAnswerSetsItsColourFirst", 2, "x", 2, kWrong, 12, true, false, "x", " x "},
    {"Presentation", 3, "p", 3, kFormat, 12, false, false, "p", " p "},
    {"FailSoundsTheTone", 4, "f", 4, kFail, 12, false, true, "f", " f "},
    {"ExtraOutputIsPresentationInCyan", 5, "ignored", 3, kFormat, 11, false, false, kExtra,
     " " + kExtra + " "},
    {"UnknownCodeFails", 6, "u", 4, kFail, 12, false, true, kUnknown, " " + kUnknown + " "},
    {"UnknownCode200Fails", 200, "u", 4, kFail, 12, false, true, kUnknown, " " + kUnknown + " "},
    // The console text is cut at 255: the closing blank goes first, then the comment's end.
    {"Comment254LosesClosingBlank", 2, Letters(254), 2, kWrong, 12, true, false, Letters(254),
     " " + Letters(254)},
    {"Comment255LosesItsLastCharacter", 2, Letters(255), 2, kWrong, 12, true, false, Letters(255),
     " " + Letters(254)},
    {"Comment300IsCutTo255", 3, Letters(300), 3, kFormat, 12, false, false, Letters(255),
     " " + Letters(254)},
};

class DescribeVerdictTest : public testing::TestWithParam<Row> {};

TEST_P(DescribeVerdictTest, Describes) {
  const Row& row = GetParam();
  const VerdictReport report = DescribeVerdict(static_cast<Verdict>(row.verdict),
                                               Comment{Message::kFree, ShortText(row.comment)});
  EXPECT_EQ(report.code, row.code);
  EXPECT_EQ(std::string(RussianText(report.name).view()), row.verdict_name);
  EXPECT_EQ(report.color, row.color);
  EXPECT_EQ(report.color_first, row.color_first);
  EXPECT_EQ(report.tone, row.tone);
  EXPECT_EQ(std::string(report.comment_text.view()), row.reported_comment);
  EXPECT_EQ(std::string(report.console_text.view()), row.console_text);
  // This follows the reported code, not the verdict passed in, so 6 and 200 must leave it false as
  // 4 does.
  EXPECT_EQ(report.closes_streams, row.code != 4);
}

// Row names become test names, so each must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Verdicts, DescribeVerdictTest, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& row) { return row.param.name; });

}  // namespace
}  // namespace realcheck
