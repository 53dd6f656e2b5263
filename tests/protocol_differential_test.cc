// The two judges' programs against realcheck on the generated whole runs: the same decision
// (accepted against ok; rejected against a wrong answer, a presentation error and data after the
// number; failure against failure), and realcheck's console line, byte for byte, in each one's
// message; the validator writes nothing to a standard error that is not a terminal.
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/cases/generated_cases.h"
#include "tests/support/processes/launcher.h"
#include "tests/support/processes/scenario.h"
#include "tests/support/processes/temp_dir.h"
#include "tests/support/texts/protocols.h"
#include "tests/support/texts/texts.h"

namespace realcheck::support {
namespace {

constexpr int kShards = 8;
constexpr int kCasesPerShard = 400;

// realcheck's console line as CMS is given it: the characters below U+00C0 escaped.
std::string InCmsForm(std::string_view utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size(); ++i) {
    if (utf8[i] == '\xC2' && i + 1 < utf8.size()) {
      constexpr char kHex[] = "0123456789ABCDEF";
      const auto low = static_cast<uint8_t>(utf8[++i]);
      out += "\\u00";
      out += kHex[low >> 4];
      out += kHex[low & 15];
    } else {
      out += utf8[i];
    }
  }
  return out;
}

class ProtocolDifferentialTest : public ::testing::TestWithParam<int> {};

TEST_P(ProtocolDifferentialTest, SameDecisionAndComment) {
  if (!LauncherWords().empty()) GTEST_SKIP() << "the native builds are compared";
  TempDir dir("differential");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(dir.MakeDir("fb"));
  const int shard = GetParam();
  bool seen[5] = {};
  int failures = 0;
  for (int i = 0; i < kCasesPerShard && failures < 5; ++i) {
    const JudgedFiles c =
        GeneratedCase(static_cast<uint64_t>(shard) * kCasesPerShard + static_cast<uint64_t>(i));
    ASSERT_TRUE(dir.WriteFile("in.txt", c.input) && dir.WriteFile("ans.txt", c.answer) &&
                dir.WriteFile("out.txt", c.output));
    const std::string label = "shard " + std::to_string(shard) + " " + c.name;

    Launch launch;
    launch.folder = dir.path();
    const RunResult classic = RunProgram(Checker({"in.txt", "out.txt", "ans.txt"}), launch);
    const RunResult cms = RunProgram(Cms({"in.txt", "ans.txt", "out.txt"}), launch);
    launch.in = FromFile("out.txt");
    const RunResult validator = RunProgram(Validator({"in.txt", "ans.txt", "fb/"}), launch);
    ASSERT_TRUE(Ended(classic) && Ended(cms) && Ended(validator)) << label;
    ASSERT_TRUE(classic.status >= 0 && classic.status <= 4) << label;
    seen[classic.status] = true;

    const bool accepted = classic.status == kAccepted;
    const bool failed = classic.status == kFailure;
    const std::string judge_message = dir.ReadFile("fb/judgemessage.txt").value_or("");
    const std::string admin_line =
        "ADMIN_MESSAGE: " + InCmsForm(classic.err.substr(0, classic.err.size() - 1)) + "| ";
    const bool agree = validator.status == ValidatorStatus(classic.status) &&
                       validator.err.empty() && judge_message.starts_with(classic.err) &&
                       cms.status == (failed ? kFailure : 0) &&
                       cms.out == (failed     ? ""
                                   : accepted ? "1.0\n"
                                              : "0.0\n") &&
                       cms.err.find(admin_line) != std::string::npos;
    if (!agree) {
      ++failures;
      ADD_FAILURE() << label << "\nanswer: " << ::testing::PrintToString(c.answer)
                    << "\noutput: " << ::testing::PrintToString(c.output) << "\nrealcheck "
                    << classic.status << ": " << classic.err << "validator " << validator.status
                    << ": " << validator.err << "judge message: " << judge_message << "cms "
                    << cms.status << ": " << cms.out << cms.err;
    }
  }
  // Otherwise the cases would not test much of the decision.
  EXPECT_TRUE(seen[kAccepted] && seen[kWrongAnswer] && seen[kPresentation] && seen[kFailure]);
}

INSTANTIATE_TEST_SUITE_P(Generated, ProtocolDifferentialTest, ::testing::Range(0, kShards),
                         [](const auto& row) { return "Shard" + std::to_string(row.param); });

}  // namespace
}  // namespace realcheck::support
