// The checker judged in memory against the executable run on the same files: the exit status,
// standard error's bytes (through a pipe, and on a terminal with its colours and bell) and the
// result file's bytes must be the same, for the table of verdicts and for generated cases.
#include "library/protocols/memory_judge.h"

#include <stdlib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/cases/generated_cases.h"
#include "tests/support/cases/judged_cases.h"
#include "tests/support/processes/launcher.h"
#include "tests/support/processes/scenario.h"
#include "tests/support/processes/temp_dir.h"
#include "tests/support/processes/terminal.h"
#include "tests/support/texts/texts.h"

namespace realcheck {
namespace {

using support::JudgedFiles;

// Colours and the bell hang on NO_COLOR and TERM, which both runs read from this process's
// environment; without them a terminal gets both.
[[maybe_unused]] const bool kPlainEnvironment = unsetenv("NO_COLOR") == 0 && unsetenv("TERM") == 0;

// Selects where the executable's console bytes are collected from and, for the run in memory, the
// value of the terminal flag.
enum class Console { kPipe, kTerminal };

// The common form into which both ways of running are brought, so that one comparison covers them.
// The initial status of -1 is no exit status a finished process can report, and an empty
// result_file means that no file was written, which differs from a file of no bytes.
struct Seen {
  int status = -1;
  std::string console;
  std::optional<std::string> result_file;
};

// GoogleTest prints both sides with this when they differ. PrintToString escapes control bytes, so
// colour sequences and the bell show up as text in the log.
std::ostream& operator<<(std::ostream& os, const Seen& seen) {
  os << "status " << seen.status << ", console \"" << ::testing::PrintToString(seen.console)
     << "\", result file ";
  if (seen.result_file) return os << ::testing::PrintToString(*seen.result_file);
  return os << "none";
}

bool operator==(const Seen& a, const Seen& b) {
  return a.status == b.status && a.console == b.console && a.result_file == b.result_file;
}

// Returns a value, so the fatal ASSERT macros cannot be used here. A failed setup is recorded with
// ADD_FAILURE and gives back the default Seen.
Seen RunExecutable(const JudgedFiles& files, bool result_file_named, Console console) {
  Seen seen;
  support::TempDir dir("judged");
  if (!dir.ok() || !dir.WriteFile(kJudgedInputName, files.input) ||
      !dir.WriteFile(kJudgedOutputName, files.output) ||
      !dir.WriteFile(kJudgedAnswerName, files.answer)) {
    ADD_FAILURE() << "cannot write the files";
    return seen;
  }
  std::vector<std::string> args = {kJudgedInputName, kJudgedOutputName, kJudgedAnswerName};
  // The result file's name is the optional fourth argument; leaving it out asks for the verdict on
  // the console alone.
  if (result_file_named) args.push_back(kJudgedResultName);

  support::Launch launch;
  launch.folder = dir.path();
  support::RunResult run;
  // A system that offers no pseudo-terminal makes the test fail rather than skip the terminal
  // forms.
  if (console == Console::kTerminal) {
    const std::optional<support::RunResult> on_terminal =
        support::RunOnTerminal(support::Checker(args), launch);
    if (!on_terminal) {
      ADD_FAILURE() << "no pseudo-terminal";
      return seen;
    }
    run = *on_terminal;
  } else {
    run = support::RunProgram(support::Checker(args), launch);
  }
  EXPECT_TRUE(run.exited) << "the executable did not end by itself";
  seen.status = run.status;
  // On a terminal the bytes come from what was drained from it, not from the standard error pipe.
  seen.console = console == Console::kTerminal ? run.drained : run.err;
  // Read even when no result file was named, so that one written unasked shows up as a difference
  // from the run in memory.
  seen.result_file = dir.ReadFile(kJudgedResultName);
  return seen;
}

// Gives the same Seen as RunExecutable without starting a process. The bytes are copied into
// strings of its own, since run ends with this function, and result_file_written decides between
// no file and an empty one.
Seen RunInMemory(const JudgedFiles& files, bool result_file_named, Console console) {
  const JudgedRun run = JudgeInMemory({.input = files.input,
                                       .output = files.output,
                                       .answer = files.answer,
                                       .result_file_named = result_file_named,
                                       .terminal = console == Console::kTerminal});
  Seen seen;
  seen.status = run.exit_status;
  seen.console = std::string(run.console);
  if (run.result_file_written) seen.result_file = std::string(run.result_file);
  return seen;
}

struct Form {
  const char* name;
  bool result_file_named;
  Console console;
};
// Order matters: the generated cases pick a form by index % 2 and so rely on the two pipe forms
// coming first. The names become part of the test names and must stay unique and free of spaces.
constexpr Form kForms[] = {
    {"Console", false, Console::kPipe},
    {"ResultFile", true, Console::kPipe},
    {"Terminal", false, Console::kTerminal},
    {"TerminalWithResultFile", true, Console::kTerminal},
};

class MemoryJudgeTableTest : public ::testing::TestWithParam<std::tuple<JudgedFiles, Form>> {};

TEST_P(MemoryJudgeTableTest, GivesTheExecutablesBytes) {
  const auto& [files, form] = GetParam();
  EXPECT_EQ(RunInMemory(files, form.result_file_named, form.console),
            RunExecutable(files, form.result_file_named, form.console));
}

// Crosses the rows of the table with the four forms, so a new row is tested in all of them under a
// name of its own, such as its name followed by "_Terminal".
INSTANTIATE_TEST_SUITE_P(Table, MemoryJudgeTableTest,
                         ::testing::Combine(::testing::ValuesIn(support::JudgedTable()),
                                            ::testing::ValuesIn(kForms)),
                         [](const auto& row) {
                           return std::get<0>(row.param).name + "_" + std::get<1>(row.param).name;
                         });

// Runs one after another share the library's state, as runs in one browser page do. In blocks,
// so that they run side by side.
class MemoryJudgeGeneratedTest : public ::testing::TestWithParam<uint64_t> {};

// With the three starting points below, the blocks cover cases 0 to 1499 without gaps or overlap.
constexpr uint64_t kBlockSize = 500;

// The parameter is the first index of the block: 500 runs cases 500 to 999. The first mismatch
// ends the block, and its message carries the output and answer needed to reproduce it.
TEST_P(MemoryJudgeGeneratedTest, GivesTheExecutablesBytes) {
  for (uint64_t index = GetParam(); index < GetParam() + kBlockSize; ++index) {
    const JudgedFiles files = support::GeneratedCase(index);
    // Even cases go to the console and odd ones to a result file: 500 uses kForms[0], 501 uses
    // kForms[1].
    const Form& form = kForms[index % 2];
    ASSERT_EQ(RunInMemory(files, form.result_file_named, form.console),
              RunExecutable(files, form.result_file_named, form.console))
        << files.name << " as " << form.name << ": output "
        << ::testing::PrintToString(files.output) << ", answer "
        << ::testing::PrintToString(files.answer);
  }
}

// The last index in the name is inclusive, hence the - 1: the second block is called From500To999.
INSTANTIATE_TEST_SUITE_P(Generated, MemoryJudgeGeneratedTest,
                         ::testing::Values(0, kBlockSize, 2 * kBlockSize), [](const auto& row) {
                           return "From" + std::to_string(row.param) + "To" +
                                  std::to_string(row.param + kBlockSize - 1);
                         });

// The generated blocks use pipes only, so this covers terminal output for cases 0 to 149, without
// a result file.
TEST(MemoryJudgeTest, GeneratedCasesOnATerminal) {
  for (uint64_t index = 0; index < 150; ++index) {
    const JudgedFiles files = support::GeneratedCase(index);
    ASSERT_EQ(RunInMemory(files, false, Console::kTerminal),
              RunExecutable(files, false, Console::kTerminal))
        << files.name;
  }
}

// The token that a rejection names is the one the comment quotes.
TEST(MemoryJudgeTest, NamesTheRefusedToken) {
  const std::string quoted = support::Cp("PE Вместо \"");
  // Only the run in memory is needed here, because its report is compared with its own result
  // file.
  for (uint64_t index = 0; index < 3000; ++index) {
    const JudgedFiles files = support::GeneratedCase(index);
    const JudgedRun run = JudgeInMemory({.input = files.input,
                                         .output = files.output,
                                         .answer = files.answer,
                                         .result_file_named = true});
    const std::string result(run.result_file);
    // 18 is the length of ".Check Comments = ", which puts the index on the first byte of the
    // comment itself.
    const size_t comment = result.find(".Check Comments = ") + 18;
    const bool refused = result.compare(comment, quoted.size(), quoted) == 0;
    // Checked in both directions: a refused token must be quoted in the comment, and a comment
    // with the quote must come with a refused token in the report.
    ASSERT_EQ(run.report.refused.refused(), refused) << files.name;
    if (refused) {
      const std::string comment_expected = quoted + std::string(run.report.refused.token.view()) +
                                           support::Cp("\" ожидалось вещественное");
      // A refused answer's comment goes on with the file's name.
      const std::string shown = result.substr(comment, result.size() - comment - 2);
      // Either text may be the longer one, so only the length they share is compared; what follows
      // the expected words is not checked.
      const size_t common = std::min(shown.size(), comment_expected.size());
      EXPECT_EQ(shown.substr(0, common), comment_expected.substr(0, common)) << files.name;
    }
  }
}

// Which file's token was refused, the token and its rule, and the run's status: the answer is
// read first, so its refusal is the one named when both files hold one.
struct RefusalRow {
  // For rows with refused false, in_answer and token are placeholders that the loop does not
  // compare.
  const char* name;
  std::string_view output;
  std::string_view answer;
  bool refused;
  bool in_answer;
  std::string_view token;
  NumberRule rule;
  int status;
};

TEST(MemoryJudgeTest, NamesTheRefusedTokenItsFileAndRule) {
  // The status follows the file at fault, 3 for the output and 4 for the answer. The last row
  // shows that status 3 alone does not mean a refused token: an output that ends too early gives
  // it as well, with the rule left at kAccepted.
  constexpr RefusalRow kRows[] = {
      {"Output", "two", "2", true, false, "two", NumberRule::kNoDigitOrPoint, 3},
      {"Answer", "2", "2e", true, true, "2e", NumberRule::kExponentIncomplete, 4},
      {"BothNamesTheAnswer", "x", "1,5", true, true, "1,5", NumberRule::kCharactersLeftOver, 4},
      {"OutputPastTheRange", "1e-49980", "0", true, false, "1e-49980",
       NumberRule::kExponentOutOfRange, 3},
      {"NoneWhenAccepted", "2", "2", false, false, "", NumberRule::kAccepted, 0},
      {"NoneWhenTheOutputEnds", "", "2", false, false, "", NumberRule::kAccepted, 3},
  };
  for (const RefusalRow& row : kRows) {
    const JudgedRun run = JudgeInMemory({.output = row.output, .answer = row.answer});
    EXPECT_EQ(run.exit_status, row.status) << row.name;
    const RefusedToken& refused = run.report.refused;
    EXPECT_EQ(refused.refused(), row.refused) << row.name;
    EXPECT_EQ(refused.rejection.rule, row.rule) << row.name;
    // The rule is checked before this for accepted rows too, while the file and the token are
    // compared only when something was refused.
    if (!row.refused) continue;
    EXPECT_EQ(refused.in_answer, row.in_answer) << row.name;
    EXPECT_EQ(refused.token.view(), row.token) << row.name;
  }
}

}  // namespace
}  // namespace realcheck
