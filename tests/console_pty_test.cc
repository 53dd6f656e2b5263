// The console on a terminal: the checker's standard error is a pseudo-terminal, and what arrives at
// its other side is compared byte for byte, colour sequences and bell included. The terminal is in
// raw mode, so that it passes the line end through untranslated.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/processes/launcher.h"
#include "tests/support/processes/scenario.h"
#include "tests/support/processes/temp_dir.h"
#include "tests/support/processes/terminal.h"
#include "tests/support/texts/texts.h"

namespace realcheck::support {
namespace {

const std::vector<std::string> kArgs = {"in.txt", "out.txt", "ans.txt"};
const std::vector<std::string> kArgsWithResult = {"in.txt", "out.txt", "ans.txt", "res.txt"};
const std::vector<std::string> kArgsResultInMissingFolder = {"in.txt", "out.txt", "ans.txt",
                                                             "nodir/res.txt"};

std::vector<Entry> Files(std::string output, std::string answer) {
  return {File("in.txt", "3\n"), File("out.txt", std::move(output)),
          File("ans.txt", std::move(answer))};
}

enum class NoColor { kUnset, kEmpty, kSet };

struct TerminalCase {
  std::string name;
  std::vector<Entry> entries;
  std::vector<std::string> args;
  int status;
  std::string terminal;                              // every byte the terminal receives
  std::optional<std::string> result = std::nullopt;  // res.txt, when the run must write it
  NoColor no_color = NoColor::kUnset;
  Program program = Program::kChecker;
  std::optional<int> probe_verdict = std::nullopt;  // for the probe, with the comment "c"
  std::optional<std::string> term = "xterm";        // TERM; not set at all when empty
};

void PrintTo(const TerminalCase& c, std::ostream* os) { *os << c.name; }

// ESC[91m is light red (12), ESC[92m light green (10), ESC[93m yellow (14), ESC[96m light cyan
// (11), ESC[0m the resting colour (7). A sequence goes out only when the colour changes, so the
// comment, written in the resting colour, brings none of its own.
constexpr std::string_view kRed = "\x1b[91m";
constexpr std::string_view kGreen = "\x1b[92m";
constexpr std::string_view kYellow = "\x1b[93m";
constexpr std::string_view kCyan = "\x1b[96m";
constexpr std::string_view kRest = "\x1b[0m";

// The console line with the verdict's name in a colour.
std::string InColour(std::string_view colour, int code, std::string_view comment) {
  const std::string line = ConsoleLine(code, comment);
  const std::string_view name = NameShown(code);
  return std::string(colour) + std::string(name) + std::string(kRest) + line.substr(name.size());
}

const std::string kWrongComment = Instead("1.5000000000", "2.0000000000");
const std::string kNoAnswer = WithName(kUnexpectedEnd, "ans.txt");
std::vector<TerminalCase> Cases() {
  return {
      {"Accepted", Files("2", "2"), kArgs, 0, InColour(kGreen, kAccepted, "")},
      {"WrongAnswer", Files("1.5", "2"), kArgs, 2, InColour(kRed, kWrongAnswer, kWrongComment)},
      {"Presentation",
       {File("in.txt", "3"), File("ans.txt", "2")},
       kArgs,
       3,
       InColour(kRed, kPresentation, Missing("out.txt"))},
      {"ExtraOutputInCyan", Files("2 3", "2"), kArgs, 3,
       InColour(kCyan, kPresentation, kExtraOutput)},
      // The tone comes before anything is written.
      {"FailBellFirst",
       {File("in.txt", "3"), File("out.txt", "2")},
       kArgs,
       4,
       "\a" + InColour(kRed, kFailure, kNoAnswer)},
      {"UsageBellFirst", {}, {}, 4, "\a" + InColour(kRed, kFailure, kUsage)},
      // A raw escape from the contestant's file would recolour the reader's terminal.
      {"EscapeInTokenNeutralised", Files("\x1b[31m", "2"), kArgs, 3,
       InColour(kRed, kPresentation, NotReal("\x1b[31m"))},

      // With a result file only the line end is written. The wrong answer sets light red before
      // its silenced name, so the line end goes out in it, and closing down restores the rest.
      {"WrongAnswerWithResult", Files("1.5", "2"), kArgsWithResult, 0, "\x1b[91m\n\x1b[0m",
       ResultFileBytes(Wrong("1.5000000000", "2.0000000000"))},
      {"AcceptedWithResult", Files("2", "2"), kArgsWithResult, 0, "\n",
       ResultFileBytes(Accepted())},
      {"PresentationWithResult", Files("abc", "2"), kArgsWithResult, 0, "\n",
       ResultFileBytes(Presentation(NotReal("abc")))},
      {"FailWithResult",
       {File("in.txt", "3"), File("out.txt", "2")},
       kArgsWithResult,
       4,
       "\a\n",
       ResultFileBytes(Failure(WithName(kUnexpectedEnd, "ans.txt")))},
      // The wrong answer's light red is in force when the result file fails; the failure it turns
      // into sounds the bell and writes its line end in that colour, and, ending at once without
      // the wrong answer's closing step, leaves the reset to the way out.
      {"FailInsideWrongAnswer", Files("1.5", "2"), kArgsResultInMissingFolder, 4,
       "\x1b[91m\a\n\x1b[0m"},
      // Extra output sets no colour of its own when a result file silences its name.
      {"FailInsideExtraOutput", Files("2 3", "2"), kArgsResultInMissingFolder, 4, "\a\n"},
      {"FailInsideAccepted", Files("2", "2"), kArgsResultInMissingFolder, 4, "\a\n"},

      {"NoColorKeepsBell",
       {File("in.txt", "3"), File("out.txt", "2")},
       kArgs,
       4,
       "\a" + ConsoleLine(kFailure, kNoAnswer),
       std::nullopt,
       NoColor::kSet},
      {"NoColorAccepted", Files("2", "2"), kArgs, 0, ConsoleLine(Accepted()), std::nullopt,
       NoColor::kSet},
      {"NoColorWrongAnswerWithResult", Files("1.5", "2"), kArgsWithResult, 0, "\n",
       ResultFileBytes(Wrong("1.5000000000", "2.0000000000")), NoColor::kSet},
      {"NoColorFailInsideWrongAnswer", Files("1.5", "2"), kArgsResultInMissingFolder, 4, "\a\n",
       std::nullopt, NoColor::kSet},
      {"EmptyNoColorKeepsColours", Files("2", "2"), kArgs, 0, InColour(kGreen, kAccepted, ""),
       std::nullopt, NoColor::kEmpty},

      {"ProbePartialInYellow", Files("2", "2"), kArgs, 1, InColour(kYellow, kPartial, "c"),
       std::nullopt, NoColor::kUnset, Program::kProbe, 1},
      {"ProbePartialWithResult", Files("2", "2"), kArgsWithResult, 0, "\n",
       ResultFileBytes({kPartial, "c"}), NoColor::kUnset, Program::kProbe, 1},
      {"ProbeUnknownCode", Files("2", "2"), kArgs, 4, "\a" + InColour(kRed, kFailure, kUnknownCode),
       std::nullopt, NoColor::kUnset, Program::kProbe, 9},
      {"ProbeUnknownCodeWithResult", Files("2", "2"), kArgsWithResult, 4, "\a\n",
       ResultFileBytes(Failure(kUnknownCode)), NoColor::kUnset, Program::kProbe, 200},
      {"ProbeWrongAnswerWithResult", Files("2", "2"), kArgsWithResult, 0, "\x1b[91m\n\x1b[0m",
       ResultFileBytes({kWrongAnswer, "c"}), NoColor::kUnset, Program::kProbe, 2},
      {"ProbeFailInsideWrongAnswer", Files("2", "2"), kArgsResultInMissingFolder, 4,
       "\x1b[91m\a\n\x1b[0m", std::nullopt, NoColor::kUnset, Program::kProbe, 2},

      // A terminal that calls itself dumb gets neither colours nor the bell.
      {"DumbAccepted", Files("2", "2"), kArgs, 0, ConsoleLine(Accepted()), std::nullopt,
       NoColor::kUnset, Program::kChecker, std::nullopt, "dumb"},
      {"DumbFailWithoutBell",
       {File("in.txt", "3"), File("out.txt", "2")},
       kArgs,
       4,
       ConsoleLine(kFailure, kNoAnswer),
       std::nullopt,
       NoColor::kUnset,
       Program::kChecker,
       std::nullopt,
       "dumb"},
      {"DumbFailInsideWrongAnswer", Files("1.5", "2"), kArgsResultInMissingFolder, 4, "\n",
       std::nullopt, NoColor::kUnset, Program::kChecker, std::nullopt, "dumb"},

      // Without TERM at all, a terminal is not taken for a dumb one: colours and the bell.
      {"NoTermAccepted", Files("2", "2"), kArgs, 0, InColour(kGreen, kAccepted, ""), std::nullopt,
       NoColor::kUnset, Program::kChecker, std::nullopt, std::nullopt},
      {"NoTermFailBellFirst",
       {File("in.txt", "3"), File("out.txt", "2")},
       kArgs,
       4,
       "\a" + InColour(kRed, kFailure, kNoAnswer),
       std::nullopt,
       NoColor::kUnset,
       Program::kChecker,
       std::nullopt,
       std::nullopt},
  };
}

class TerminalTest : public ::testing::TestWithParam<TerminalCase> {};

TEST_P(TerminalTest, Bytes) {
  if (TargetIsWindows()) {
    // A Windows console emulated on a terminal redraws what it is given (hiding the cursor,
    // erasing trailing blanks), so its bytes are not the program's own.
    GTEST_SKIP() << "a Windows console does not pass its bytes through to a terminal";
  }
  const TerminalCase& c = GetParam();
  TempDir dir("pty");
  ASSERT_TRUE(dir.ok());
  std::set<std::string> expected_entries;
  ASSERT_TRUE(MakeEntries(dir, c.entries, expected_entries));
  if (c.result) expected_entries.insert("res.txt");

  Launch launch;
  launch.folder = dir.path();
  launch.env.push_back({"TERM", c.term});
  switch (c.no_color) {
    case NoColor::kUnset:
      launch.env.push_back({"NO_COLOR", std::nullopt});
      break;
    case NoColor::kEmpty:
      launch.env.push_back({"NO_COLOR", ""});
      break;
    case NoColor::kSet:
      launch.env.push_back({"NO_COLOR", "1"});
      break;
  }
  if (c.probe_verdict) {
    const std::vector<EnvSetting> probe = ProbeEnv(*c.probe_verdict, "c");
    launch.env.insert(launch.env.end(), probe.begin(), probe.end());
  }
  const std::optional<RunResult> on_terminal = RunOnTerminal(Command(c.program, c.args), launch);
  if (!on_terminal) GTEST_SKIP() << "no pseudo-terminal available";
  const RunResult& run = *on_terminal;

  ASSERT_TRUE(Ended(run));
  EXPECT_EQ(run.status, c.status);
  EXPECT_EQ(run.drained, WithConsoleLineEnds(c.terminal));
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(dir.List(), expected_entries);
  if (c.result) {
    EXPECT_EQ(dir.ReadFile("res.txt"), *c.result);
  }
}

INSTANTIATE_TEST_SUITE_P(Console, TerminalTest, ::testing::ValuesIn(Cases()),
                         [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace realcheck::support
