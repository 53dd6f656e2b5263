// The output validator as a judge runs it: the contestant's output on standard input (from a
// file, or through a pipe fed in small pieces), real files in a fresh folder, and every byte it
// leaves: the exit status, the judge message (and no other file), standard output and error.
#include <pwd.h>
#include <sys/stat.h>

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

using namespace std::string_literals;

enum class Feed {
  kFile,   // standard input is the file out.txt
  kPipe,   // out.txt's bytes through a pipe, a few at a time
  kGiven,  // standard input as the row sets it (`in`)
};

struct ValidatorRun {
  std::string name;
  std::vector<Entry> entries;
  std::vector<std::string> args;
  ExpectedVerdict verdict;
  // Where the judge message must be left; none when it cannot be written.
  std::optional<std::string> judge_message = "fb/judgemessage.txt";
  Feed feed = Feed::kFile;
  Stream in = Null();
  size_t piece = 3;  // bytes per write into the pipe
  bool posix_only = false;
  // The verdict's English line, when the row types it; otherwise the gloss of the verdict.
  std::optional<std::string> english = std::nullopt;
};

void PrintTo(const ValidatorRun& run, std::ostream* os) { *os << run.name; }

const std::vector<std::string> kArgs = {"in.txt", "ans.txt", "fb/"};

// What the row's run must leave: the validator's status, the judge message, and nothing on a
// standard error that is not a terminal.
Scenario Expected(const ValidatorRun& row) {
  Scenario s;
  s.name = row.name;
  s.entries = row.entries;
  s.args = row.args;
  s.status = ValidatorStatus(row.verdict.code);
  s.console = "";
  s.result_path = row.judge_message;
  s.result = JudgeMessage(row.verdict, row.english.value_or(EnglishLine(row.verdict)));
  s.posix_only = row.posix_only;
  return s;
}

// Runs the validator as the row says and checks everything it must leave.
void Check(const ValidatorRun& row) {
  IgnoreBrokenPipes();
  const auto run_validator = [&row](const TempDir& dir, Launch& launch) {
    if (row.feed != Feed::kPipe) {
      launch.in = row.feed == Feed::kFile ? FromFile("out.txt") : row.in;
      return RunProgram(Validator(row.args), launch);
    }
    launch.in = Pipe();
    Child child;
    child.Start(Validator(row.args), launch);
    // A validator that has read what it needs stops reading: the rest need not go in.
    if (child.started()) {
      FeedInPieces(child.input(), dir.ReadFile("out.txt").value_or(""), row.piece);
    }
    return child.Wait();  // one that did not start fails the run's checks
  };
  RunScenario(Expected(row), run_validator, "validator");
}

// The whole-run table.
std::vector<ValidatorRun> ComparisonRuns(Feed feed) {
  std::vector<ValidatorRun> runs;
  for (JudgedCase& row : JudgedCases()) {
    JudgedFiles& files = row.files;
    ValidatorRun run{files.name,
                     {File("in.txt", files.input), File("out.txt", files.output),
                      File("ans.txt", files.answer), Folder("fb")},
                     kArgs,
                     row.verdict};
    run.feed = feed;
    run.english = row.english;
    runs.push_back(std::move(run));
  }
  return runs;
}

class ValidatorComparisonTest : public ::testing::TestWithParam<ValidatorRun> {};

TEST_P(ValidatorComparisonTest, OutputFromFile) { Check(GetParam()); }

TEST_P(ValidatorComparisonTest, OutputThroughPipe) {
  ValidatorRun row = GetParam();
  row.feed = Feed::kPipe;
  Check(row);
}

INSTANTIATE_TEST_SUITE_P(Validator, ValidatorComparisonTest,
                         ::testing::ValuesIn(ComparisonRuns(Feed::kFile)),
                         [](const auto& row) { return row.param.name; });

ValidatorRun Given(ValidatorRun row, Stream in) {
  row.feed = Feed::kGiven;
  row.in = std::move(in);
  return row;
}

ValidatorRun Piped(ValidatorRun row, size_t piece) {
  row.feed = Feed::kPipe;
  row.piece = piece;
  return row;
}

