// The CMS checker's own parts of a verdict: the outcome, the contestant's text, the exit status
// and the administrators' line.
#include "library/protocols/cms_carrier.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/texts/texts.h"

namespace realcheck {
namespace {

using support::Cp;

struct CodeRow {
  Verdict code;
  std::string_view outcome;
  std::string_view contestant;
  int status;
};

// The failure is never scored: its status makes CMS fail the evaluation, and it writes no outcome
// (the carrier writes none; the text here is what a decision would carry).
TEST(CmsCodeTest, EveryCode) {
  const CodeRow kRows[] = {
      {VerdictOk, "1.0\n", "translate:success", 0},
      {VerdictPartial, "0.0\n", "translate:wrong", 0},
      {VerdictWrongAnswer, "0.0\n", "translate:wrong", 0},
      {VerdictPresentation, "0.0\n", "translate:wrong", 0},
      {VerdictFail, "0.0\n", "translate:wrong", 4},
  };
  for (const CodeRow& row : kRows) {
    EXPECT_EQ(CmsOutcome(row.code), row.outcome) << int{row.code};
    EXPECT_EQ(CmsContestantText(row.code), row.contestant) << int{row.code};
    EXPECT_EQ(CmsExitStatus(row.code), row.status) << int{row.code};
  }
}

TEST(CmsAdminLineTest, NameCommentAndEnglish) {
  const VerdictReport report = DescribeVerdict(
      VerdictFail, NamingFile(Comment{Message::kUnexpectedEnd}, ShortText("a\xF8\x01")));
  EXPECT_EQ(CmsAdminLine(report).view(),
            "ADMIN_MESSAGE: Облом PE Неожиданный конец файла (a\\u00B0^A) | "
            "Failure on the jury's side: PE Unexpected end of file (a\\u00B0^A)");
}

// A token of 250 characters that each become a six-character escape: the line keeps the whole
// English part, though the console line before it is as long as a line can be.
TEST(CmsAdminLineTest, WidestTokenKeepsTheWholeEnglishPart) {
  const std::string token(250, '\xF8');  // the degree sign, shown as \u00B0
  const size_t kept = support::NotReal(token).size() - Cp("PE Вместо \"").size();
  std::string escapes;
  for (size_t i = 0; i < kept; ++i) escapes += "\\u00B0";
  const std::string english =
      "| PE Presentation error: PE A real number expected instead of \"" + escapes;
  const MessageText line = CmsAdminLine(
      DescribeVerdict(VerdictPresentation, Comment{Message::kNotANumber, ShortText(token)}));
  ASSERT_GE(line.size(), english.size());
  EXPECT_EQ(line.view().substr(line.size() - english.size()), english);
}

}  // namespace
}  // namespace realcheck
