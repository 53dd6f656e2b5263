// Every verdict of a jury's checker through each of its three forms, end to end: the probe
// checker (probe_checker.cc, built by realcheck_add_checker as a jury builds one) run on real
// files, with the exit status, the result file, the feedback files and the standard streams
// checked byte for byte.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/processes/launcher.h"
#include "tests/support/processes/temp_dir.h"
#include "tests/support/texts/protocols.h"
#include "tests/support/texts/texts.h"

namespace realcheck {
namespace {

using support::Launch;
using support::RunResult;

// Runs one probe checker, built in three forms, and checks how each form reports the same verdict.
// A row of kForms holds the command the probe reads from input.txt and the results expected from
// the three forms; the Forms fixture lays out the files in a temporary directory, and its Run
// starts a program there. The classic form answers through its exit status and console or a result
// file, the validator form through its exit status and the feedback directory, and the CMS form
// through a fraction on standard output and messages on standard error. Separate tests cover
// missing files and the accepted command lines.
const std::string& Program(const char* variable, const char* built) {
  static std::vector<std::string> paths;
  // The reference returned holds only until the next call, whose push_back may move the strings.
  // Classic, Validator and Cms each copy it into a static of their own at once.
  paths.push_back(support::ProgramPath(variable, built));
  return paths.back();
}
const std::string& Classic() {
  // Looked up on the first call and kept for the whole process, so later changes to the
  // environment variable have no effect.
  static const std::string path = Program("REALCHECK_PROBE_CLASSIC", CHECKER_PROBE_CLASSIC);
  return path;
}
const std::string& Validator() {
  static const std::string path = Program("REALCHECK_PROBE_VALIDATOR", CHECKER_PROBE_VALIDATOR);
  return path;
}
const std::string& Cms() {
  static const std::string path = Program("REALCHECK_PROBE_CMS", CHECKER_PROBE_CMS);
  return path;
}

// A verdict and what each form writes of it.
struct FormRow {
  // Becomes the last part of the test's name, so it has to be unique in the table and made of
  // ASCII letters, digits and underscores.
  const char* name;
  std::string_view input;                  // the probe's command
  std::optional<std::string_view> output;  // nullopt: no output file
  int code;                                // the classic code
  const char* comment;             // the classic comment, UTF-8 (code page 866 in the result file)
  const char* judge;               // judgemessage.txt's one line
  const char* team = nullptr;      // teammessage.txt's, when there is one
  const char* score = nullptr;     // a partial verdict's
  const char* cms_told = nullptr;  // CMS's first line when the checker told the contestant
  // Makes SetUp leave answer.txt out, and the validator test leave it out of the expected
  // directory listing.
  bool answer_missing = false;
};

// Fields are given by position, so a row that sets answer_missing has to fill the optional ones
// before it with nullptr. For a partial verdict the score leads the classic comment (0.25 a share)
// but stands in brackets in the judge's line. The positions in the messages count from 1: in "1 2
// x" the x is at column 5, token 3.
const FormRow kForms[] = {
    {"accepted", "accept", "", 0, "", "Accepted"},
    {"accepted_with_message", "accept_message", "\n", 0, "all 3 fine", "Accepted: all 3 fine"},
    {"wrong_answer", "wrong", "", 2, "expected 1.5, found \"x^Ay\"",
     "Wrong answer: expected 1.5, found \"x^Ay\""},
    {"presentation_error", "presentation", "", 3, "bad layout", "Presentation error: bad layout"},
    {"partial", "partial 0.25", "", 1, "0.25 a share", "Partially accepted (score 0.25): a share",
     "part of it", "0.25", "part of it"},
    {"partial_whole", "partial 1", "", 1, "1 a share", "Partially accepted (score 1): a share",
     "part of it", "1", "part of it"},
    {"told", "told", "", 2, "w", "Wrong answer: w", "try again", nullptr, "try again"},
    {"jury_failure", "fail", "", 4, "broken", "Failure on the jury's side: broken"},
    {"no_verdict", "none", "", 4, "the checker gave no verdict",
     "Failure on the jury's side: the checker gave no verdict"},
    {"thrown", "throw", "", 4, "the checker threw: boom",
     "Failure on the jury's side: the checker threw: boom"},
    {"ended_from_inside", "end", "", 2, "ended from inside", "Wrong answer: ended from inside"},
    {"extra_data", "accept", " 5", 3,
     "output, line 1, column 2: extra data after the last value "
     "read: \"5\"",
     "Presentation error: output, line 1, column 2: extra data after the last value read: \"5\""},
    {"malformed_output", "read_output", "1 2 x", 3,
     "output, line 1, column 5, token 3: a real number expected, found \"x\"",
     "Presentation error: output, line 1, column 5, token 3: a real number expected, found \"x\""},
    {"unicode", "unicode", "", 2, "Ошибка \"\\xC2\\x85?\"", "Wrong answer: Ошибка \"\\xC2\\x85…\"",
     "Ошибка ±", nullptr, "Ошибка \\u00B1"},
    {"answer_missing", "read_output", "1", 4, "cannot open the answer file answer.txt",
     "Failure on the jury's side: cannot open the answer file answer.txt", nullptr, nullptr,
     nullptr, true},
};

// GoogleTest builds a new fixture for each test, so the three forms of a row run in separate
// directories and none sees files another has written.
class Forms : public ::testing::TestWithParam<FormRow> {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no program is started on an
    // incomplete set of files.
    ASSERT_TRUE(dir_.ok());
    const FormRow& row = GetParam();
    ASSERT_TRUE(dir_.WriteFile("input.txt", row.input));
    if (!row.answer_missing) {
      ASSERT_TRUE(dir_.WriteFile("answer.txt", "1\n"));
    }
    // An empty string still creates an empty file; only nullopt leaves the file out, which is a
    // different case for the checker.
    if (row.output) {
      ASSERT_TRUE(dir_.WriteFile("output.txt", *row.output));
    }
    ASSERT_TRUE(dir_.MakeDir("feedback"));
  }

