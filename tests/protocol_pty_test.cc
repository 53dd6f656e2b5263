// The judges' programs with a terminal as standard error: the validator's console line is
// realcheck's, coloured and with the failure's bell, while its judge message stays plain; the CMS
// checker writes neither colour nor bell, since its standard error belongs to CMS.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/processes/launcher.h"
#include "tests/support/processes/scenario.h"
#include "tests/support/processes/temp_dir.h"
#include "tests/support/processes/terminal.h"
#include "tests/support/texts/protocols.h"
#include "tests/support/texts/texts.h"

namespace realcheck::support {
namespace {

// One run and two views of its result: terminal is the literal byte sequence, while verdict yields
// the expected judge message or CMS outcome through the shared helpers. The two must describe the
// same decision.
struct TerminalRun {
  std::string name;
  bool validator;  // otherwise the CMS checker
  std::string output;
  std::string answer;  // none: no answer file
  int status;
  std::string terminal;  // every byte the terminal receives
  ExpectedVerdict verdict;
};

void PrintTo(const TerminalRun& run, std::ostream* os) { *os << run.name; }

std::vector<TerminalRun> Runs() {
  // Numbers appear in a verdict with ten decimals, so output 1.5 against answer 2 is spelled
  // 1.5000000000 and 2.0000000000, here and in the literal line below.
  const ExpectedVerdict wrong = Wrong("1.5000000000", "2.0000000000");
  const ExpectedVerdict failure = Failure(WithName(kUnexpectedEnd, "ans.txt"));
  // ESC[92m switches to bright green, ESC[91m to bright red and ESC[0m back, so only the verdict's
  // words are coloured. The bell comes before the first colour code. A CMS failure has no
  // translate line, unlike the two CMS verdicts.
  return {
      {"ValidatorAccepted", true, "2", "2", kValidatorAccepted, "\x1b[92mok\x1b[0m  \n",
       Accepted()},
      {"ValidatorWrongAnswer", true, "1.5", "2", kValidatorRejected,
       "\x1b[91mWA Неверный ответ\x1b[0m Вместо 1.5000000000 должно быть 2.0000000000 \n", wrong},
      {"ValidatorFailBellFirst", true, "2", "", kFailure,
       "\a\x1b[91mОблом\x1b[0m PE Неожиданный конец файла (ans.txt) \n", failure},
      {"CmsAccepted", false, "2", "2", 0, "translate:success\n" + CmsAdminLine(Accepted()) + "\n",
       Accepted()},
      {"CmsWrongAnswer", false, "1.5", "2", 0, "translate:wrong\n" + CmsAdminLine(wrong) + "\n",
       wrong},
      {"CmsFailWithoutBell", false, "2", "", kFailure,
       CmsAdminLine(failure, CmsMissingFileEnglish("ans.txt")) + "\n", failure},
  };
}

class ProtocolTerminalTest : public ::testing::TestWithParam<TerminalRun> {};

TEST_P(ProtocolTerminalTest, Bytes) {
  if (TargetIsWindows()) GTEST_SKIP() << "a Windows console does not pass its bytes through";
  const TerminalRun& r = GetParam();
  TempDir dir("pty");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(dir.WriteFile("in.txt", "3") && dir.WriteFile("out.txt", r.output) &&
              dir.MakeDir("fb"));
  // An empty answer means that ans.txt is not created at all; the failure rows depend on the file
  // being absent, not on its being empty.
  if (!r.answer.empty()) {
    ASSERT_TRUE(dir.WriteFile("ans.txt", r.answer));
  }
  Launch launch;
  launch.folder = dir.path();
  // Both variables are fixed so that the environment of the test run cannot decide whether the
  // line is coloured.
  launch.env = {{"TERM", "xterm"}, {"NO_COLOR", std::nullopt}};
  // The validator reads the contestant's output from standard input, while the CMS checker
  // receives it as its third argument.
  if (r.validator) launch.in = FromFile("out.txt");
  const std::optional<RunResult> run = RunOnTerminal(
      r.validator ? Validator({"in.txt", "ans.txt", "fb/"}) : Cms({"in.txt", "ans.txt", "out.txt"}),
      launch);
  if (!run) GTEST_SKIP() << "no pseudo-terminal available";
  ASSERT_TRUE(Ended(*run));
  EXPECT_EQ(run->status, r.status);
  EXPECT_EQ(run->drained, WithConsoleLineEnds(r.terminal));
  if (r.validator) {
    EXPECT_EQ(run->out, "");
    // ReadFile gives an optional, so a missing judge message compares unequal and fails the test
    // without an exception.
    EXPECT_EQ(dir.ReadFile("fb/judgemessage.txt"), JudgeMessage(r.verdict));
  } else {
    EXPECT_EQ(run->out, CmsOutcome(r.verdict));
    // The fb folder is made for both programs, so this shows that the CMS checker leaves it unused
    // even when it exists.
    EXPECT_EQ(dir.List().count("fb/judgemessage.txt"), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Console, ProtocolTerminalTest, ::testing::ValuesIn(Runs()),
                         [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace realcheck::support
