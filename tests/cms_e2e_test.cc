// The CMS checker as CMS runs it: three files in a fresh folder, and every byte it leaves: the
// exit status, the outcome on standard output, the message lines on standard error (each one
// free of what CMS refuses), and no file of its own.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/cases/judged_cases.h"
#include "tests/support/processes/launcher.h"
#include "tests/support/processes/scenario.h"
#include "tests/support/processes/temp_dir.h"
#include "tests/support/texts/protocols.h"
#include "tests/support/texts/texts.h"

namespace realcheck::support {
namespace {

struct CmsRun {
  std::string name;
  std::vector<Entry> entries;
  std::vector<std::string> args;
  ExpectedVerdict verdict;
  Stream out = Pipe();
  bool posix_only = false;
  // The verdict's English line, when the row types it; otherwise the gloss of the verdict.
  std::optional<std::string> english = std::nullopt;
};

void PrintTo(const CmsRun& run, std::ostream* os) { *os << run.name; }

const std::vector<std::string> kArgs = {"in.txt", "ans.txt", "out.txt"};

// Every line CMS reads must pass its rule, whatever the files held.
void ExpectCmsAccepts(const std::string& text, const std::string& line_end) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(line_end, start);
    if (end == std::string::npos) end = text.size();
    EXPECT_TRUE(CmsAcceptsLine(std::string_view(text).substr(start, end - start)))
        << "line at byte " << start;
    start = end + line_end.size();
  }
}

void Check(const CmsRun& row) {
  if (row.posix_only && TargetIsWindows()) GTEST_SKIP() << "a POSIX file-system case";
  TempDir dir("cms");
  ASSERT_TRUE(dir.ok());
  std::set<std::string> expected_entries;
  ASSERT_TRUE(MakeEntries(dir, row.entries, expected_entries));
  Launch launch;
  launch.folder = dir.path();
  launch.out = row.out;
  const RunResult run = RunProgram(Cms(row.args), launch);

  ASSERT_TRUE(Ended(run));
  EXPECT_EQ(run.status, CmsStatus(row.verdict));
  if (row.out.handle == Handle::kPipe) {
    EXPECT_EQ(run.out, CmsOutcome(row.verdict));
  }
  EXPECT_EQ(run.err, WithConsoleLineEnds(
                         CmsMessages(row.verdict, row.english.value_or(EnglishLine(row.verdict)))));
  // The outcome is a datum, its line end "\n" everywhere; the message lines end as the console's.
  ExpectCmsAccepts(run.out, "\n");
  ExpectCmsAccepts(run.err, WithConsoleLineEnds("\n"));
  EXPECT_EQ(dir.List(), expected_entries);
}

// The whole-run table.
std::vector<CmsRun> ComparisonRuns() {
  std::vector<CmsRun> runs;
  for (JudgedCase& row : JudgedCases()) {
    JudgedFiles& files = row.files;
    CmsRun run{
        files.name,
        {File("in.txt", files.input), File("out.txt", files.output), File("ans.txt", files.answer)},
        kArgs,
        row.verdict};
    run.english = row.english;
    runs.push_back(std::move(run));
  }
  return runs;
}

class CmsComparisonTest : public ::testing::TestWithParam<CmsRun> {};

TEST_P(CmsComparisonTest, Run) { Check(GetParam()); }

// The task type that serves both batch and output-only tasks adds which it runs as: the decision
// is the same.
TEST_P(CmsComparisonTest, WithTheTaskKind) {
  for (const char* kind : {"batch", "outputonly"}) {
    CmsRun row = GetParam();
    row.args.push_back(kind);
    SCOPED_TRACE(kind);
    Check(row);
  }
}

INSTANTIATE_TEST_SUITE_P(Cms, CmsComparisonTest, ::testing::ValuesIn(ComparisonRuns()),
                         [](const auto& row) { return row.param.name; });