  RunResult Run(const std::string& program, const std::vector<std::string>& args,
                bool output_on_standard_input = false) const {
    Launch launch;
    launch.folder = dir_.path();
    // The validator form takes the contestant's output on standard input rather than as an
    // argument, so output.txt has to exist when this is set.
    if (output_on_standard_input) launch.in = support::FromFile(dir_.Path("output.txt"));
    return support::RunProgram(support::CommandOf(program, args), launch);
  }

  support::TempDir dir_{"checker_forms"};
};

TEST_P(Forms, Classic) {
  const FormRow& row = GetParam();
  const std::string comment = support::Cp(row.comment);
  // Without a result file the exit status is the verdict's code itself, and the comment goes to
  // standard error.
  const RunResult console = Run(Classic(), {"input.txt", "output.txt", "answer.txt"});
  EXPECT_EQ(console.status, row.code);
  EXPECT_EQ(console.out, "");
  EXPECT_EQ(console.err, support::ConsoleLine(row.code, comment));

  const RunResult filed = Run(Classic(), {"input.txt", "output.txt", "answer.txt", "result.txt"});
  // Once the verdict is in the file, a wrong or partial answer also exits with 0; only the jury's
  // failure keeps its status of 4.
  EXPECT_EQ(filed.status, row.code == support::kFailure ? 4 : 0);
  EXPECT_EQ(filed.err, "\n");
  // Compared byte for byte, CR LF line ends included, so the labels have to stay spelled exactly
  // as the checker writes them. A result file that was never written reads as no value and fails
  // the comparison too.
  EXPECT_EQ(dir_.ReadFile("result.txt"),
            ".Quorvex Result Number = " + std::to_string(row.code) +
                "\r\n.Result name (optinal) = " + support::NameBytes(row.code) +
                "\r\n.Check Comments = " + comment + "\r\n");
}

TEST_P(Forms, Validator) {
  const FormRow& row = GetParam();
  const RunResult run = Run(Validator(), {"input.txt", "answer.txt", "feedback"}, true);
  // Accepted and partial both exit with 42, and the score file tells them apart. Codes 2 and 3
  // share 43, so only the judge's message separates a wrong answer from a presentation error.
  const int status = row.code == 0 || row.code == 1 ? 42 : row.code == 4 ? 4 : 43;
  EXPECT_EQ(run.status, status);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  // The listing holds directories as well as files, with paths relative to the test's directory.
  // The judge's message is expected for every verdict.
  std::set<std::string> files = {"feedback", "feedback/judgemessage.txt"};
  EXPECT_EQ(dir_.ReadFile("feedback/judgemessage.txt"), std::string(row.judge) + "\n");
  // No message for the team is expected when the jury's side failed, even if a row should name
  // one.
  if (row.team != nullptr && row.code != 4) {
    files.insert("feedback/teammessage.txt");
    EXPECT_EQ(dir_.ReadFile("feedback/teammessage.txt"), std::string(row.team) + "\n");
  }
  if (row.score != nullptr) {
    files.insert("feedback/score_multiplier.txt");
    EXPECT_EQ(dir_.ReadFile("feedback/score_multiplier.txt"), std::string(row.score) + "\n");
  }
  files.insert("input.txt");
  if (!row.answer_missing) files.insert("answer.txt");
  if (row.output) files.insert("output.txt");
  // The sets have to be equal, so a stray file fails the test just as a missing one does, for
  // example a score file after a plain wrong answer.
  EXPECT_EQ(dir_.List(), files);
}

TEST_P(Forms, Cms) {
  const FormRow& row = GetParam();
  const RunResult run = Run(Cms(), {"input.txt", "answer.txt", "output.txt"});
  const std::string admin = "ADMIN_MESSAGE: " + std::string(row.judge);
  // A failure leaves standard output empty, so no score can be read from it, and the judge's line
  // stands alone on standard error.
  if (row.code == 4) {
    EXPECT_EQ(run.status, 4);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, admin + "\n");
    return;
  }
  EXPECT_EQ(run.status, 0);
  std::string fraction = row.code == 0 ? "1.0" : row.score != nullptr ? row.score : "0.0";
  // A whole score gains a decimal part: the row's 1 is expected as 1.0, while 0.25 stays as it is.
  if (fraction.find('.') == std::string::npos) fraction += ".0";
  EXPECT_EQ(run.out, fraction + "\n");
  // The checker's own message to the contestant comes first; without one, a translate: keyword
  // chosen by the code takes its place. Codes 2 and 3 both give translate:wrong.
  const std::string told = row.cms_told != nullptr ? row.cms_told
                           : row.code == 0         ? "translate:success"
                           : row.code == 1         ? "translate:partial"
                                                   : "translate:wrong";
  // The order matters: the contestant's line is first and the judge's line second.
  EXPECT_EQ(run.err, told + "\n" + admin + "\n");
  // Nothing CMS refuses, line by line.
  std::string_view rest = run.err;
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    EXPECT_TRUE(support::CmsAcceptsLine(rest.substr(0, end))) << rest.substr(0, end);
    // Drops the line and its newline. Without a newline left, find gives npos and the whole rest
    // goes, so the loop ends either way.
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  }
}

