// The output validator's own parts of a verdict: the exit status, the judge message, and where
// the judge message goes on each system's separators (Windows' tested here too, natively).
#include "library/protocols/validator_carrier.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tests/support/texts/texts.h"

namespace realcheck {
namespace {

using support::Cp;

TEST(ValidatorExitStatusTest, EveryCode) {
  EXPECT_EQ(ValidatorExitStatus(VerdictOk), 42);
  EXPECT_EQ(ValidatorExitStatus(VerdictPartial), 43);
  EXPECT_EQ(ValidatorExitStatus(VerdictWrongAnswer), 43);
  EXPECT_EQ(ValidatorExitStatus(VerdictPresentation), 43);
  EXPECT_EQ(ValidatorExitStatus(VerdictFail), 4);
}

struct SeparatorRow {
  const char* name;
  std::string_view folder;
  bool posix;    // with "/" alone
  bool windows;  // with "\" and "/"
};

constexpr SeparatorRow kSeparatorRows[] = {
    {"Plain", "fb", true, true},        {"Slash", "fb/", false, false},
    {"Backslash", "fb\\", true, false}, {"BackslashInside", "a\\fb", true, true},
    {"Root", "/", false, false},        {"Empty", "", false, false},
};

class SeparatorTest : public testing::TestWithParam<SeparatorRow> {};

TEST_P(SeparatorTest, AddedWhereTheNameEndsInNone) {
  const SeparatorRow& row = GetParam();
  EXPECT_EQ(NeedsSeparator<char>(row.folder, "/"), row.posix);
  const std::wstring wide(row.folder.begin(), row.folder.end());
  EXPECT_EQ(NeedsSeparator<wchar_t>(wide, L"\\/"), row.windows);
}

INSTANTIATE_TEST_SUITE_P(Folders, SeparatorTest, testing::ValuesIn(kSeparatorRows),
                         [](const auto& row) { return std::string(row.param.name); });

struct MessageRow {
  const char* name;
  Verdict code;
  Comment comment;
  std::string message;  // UTF-8
};

void PrintTo(const MessageRow& row, std::ostream* os) { *os << row.name; }

class JudgeMessageTest : public testing::TestWithParam<MessageRow> {};

TEST_P(JudgeMessageTest, ConsoleLineThenEnglish) {
  const MessageRow& row = GetParam();
  EXPECT_EQ(JudgeMessage(DescribeVerdict(row.code, row.comment)).view(), row.message);
}

INSTANTIATE_TEST_SUITE_P(
    Verdicts, JudgeMessageTest,
    testing::Values(
        MessageRow{"Accepted", VerdictOk, {}, "ok  \nok\n"},
        MessageRow{
            "WrongAnswer", VerdictWrongAnswer,
            Comment{Message::kWrongAnswer, ShortText("1"), ShortText("2")},
            "WA Неверный ответ Вместо 1 должно быть 2 \nWA Wrong answer: Found 1, expected 2\n"},
        MessageRow{"ControlBytesInCaretNotation", VerdictFail,
                   NamingFile(Comment{Message::kUnexpectedEnd}, ShortText("a\x01")),
                   "Облом PE Неожиданный конец файла (a^A) \n"
                   "Failure on the jury's side: PE Unexpected end of file (a^A)\n"}),
    [](const auto& row) { return std::string(row.param.name); });

// A token of 250 characters that each take three bytes in UTF-8: the message keeps the whole
// English line, though the console line before it is as long as a line can be.
TEST(JudgeMessageTest, WidestTokenKeepsTheWholeEnglishLine) {
  const std::string token(250, '\xB0');  // ░
  const std::string comment = support::NotReal(token);
  const std::string kept = comment.substr(Cp("PE Вместо \"").size());
  const std::string english =
      support::Shown("PE Presentation error: PE A real number expected instead of \"" + kept) +
      "\n";
  const MessageText message = JudgeMessage(
      DescribeVerdict(VerdictPresentation, Comment{Message::kNotANumber, ShortText(token)}));
  ASSERT_GE(message.size(), english.size());
  EXPECT_EQ(message.view().substr(message.size() - english.size()), english);
  EXPECT_EQ(message.view().substr(0, message.size() - english.size()),
            support::ConsoleLine(support::kPresentation, comment));
}

}  // namespace
}  // namespace realcheck