const std::string kMiB = std::string(size_t{1} << 20, ' ');

std::vector<ValidatorRun> ProtocolRuns() {
  const std::vector<Entry> jury = {File("in.txt", "3\n"), File("ans.txt", "2"), Folder("fb")};
  auto with = [&](std::vector<Entry> extra) {
    std::vector<Entry> entries = jury;
    entries.insert(entries.end(), extra.begin(), extra.end());
    return entries;
  };
  return {
      Given({"EmptyStandardInput", jury, kArgs, Presentation(kUnexpectedEnd)}, Null()),
      // Under Wine the emulator itself takes a closed descriptor.
      PosixOnly(
          Given({"ClosedStandardInput", jury, kArgs, Presentation(kUnexpectedEnd)}, Closed())),
      Piped(
          {"MiBOfBlanksAfterNumber", with({File("out.txt", "2" + kMiB + "\n")}), kArgs, Accepted()},
          size_t{64} << 10),
      Piped({"DataAfterMiBOfBlanks", with({File("out.txt", "2" + kMiB + "3")}), kArgs,
             Presentation(kExtraOutput)},
            size_t{64} << 10),
      Piped({"OneByteAtATime", with({File("out.txt", " \r\n2.00009 \t\n")}), kArgs, Accepted()}, 1),
      {"FeedbackFolderWithoutSeparator",
       with({File("out.txt", "1.5")}),
       {"in.txt", "ans.txt", "fb"},
       Wrong("1.5000000000", "2.0000000000")},
      {"JudgeMessageReplaced",
       with({File("out.txt", "2"), File("fb/judgemessage.txt", std::string(5000, 'x'))}), kArgs,
       Accepted()},
      {"TeamMessageLeftAlone", with({File("out.txt", "1"), File("fb/teammessage.txt", "old")}),
       kArgs, Wrong("1.0000000000", "2.0000000000")},
      {"MissingFeedbackFolder",
       {File("in.txt", "3\n"), File("ans.txt", "2"), File("out.txt", "2")},
       {"in.txt", "ans.txt", "nofb/"},
       Failure(CannotWriteJudgeMessage("nofb/judgemessage.txt")),
       std::nullopt},
      {"MissingFeedbackFolderWithoutSeparator",
       {File("in.txt", "3\n"), File("ans.txt", "2"), File("out.txt", "1")},
       {"in.txt", "ans.txt", "nofb"},
       Failure(CannotWriteJudgeMessage("nofb/judgemessage.txt")),
       std::nullopt},
      {"MissingCyrillicFeedbackFolder",
       {File("in.txt", "3\n"), File("ans.txt", "2"), File("out.txt", "x")},
       {"in.txt", "ans.txt", "отзыв"},
       Failure(CannotWriteJudgeMessage(Cp("отзыв/judgemessage.txt"))),
       std::nullopt},
      {"FeedbackFolderIsFile",
       {File("in.txt", "3\n"), File("ans.txt", "2"), File("out.txt", "2"), File("fb", "")},
       kArgs,
       Failure(CannotWriteJudgeMessage("fb/judgemessage.txt")),
       std::nullopt},
      {"EmptyFeedbackFolderName",
       {File("in.txt", "3\n"), File("ans.txt", "2"), File("out.txt", "2")},
       {"in.txt", "ans.txt", ""},
       Failure(CannotWriteJudgeMessage("")),
       std::nullopt},
      {"DefaultValidatorsTolerance",
       with({File("out.txt", "2")}),
       {"in.txt", "ans.txt", "fb/", "float_tolerance", "1e-6"},
       Failure(UnknownArgument("float_tolerance"))},
      {"OneUnknownArgument",
       with({File("out.txt", "2")}),
       {"in.txt", "ans.txt", "fb/", "case_sensitive"},
       Failure(UnknownArgument("case_sensitive"))},
      {"EmptyArgument",
       with({File("out.txt", "2")}),
       {"in.txt", "ans.txt", "fb/", ""},
       Failure(UnknownArgument(""))},
      {"UnknownArgumentWithMissingFeedbackFolder",
       {File("in.txt", "3\n"), File("ans.txt", "2"), File("out.txt", "2")},
       {"in.txt", "ans.txt", "nofb/", "float_tolerance", "1e-6"},
       Failure(CannotWriteJudgeMessage("nofb/judgemessage.txt")),
       std::nullopt},
      {"TwoArguments",
       with({File("out.txt", "2")}),
       {"in.txt", "ans.txt"},
       Failure(kValidatorUsage),
       std::nullopt},
      {"NoArguments", with({File("out.txt", "2")}), {}, Failure(kValidatorUsage), std::nullopt},
      {"MissingAnswer",
       {File("in.txt", "3\n"), File("out.txt", "2"), Folder("fb")},
       kArgs,
       Failure(WithName(kUnexpectedEnd, "ans.txt"))},
      {"MissingAnswerBeforeEmptyOutput",
       {File("in.txt", "3\n"), File("out.txt", ""), Folder("fb")},
       kArgs,
       Failure(WithName(kUnexpectedEnd, "ans.txt"))},
      {"MissingInputChangesNothing",
       {File("ans.txt", "2"), File("out.txt", "2"), Folder("fb")},
       kArgs,
       Accepted()},
      PosixOnly(
          ValidatorRun{"InputIsFolder",
                       {Folder("sub"), File("ans.txt", "2"), File("out.txt", "2"), Folder("fb")},
                       {"sub", "ans.txt", "fb/"},
                       Failure(WithName(ReadError("sub"), "sub"))}),
      PosixOnly(
          ValidatorRun{"AnswerIsFolder",
                       {File("in.txt", "3\n"), Folder("sub"), File("out.txt", "2"), Folder("fb")},
                       {"in.txt", "sub", "fb/"},
                       Failure(WithName(ReadError("sub"), "sub"))}),
      PosixOnly(Given(
          {"OutputIsFolder", with({Folder("sub")}), kArgs, Failure(ReadError(kStandardInputName))},
          FromFile("sub"))),
  };
}