// Runs each TEST_P of Forms once per row, so a new row is checked in all three forms without
// further code.
INSTANTIATE_TEST_SUITE_P(Rows, Forms, ::testing::ValuesIn(kForms),
                         [](const auto& row) { return std::string(row.param.name); });

// A missing output file is the contestant's presentation error; a missing input the jury's
// failure, whatever the checker would have read first.
TEST(FormsFiles, MissingOutputIsThePresentationError) {
  support::TempDir dir("checker_forms");
  // The command is accept, so the rejection below can only come from the missing file and not from
  // the probe's own verdict.
  ASSERT_TRUE(dir.WriteFile("input.txt", "accept") && dir.WriteFile("answer.txt", "1"));
  Launch launch;
  launch.folder = dir.path();
  const RunResult classic = support::RunProgram(
      support::CommandOf(Classic(), {"input.txt", "output.txt", "answer.txt"}), launch);
  EXPECT_EQ(classic.status, 3);
  EXPECT_EQ(classic.err,
            support::ConsoleLine(3, support::Cp("the output file output.txt is missing")));
  const RunResult cms = support::RunProgram(
      support::CommandOf(Cms(), {"input.txt", "answer.txt", "output.txt"}), launch);
  // To CMS this is an ordinary result with a score of zero, not a failed run, hence the status 0.
  EXPECT_EQ(cms.status, 0);
  EXPECT_EQ(cms.out, "0.0\n");
}

