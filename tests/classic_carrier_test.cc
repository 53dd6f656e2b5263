// The classic checker's own parts of a verdict: the result file's bytes and the exit status, with
// and without a result file.
#include "library/protocols/classic_carrier.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/texts/texts.h"

namespace realcheck {
namespace {

struct StatusRow {
  const char* name;
  Verdict code;
  bool result_file_named;
  int status;
};

// The exit status is the code on the console alone; a result file carries the decision itself,
// and the failure is 4 either way.
constexpr StatusRow kStatusRows[] = {
    {"Ok", VerdictOk, false, 0},
    {"OkWithResultFile", VerdictOk, true, 0},
    {"Partial", VerdictPartial, false, 1},
    {"PartialWithResultFile", VerdictPartial, true, 0},
    {"WrongAnswer", VerdictWrongAnswer, false, 2},
    {"WrongAnswerWithResultFile", VerdictWrongAnswer, true, 0},
    {"Presentation", VerdictPresentation, false, 3},
    {"PresentationWithResultFile", VerdictPresentation, true, 0},
    {"Fail", VerdictFail, false, 4},
    {"FailWithResultFile", VerdictFail, true, 4},
};

class ClassicExitStatusTest : public testing::TestWithParam<StatusRow> {};

TEST_P(ClassicExitStatusTest, Decides) {
  const StatusRow& row = GetParam();
  EXPECT_EQ(ClassicExitStatus(row.code, row.result_file_named), row.status);
}

INSTANTIATE_TEST_SUITE_P(Codes, ClassicExitStatusTest, testing::ValuesIn(kStatusRows),
                         [](const auto& row) { return std::string(row.param.name); });

// Every code's result file, the extra-output verdict and unknown codes as they are reported.
TEST(FormResultFileTest, EveryCode) {
  const struct {
    int given;
    support::ExpectedVerdict reported;
  } kRows[] = {
      {0, support::Accepted()},
      {1, {support::kPartial, "half"}},
      {2, {support::kWrongAnswer, "half"}},
      {3, support::Presentation("half")},
      {4, support::Failure("half")},
      {5, support::Presentation(support::kExtraOutput)},
      {6, support::Failure(support::kUnknownCode)},
  };
  for (const auto& row : kRows) {
    const std::string comment = row.given == 0 ? "" : "half";
    const VerdictReport report = DescribeVerdict(static_cast<Verdict>(row.given),
                                                 Comment{Message::kFree, ShortText(comment)});
    EXPECT_EQ(FormResultFile(report).view(), support::ResultFileBytes(row.reported)) << row.given;
  }
}

// The longest report fits: a 255-character name cannot occur, but the longest comment can.
TEST(FormResultFileTest, LongestFits) {
  const std::string comment(255, 'c');
  const VerdictReport report =
      DescribeVerdict(VerdictPartial, Comment{Message::kFree, ShortText(comment)});
  EXPECT_EQ(
      FormResultFile(report).view(),
      support::ResultFileBytes(support::kPartial, support::NameBytes(support::kPartial), comment));
}

}  // namespace
}  // namespace realcheck