class ValidatorProtocolTest : public ::testing::TestWithParam<ValidatorRun> {};

TEST_P(ValidatorProtocolTest, Run) { Check(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Validator, ValidatorProtocolTest, ::testing::ValuesIn(ProtocolRuns()),
                         [](const auto& row) { return row.param.name; });

// The version alone, as the build and the generated folder's own compile give it: both carry the
// project's one version string.
TEST(ValidatorOptionTest, VersionAlone) {
  TempDir dir("validator");
  ASSERT_TRUE(dir.ok());
  Launch launch;
  launch.folder = dir.path();
  const RunResult run = RunProgram(Validator({"--version"}), launch);
  ASSERT_TRUE(Ended(run));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "realcheck-validator " REALCHECK_VERSION "\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(dir.List(), std::set<std::string>{});
}

// A folder the validator may not write in, as an unprivileged user: as root the run is made as
// `nobody`, since root writes wherever it likes.
TEST(ValidatorPermissionTest, ReadOnlyFeedbackFolder) {
  if (!LauncherWords().empty()) GTEST_SKIP() << "the user change would hit the launcher";
  Launch launch;
  if (geteuid() == 0) {
    const passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr) GTEST_SKIP() << "no user nobody to drop to";
    launch.uid = nobody->pw_uid;
    launch.gid = nobody->pw_gid;
  }
  TempDir dir("validator");
  ASSERT_TRUE(dir.ok());
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  ASSERT_TRUE(dir.WriteFile("in.txt", "3") && dir.WriteFile("ans.txt", "2") &&
              dir.WriteFile("out.txt", "2") && dir.MakeDir("fb"));
  ASSERT_EQ(chmod(dir.Path("fb").c_str(), 0555), 0);
  launch.folder = dir.path();
  launch.in = FromFile("out.txt");
  const RunResult run = RunProgram(Validator(kArgs), launch);
  ASSERT_TRUE(Ended(run));
  if (run.status == 127 || run.status == 126) GTEST_SKIP() << "the user cannot run the validator";
  Scenario expected;
  expected.status = kFailure;
  expected.console = "";
  ExpectLeftBehind(expected, run, dir, {"ans.txt", "fb", "in.txt", "out.txt"});
}

}  // namespace
}  // namespace realcheck::support