TEST(FormsFiles, MissingInputIsTheJurysFailure) {
  support::TempDir dir("checker_forms");
  ASSERT_TRUE(dir.WriteFile("answer.txt", "1") && dir.WriteFile("output.txt", "1"));
  ASSERT_TRUE(dir.MakeDir("feedback"));
  Launch launch;
  launch.folder = dir.path();
  // The three forms share this text and differ in what they put round it and where they write it.
  const std::string message = "cannot open the input file input.txt";
  const RunResult classic = support::RunProgram(
      support::CommandOf(Classic(), {"input.txt", "output.txt", "answer.txt"}), launch);
  EXPECT_EQ(classic.status, 4);
  EXPECT_EQ(classic.err, support::ConsoleLine(4, support::Cp(message)));
  // Only the validator reads the output from standard input. The same Launch serves all three
  // runs, so the input is set here and replaced with the null device before the CMS run.
  launch.in = support::FromFile(dir.Path("output.txt"));
  const RunResult validator = support::RunProgram(
      support::CommandOf(Validator(), {"input.txt", "answer.txt", "feedback"}), launch);
  EXPECT_EQ(validator.status, 4);
  EXPECT_EQ(dir.ReadFile("feedback/judgemessage.txt"),
            "Failure on the jury's side: " + message + "\n");
  launch.in = support::Null();
  const RunResult cms = support::RunProgram(
      support::CommandOf(Cms(), {"input.txt", "answer.txt", "output.txt"}), launch);
  EXPECT_EQ(cms.status, 4);
  EXPECT_EQ(cms.out, "");
  EXPECT_EQ(cms.err, "ADMIN_MESSAGE: Failure on the jury's side: " + message + "\n");
}

// The command lines each form takes, and the failure for any other.
TEST(FormsCommandLines, OthersFail) {
  support::TempDir dir("checker_forms");
  ASSERT_TRUE(dir.WriteFile("input.txt", "accept") && dir.WriteFile("answer.txt", "1") &&
              dir.WriteFile("output.txt", "") && dir.MakeDir("feedback"));
  Launch launch;
  launch.folder = dir.path();
  // Captures launch by reference, so each call below starts in the same directory with the same
  // standard input.
  const auto run = [&](const std::string& program, const std::vector<std::string>& args) {
    return support::RunProgram(support::CommandOf(program, args), launch);
  };
  // Too few arguments count as the jury's failure, code 4, with the usage text as the comment.
  EXPECT_EQ(run(Classic(), {"input.txt", "output.txt"}).err,
            support::ConsoleLine(4, support::kUsage));
  // An empty fourth argument is not refused: the accepting probe still exits with 0.
  EXPECT_EQ(run(Classic(), {"input.txt", "output.txt", "answer.txt", ""}).status, 0);
  // As a fourth argument the CMS form takes batch and outputonly; the word other below ends in a
  // failure with no score printed.
  EXPECT_EQ(run(Cms(), {"input.txt", "answer.txt", "output.txt", "batch"}).status, 0);
  EXPECT_EQ(run(Cms(), {"input.txt", "answer.txt", "output.txt", "outputonly"}).status, 0);
  const RunResult cms = run(Cms(), {"input.txt", "answer.txt", "output.txt", "other"});
  EXPECT_EQ(cms.status, 4);
  EXPECT_EQ(cms.out, "");
  // No feedback directory is named here, so the exit status is all there is to check. The next run
  // names one, and its reason is read from judgemessage.txt.
  EXPECT_EQ(run(Validator(), {"input.txt", "answer.txt"}).status, 4);
  const RunResult extra = run(Validator(), {"input.txt", "answer.txt", "feedback", "flag"});
  EXPECT_EQ(extra.status, 4);
  EXPECT_EQ(dir.ReadFile("feedback/judgemessage.txt"),
            "Failure on the jury's side: unknown argument flag\n");
}

}  // namespace
}  // namespace realcheck