std::vector<CmsRun> ProtocolRuns() {
  const std::vector<Entry> all = {File("in.txt", "3\n"), File("ans.txt", "2"),
                                  File("out.txt", "2")};
  CmsRun broken_pipe{"OutcomeCannotBeWritten", all, kArgs,
                     Failure(WithName(kCannotWriteResult, "<stdout>"))};
  broken_pipe.out = BrokenPipe();
  // Under Wine the emulator itself takes a closed descriptor.
  CmsRun closed_output{"ClosedStandardOutput", all, kArgs, Accepted()};
  closed_output.out = Closed();
  closed_output.posix_only = true;
  // It reads as empty, so the Russian words are those of a file that ends at once; the English
  // says that it does not exist.
  CmsRun missing_correct{"MissingCorrectOutput",
                         {File("in.txt", "3\n"), File("out.txt", "2")},
                         kArgs,
                         Failure(WithName(kUnexpectedEnd, "ans.txt"))};
  missing_correct.english = CmsMissingFileEnglish("ans.txt");
  return {
      {"MissingContestantOutput",
       {File("in.txt", "3\n"), File("ans.txt", "2")},
       kArgs,
       Presentation(Missing("out.txt"))},
      {"MissingContestantOutputBeforeMissingAnswer",
       {File("in.txt", "3\n")},
       kArgs,
       Presentation(Missing("out.txt"))},
      missing_correct,
      {"EmptyCorrectOutput",
       {File("in.txt", "3\n"), File("ans.txt", " \n"), File("out.txt", "2")},
       kArgs,
       Failure(WithName(kUnexpectedEnd, "ans.txt"))},
      {"MissingInputChangesNothing",
       {File("ans.txt", "2"), File("out.txt", "2")},
       kArgs,
       Accepted()},
      {"CyrillicNames",
       {File("вход", "3"), File("ответ", "x"), File("выход", "2")},
       {"вход", "ответ", "выход"},
       Failure(WithName(NotReal("x"), Cp("ответ")))},
      // A name's characters below U+00C0 reach the message too, and must pass as well.
      {"NameWithDegreeSign",
       {File("in.txt", "3"), File("ans.txt", "2")},
       {"in.txt", "ans.txt", "°.txt"},
       Presentation(Missing("\xf8.txt"))},
      PosixOnly(CmsRun{"NameWithControlByte",
                       {File("in.txt", "3"), File("ans.txt", "2")},
                       {"in.txt", "ans.txt", "a\x1b.txt"},
                       Presentation(Missing("a\x1b.txt"))}),
      PosixOnly(CmsRun{"ContestantOutputIsFolder",
                       {File("in.txt", "3"), File("ans.txt", "2"), Folder("sub")},
                       {"in.txt", "ans.txt", "sub"},
                       Failure(ReadError("sub"))}),
      {"TwoArguments", all, {"in.txt", "ans.txt"}, Failure(kCmsUsage)},
      {"FourArguments", all, {"in.txt", "ans.txt", "out.txt", "extra"}, Failure(kCmsUsage)},
      {"TaskKindBatch", all, {"in.txt", "ans.txt", "out.txt", "batch"}, Accepted()},
      {"TaskKindOutputOnly",
       {File("in.txt", "3\n"), File("ans.txt", "2"), File("out.txt", "x")},
       {"in.txt", "ans.txt", "out.txt", "outputonly"},
       Presentation(NotReal("x"))},
      {"TaskKindInCapitals", all, {"in.txt", "ans.txt", "out.txt", "Batch"}, Failure(kCmsUsage)},
      {"TaskKindEmpty", all, {"in.txt", "ans.txt", "out.txt", ""}, Failure(kCmsUsage)},
      {"TaskKindThenMore", all, {"in.txt", "ans.txt", "out.txt", "batch", "x"}, Failure(kCmsUsage)},
      {"NoArguments", all, {}, Failure(kCmsUsage)},
      broken_pipe,
      closed_output,
  };
}

class CmsProtocolTest : public ::testing::TestWithParam<CmsRun> {};

TEST_P(CmsProtocolTest, Run) { Check(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Cms, CmsProtocolTest, ::testing::ValuesIn(ProtocolRuns()),
                         [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace realcheck::support
