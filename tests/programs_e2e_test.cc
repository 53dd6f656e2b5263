// What every program says about itself, and why a file it must write was not written: --help
// and --version as the only argument of each program, the options of the CMS checkers that
// realcheck-compare writes, and each reason the system gives for a failed write, provoked on real
// paths. REALCHECK_EXE, REALCHECK_VALIDATOR, REALCHECK_CMS and REALCHECK_COMPARE in the
// environment point the suite at other builds, REALCHECK_LAUNCHER runs them under an emulator.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/processes/launcher.h"
#include "tests/support/processes/scenario.h"
#include "tests/support/processes/temp_dir.h"
#include "tests/support/texts/protocols.h"

namespace realcheck::support {
namespace {

// The path is settled on the first call and kept in a function-local static, so each command line
// of the suite starts the same program and the returned reference stays valid between tests.
const std::string& ComparePath() {
  static const std::string path = ProgramPath("REALCHECK_COMPARE", REALCHECK_COMPARE_PATH);
  return path;
}

enum class Named { kChecker, kValidator, kCms, kCompare };

// kCompare leaves the switch for the shared return below, so control has a return on each path.
// There is no default, which lets a compiler warn when a new enumerator is not handled; unhandled,
// it would run realcheck-compare.
std::vector<std::string> CommandFor(Named program, const std::vector<std::string>& args) {
  switch (program) {
    case Named::kChecker:
      return Checker(args);
    case Named::kValidator:
      return Validator(args);
    case Named::kCms:
      return Cms(args);
    case Named::kCompare:
      break;
  }
  return CommandOf(ComparePath(), args);
}

// ---- --help and --version.

struct OptionRun {
  std::string name;
  Named program;
  std::vector<std::string> args;
  int status;
  std::string out_starts;  // standard output's start; for --version, the whole of it
  // Set by Version alone. With false, only a prefix is compared, and the empty prefix of a Usage
  // row therefore leaves standard output unconstrained.
  bool whole_out = false;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name in its
// reports, where it would otherwise dump the bytes of the struct.
void PrintTo(const OptionRun& run, std::ostream* os) { *os << run.name; }

class ProgramOptionTest : public ::testing::TestWithParam<OptionRun> {};

TEST_P(ProgramOptionTest, Run) {
  const OptionRun& row = GetParam();
  TempDir dir("options");
  ASSERT_TRUE(dir.ok());
  Launch launch;
  launch.folder = dir.path();
  const RunResult run = RunProgram(CommandFor(row.program, row.args), launch);
  ASSERT_TRUE(Ended(run));
  EXPECT_EQ(run.status, row.status);
  if (row.whole_out) {
    EXPECT_EQ(run.out, row.out_starts);
  } else {
    // substr stops at the end of a shorter output, so output that breaks off early fails the
    // comparison and does not throw. The whole output is attached because the compared prefix
    // alone may not show what went wrong.
    EXPECT_EQ(run.out.substr(0, row.out_starts.size()), row.out_starts) << run.out;
  }
  // An answered option says nothing else; a usage failure is the program's own.
  if (row.status == 0) {
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out.back(), '\n');
  }
  // The folder starts empty, so whatever is listed here was created by the run. Neither an
  // answered option nor a refused command line may leave a file behind.
  EXPECT_EQ(dir.List(), std::set<std::string>{});
}

// The space, REALCHECK_VERSION and the line end are adjacent literals joined at compile time, so
// the macro must expand to a string literal. For the words "realcheck-cms" the whole output is
// then that name, one space, the version and a newline.
OptionRun Version(std::string name, Named program, std::string words) {
  return {std::move(name), program, {"--version"}, 0, words + " " REALCHECK_VERSION "\n", true};
}
// The usage strings passed in end with a newline, so the first line of the help is fixed in full
// while the text after it can change without touching these rows.
OptionRun Help(std::string name, Named program, std::string usage) {
  return {std::move(name), program, {"--help"}, 0, "Usage: " + usage};
}
// Only the exit status and the empty folder are held for these rows: the expected prefix is empty,
// and standard error is compared only when the status is 0.
OptionRun Usage(std::string name, Named program, std::vector<std::string> args) {
  return {std::move(name), program, std::move(args), kFailure, ""};
}

// The last argument names each test after its row. GoogleTest needs these names unique within the
// instantiation and made of letters, digits and underscores, so a new row's name must keep to
// that.
INSTANTIATE_TEST_SUITE_P(
    Runs, ProgramOptionTest,
    ::testing::Values(
        Version("ValidatorVersion", Named::kValidator, "realcheck-validator"),
        Help("ValidatorHelp", Named::kValidator,
             "realcheck-validator INPUT ANSWER FEEDBACK_DIR < OUTPUT\n"),
        Usage("ValidatorVersionWithMore", Named::kValidator, {"--version", "x"}),
        Version("CmsVersion", Named::kCms, "realcheck-cms"),
        Help("CmsHelp", Named::kCms,
             "realcheck-cms INPUT CORRECT_OUTPUT CONTESTANT_OUTPUT [batch|outputonly]\n"),
        Usage("CmsHelpWithMore", Named::kCms, {"--help", "x"}),
        Version("CompareVersion", Named::kCompare, "realcheck-compare"),
        Help("CompareHelp", Named::kCompare,
             "realcheck-compare INPUT ANSWER FEEDBACK_DIR [ARGUMENTS...] < OUTPUT\n"),
        Usage("CompareHelpWithMore", Named::kCompare, {"--help", "x"}),
        Usage("CompareVersionWithMore", Named::kCompare, {"--version", "x", "y"}),
        // The classic checker's command line is a testing system's: one word is its usage.
        Usage("CheckerHelp", Named::kChecker, {"--help"}),
        Usage("CheckerVersion", Named::kChecker, {"--version"})),
    [](const auto& row) { return row.param.name; });

// ---- The options of a CMS checker written by realcheck-compare.

struct CheckerOptionRun {
  std::string name;
  std::vector<std::string> built_in;
  std::vector<std::string> args;
  int status;
  std::string out;        // standard output, whole; empty: only `out_holds` is held
  std::string out_holds;  // what standard output holds
  std::string err_holds;  // and standard error, which is empty when it is
};

void PrintTo(const CheckerOptionRun& run, std::ostream* os) { *os << run.name; }

class CheckerOptionTest : public ::testing::TestWithParam<CheckerOptionRun> {};

// Works in two stages in one folder: realcheck-compare first writes a program called checker with
// the row's arguments built in, then that program runs with the row's own arguments. A failure in
// the first stage ends the test, since there would be nothing to run.
TEST_P(CheckerOptionTest, Run) {
  if (TargetIsWindows()) GTEST_SKIP() << "CMS checkers are Linux programs";
  const CheckerOptionRun& row = GetParam();
  TempDir dir("checker-options");
  ASSERT_TRUE(dir.ok());
  std::vector<std::string> write = {"--write-cms-checker", "checker"};
  // The built-in arguments follow the checker's path unchanged and in order, which is what the
  // --arguments rows later read back.
  write.insert(write.end(), row.built_in.begin(), row.built_in.end());
  Launch launch;
  launch.folder = dir.path();
  const RunResult written = RunProgram(CommandOf(ComparePath(), write), launch);
  ASSERT_TRUE(Ended(written));
  ASSERT_EQ(written.status, 0) << written.err;
  // One pair of files serves all rows. The first numbers differ by about 1e-7 and the second by
  // 1.5, so the tolerance built in decides the verdict. No in.txt is written although
  // kCheckerFiles names it, so these rows also need a checker that judges without it.
  ASSERT_TRUE(dir.WriteFile("ans.txt", "1 2\n") && dir.WriteFile("out.txt", "1.0000001 3.5\n"));

  const RunResult run = RunProgram(CommandOf(dir.Path("checker"), row.args), launch);
  ASSERT_TRUE(Ended(run));
  EXPECT_EQ(run.status, row.status);
  if (!row.out.empty()) {
    EXPECT_EQ(run.out, row.out);
  }
  // Searching for an empty string succeeds at position 0, so a row with no out_holds passes here
  // without a condition.
  EXPECT_NE(run.out.find(row.out_holds), std::string::npos) << run.out;
  // Unlike the two fields for standard output, an empty err_holds is a strict demand: standard
  // error must then be silent.
  if (row.err_holds.empty()) {
    EXPECT_EQ(run.err, "");
  } else {
    EXPECT_NE(run.err.find(row.err_holds), std::string::npos) << run.err;
  }
  // The checker written in the first stage and the two data files are still there, and neither run
  // has added anything else.
  EXPECT_EQ(dir.List(), (std::set<std::string>{"checker", "ans.txt", "out.txt"}));
}

const std::vector<std::string> kCheckerFiles = {"in.txt", "ans.txt", "out.txt"};
// case_sensitive stands between the two tolerances on purpose of order: the expected texts repeat
// the arguments exactly in this sequence, so a program that sorted or regrouped them would fail.
const std::vector<std::string> kTwoTolerances = {
    "float_absolute_tolerance", "1e-6", "case_sensitive", "float_relative_tolerance", "0.5"};
// The bytes CE B5 are ε in UTF-8. The sentence ends with a full stop as the usage text prints it;
// the rejection row cuts that last character off, because a verdict's message carries the same
// words without it.
const std::string kTwoTolerancesLine =
    "Built-in arguments: float_absolute_tolerance 1e-6 case_sensitive float_relative_tolerance "
    "0.5 (absolute \xCE\xB5 = 1e-6; relative \xCE\xB5 = 0.5).";

// For the verdict rows, 3.5 against 2 is off by 1.5. With kTwoTolerances that exceeds 1e-6
// absolutely, and 1.5 / 2 = 0.75 exceeds 0.5 relatively, so the outcome is 0.0. With an absolute
// tolerance of 2 both numbers pass and the outcome is 1.0. A rejection still exits with 0, as the
// status column shows.
INSTANTIATE_TEST_SUITE_P(
    Cms, CheckerOptionTest,
    ::testing::Values(
        CheckerOptionRun{"Arguments",
                         kTwoTolerances,
                         {"--arguments"},
                         0,
                         "float_absolute_tolerance 1e-6 case_sensitive float_relative_tolerance "
                         "0.5\n",
                         "",
                         ""},
        CheckerOptionRun{"NoArguments", {}, {"--arguments"}, 0, "\n", "", ""},
        CheckerOptionRun{"Version",
                         {"float_tolerance", "1e-6"},
                         {"--version"},
                         0,
                         "realcheck-compare " REALCHECK_VERSION "\n",
                         "",
                         ""},
        CheckerOptionRun{"HelpNamesThem",
                         {"float_tolerance", "1e-6"},
                         {"--help"},
                         0,
                         "",
                         "Built-in arguments: float_tolerance 1e-6 (absolute and relative "
                         "\xCE\xB5 = 1e-6).\n",
                         ""},
        CheckerOptionRun{"HelpWithNone", {}, {"--help"}, 0, "", "Built-in arguments: none.\n", ""},
        CheckerOptionRun{"UsageNamesThem",
                         kTwoTolerances,
                         {"--arguments", "x"},
                         kFailure,
                         "",
                         "",
                         "[batch|outputonly] | " + kTwoTolerancesLine + "\n"},
        // Where a decision may report a tolerance, the message names each ε.
        CheckerOptionRun{"RejectionNamesEpsilon", kTwoTolerances, kCheckerFiles, 0, "0.0\n", "",
                         "| " + kTwoTolerancesLine.substr(0, kTwoTolerancesLine.size() - 1) + "\n"},
        CheckerOptionRun{"AcceptanceNamesEpsilon",
                         {"float_absolute_tolerance", "2"},
                         kCheckerFiles,
                         0,
                         "1.0\n",
                         "",
                         "| Built-in arguments: float_absolute_tolerance 2 (absolute \xCE\xB5 = "
                         "2)\n"}),
    [](const auto& row) { return row.param.name; });

// Without arguments the message says that none is built in.
TEST(CheckerOptionTest, NoneBuiltInIsSaid) {
  if (TargetIsWindows()) GTEST_SKIP() << "CMS checkers are Linux programs";
  TempDir dir("checker-options");
  ASSERT_TRUE(dir.ok());
  Launch launch;
  launch.folder = dir.path();
  ASSERT_EQ(RunProgram(CommandOf(ComparePath(), {"--write-cms-checker", "checker"}), launch).status,
            0);
  // Two different words are rejected under any tolerance, so the run reaches a verdict message to
  // which the note about built-in arguments is attached.
  ASSERT_TRUE(dir.WriteFile("ans.txt", "Yes\n") && dir.WriteFile("out.txt", "No\n"));
  const RunResult run = RunProgram(CommandOf(dir.Path("checker"), kCheckerFiles), launch);
  ASSERT_TRUE(Ended(run));
  EXPECT_EQ(run.out, "0.0\n");
  // The separator before the phrase and the newline after it are part of the search, so the note
  // must be a section of its own and must end its line.
  EXPECT_NE(run.err.find(" | Built-in arguments: none\n"), std::string::npos) << run.err;
}

// ---- Files that cannot be written, and why.

// A feedback folder, or a checker's path, that the system refuses for a reason of its own.
struct WriteFailureRun {
  std::string name;
  std::vector<Entry> entries;
  std::string target;  // the feedback folder, or the checker to write
  std::string err;     // standard error, whole
  bool posix_only = false;
  // The link is made by the test after the entries, so the folder named by target has to be among
  // them.
  std::string link = {};  // when set, the folder's judgemessage.txt is a symbolic link to it
  // This limit and the next are handed to the launched program through Launch; nullopt sets none
  // for the row.
  std::optional<rlim_t> open_files = std::nullopt;
  std::optional<rlim_t> file_size = std::nullopt;
  bool leaves_message = false;  // the part written before the fault stays
};

void PrintTo(const WriteFailureRun& run, std::ostream* os) { *os << run.name; }

// Takes the row by value and returns the changed copy, so a row written inline with its first four
// fields can be marked without naming a variable for it.
WriteFailureRun PosixOnly(WriteFailureRun run) {
  run.posix_only = true;
  return run;
}

// Longer than the 255 bytes that the usual Linux file systems allow for one component of a path,
// so the name itself is refused before the question of existence arises.
const std::string kLongName(300, 'n');

// The validator with the judge message unwritable: standard error is the one place left for it.
std::vector<WriteFailureRun> FeedbackRuns() {
  // The two trailing values are posix_only and link. Opening /dev/full succeeds and writing to it
  // fails with "no space left", so this row reaches the failure at the write and not at the open.
  WriteFailureRun disk_full = {
      "DiskFull", {Folder("fb")},
      "fb",       "Failure: cannot write fb/judgemessage.txt: the disk is full.\n",
      true,       "/dev/full"};
  // The answer takes the last descriptor the limit leaves.
  WriteFailureRun no_descriptor = {
      "TooManyOpenFiles",
      {Folder("fb")},
      "fb",
      "Failure: cannot write fb/judgemessage.txt: too many open files.\n",
      true};
  // A limit of 4 permits descriptors 0 to 3. The standard streams hold 0, 1 and 2 and ans.txt gets
  // 3, so opening the judge message is the first request to be refused.
  no_descriptor.open_files = 4;
  WriteFailureRun too_large = {
      "FileTooLarge",
      {Folder("fb")},
      "fb",
      "Failure: cannot write fb/judgemessage.txt: the file is too large.\n",
      true};
  // The message is longer than 8 bytes, so the file is created and begun before the limit stops
  // it; hence leaves_message below. Passing the limit also raises SIGXFSZ, which kills a process
  // by default, yet the row expects an ordinary exit with kFailure.
  too_large.file_size = 8;
  too_large.leaves_message = true;
  // The targets come with and without a final slash: "fb" becomes fb/judgemessage.txt and "no/fb/"
  // becomes no/fb/judgemessage.txt, so the expected lines also hold the program to exactly one
  // separator.
  return {
      no_descriptor,
      too_large,
      {"NoSuchFolder",
       {},
       "nofb",
       "Failure: cannot write nofb/judgemessage.txt: there is no such folder.\n"},
      {"NoSuchFolderOnThePath",
       {},
       "no/fb/",
       "Failure: cannot write no/fb/judgemessage.txt: there is no such folder.\n"},
      PosixOnly(
          {"FolderIsFile",
           {File("fb", "")},
           "fb",
           "Failure: cannot write fb/judgemessage.txt: a part of the path is not a folder.\n"}),
      {"MessageIsFolder",
       {Folder("fb"), Folder("fb/judgemessage.txt")},
       "fb",
       "Failure: cannot write fb/judgemessage.txt: it is a folder.\n"},
      PosixOnly(
          {"NameTooLong",
           {},
           kLongName,
           "Failure: cannot write " + kLongName + "/judgemessage.txt: the name is too long.\n"}),
      disk_full,
  };
}

class FeedbackWriteTest : public ::testing::TestWithParam<WriteFailureRun> {};

TEST_P(FeedbackWriteTest, Reason) {
  const WriteFailureRun& row = GetParam();
  if (row.posix_only && TargetIsWindows()) GTEST_SKIP() << "a POSIX file-system case";
#ifdef REALCHECK_SANITIZED_PROGRAMS
  if (row.open_files) GTEST_SKIP() << "the sanitizers' checks need descriptors of their own";
#endif
#ifdef REALCHECK_PROFILED_PROGRAMS
  if (row.open_files || row.file_size) GTEST_SKIP() << "the coverage profile is written at the end";
#endif
  TempDir dir("write-failure");
  ASSERT_TRUE(dir.ok());
  std::set<std::string> expected;
  // MakeEntries also records what it creates in expected, so the listing at the end can be
  // compared with the entries plus the files added below.
  ASSERT_TRUE(MakeEntries(dir, row.entries, expected));
  // Answer and output agree, so the judgement alone would be an acceptance. The failure status
  // expected below can then come only from the message that could not be written.
  ASSERT_TRUE(dir.WriteFile("ans.txt", "1\n") && dir.WriteFile("out.txt", "1\n"));
  expected.insert({"ans.txt", "out.txt"});
  if (row.leaves_message) expected.insert(row.target + "/judgemessage.txt");
  if (!row.link.empty()) {
    ASSERT_EQ(symlink(row.link.c_str(), dir.Path(row.target + "/judgemessage.txt").c_str()), 0);
    expected.insert(row.target + "/judgemessage.txt");
  }
  Launch launch;
  launch.folder = dir.path();
  launch.in = FromFile("out.txt");
  launch.open_files = row.open_files;
  launch.file_size = row.file_size;
  const RunResult run =
      RunProgram(CommandOf(ComparePath(), {"in.txt", "ans.txt", row.target}), launch);
  ASSERT_TRUE(Ended(run));
  EXPECT_EQ(run.status, kFailure);
  EXPECT_EQ(run.out, "");
  // The whole text is compared, not searched, so a second diagnostic or a partial verdict on
  // standard error fails the row too.
  EXPECT_EQ(run.err, WithConsoleLineEnds(row.err));
  // A listing follows the link out of the folder.
  if (row.link.empty()) {
    EXPECT_EQ(dir.List(), expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Compare, FeedbackWriteTest, ::testing::ValuesIn(FeedbackRuns()),
                         [](const auto& row) { return row.param.name; });

// --write-cms-checker's refusals. The Windows program refuses every checker before it writes.
std::vector<WriteFailureRun> CheckerRuns() {
  // Builds the complete line so that the rows differ only in path and reason. The reason is copied
  // into a std::string because operator+ does not join a string with a string_view in the
  // standards before C++26.
  auto refusal = [](std::string target, std::string_view reason) {
    return "realcheck-compare: cannot write " + target + ": " + std::string(reason) + ".\n";
  };
  // The target of DiskFull is an absolute path outside the temporary folder, so for that row the
  // folder must simply stay empty.
  return {
      {"NoSuchFolder",
       {},
       "nofolder/checker",
       refusal("nofolder/checker", "there is no such folder")},
      {"PathThroughFile",
       {File("file", "")},
       "file/checker",
       refusal("file/checker", "a part of the path is not a folder")},
      {"IsFolder", {Folder("checker")}, "checker", refusal("checker", "it is a folder")},
      {"NameTooLong", {}, kLongName, refusal(kLongName, "the name is too long")},
      {"DiskFull", {}, "/dev/full", refusal("/dev/full", "the disk is full")},
  };
}

class CheckerWriteTest : public ::testing::TestWithParam<WriteFailureRun> {};

TEST_P(CheckerWriteTest, Reason) {
  if (TargetIsWindows()) GTEST_SKIP() << "the Windows build refuses them all";
  const WriteFailureRun& row = GetParam();
  TempDir dir("write-failure");
  ASSERT_TRUE(dir.ok());
  std::set<std::string> expected;
  ASSERT_TRUE(MakeEntries(dir, row.entries, expected));
  Launch launch;
  launch.folder = dir.path();
  // The arguments after the target are a valid tolerance, which leaves the path as the only ground
  // for a refusal.
  const RunResult run = RunProgram(
      CommandOf(ComparePath(), {"--write-cms-checker", row.target, "float_tolerance", "1e-6"}),
      launch);
  ASSERT_TRUE(Ended(run));
  EXPECT_EQ(run.status, kFailure);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, row.err);
  // A refused checker leaves no partial file behind, and the entries that stood in its way are
  // still there.
  EXPECT_EQ(dir.List(), expected);
}

INSTANTIATE_TEST_SUITE_P(Cms, CheckerWriteTest, ::testing::ValuesIn(CheckerRuns()),
                         [](const auto& row) { return row.param.name; });

// Permissions, as an unprivileged user: as root the runs are made as `nobody`, since root writes
// wherever it likes.
TEST(PermissionWriteTest, ReadOnlyFolders) {
  if (!LauncherWords().empty()) GTEST_SKIP() << "the user change would hit the launcher";
  TempDir dir("write-failure");
  ASSERT_TRUE(dir.ok());
  Launch launch;
  launch.folder = dir.path();
  // Any other user is already bound by the mode bits, so the ids stay unset and the program runs
  // as the current user.
  if (geteuid() == 0) {
    // getpwnam returns a pointer to storage that a later call may overwrite, so the two ids are
    // copied out at once.
    const passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr) GTEST_SKIP() << "no user nobody to drop to";
    launch.uid = nobody->pw_uid;
    launch.gid = nobody->pw_gid;
  }
  // The program may run as a user who does not own this folder, so it needs read and search
  // permission for others, whatever mode the folder was created with.
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  ASSERT_TRUE(dir.WriteFile("ans.txt", "1\n") && dir.WriteFile("out.txt", "1\n") &&
              dir.MakeDir("fb"));
  // The modes are set explicitly because the umask of the test run could otherwise keep the other
  // user from reading the files, and the run would fail for the wrong reason.
  ASSERT_EQ(chmod(dir.Path("ans.txt").c_str(), 0644), 0);
  ASSERT_EQ(chmod(dir.Path("out.txt").c_str(), 0644), 0);
  // Without the write bit no file can be created inside, and this binds the owner as well, so the
  // case also works when the test itself runs unprivileged. Reading and entering stay allowed.
  ASSERT_EQ(chmod(dir.Path("fb").c_str(), 0555), 0);
  launch.in = FromFile("out.txt");
  const RunResult validator =
      RunProgram(CommandOf(ComparePath(), {"in.txt", "ans.txt", "fb"}), launch);
  // 126 and 127 are the shell's customary codes for a program that cannot be executed or found, as
  // when the build lies under a private home folder. This comes before the expectations so that
  // such a setup skips the test instead of failing it.
  if (!validator.exited || validator.status == 126 || validator.status == 127) {
    GTEST_SKIP() << ComparePath() << " cannot be run as the unprivileged user";
  }
  EXPECT_EQ(validator.status, kFailure);
  EXPECT_EQ(validator.err, "Failure: cannot write fb/judgemessage.txt: permission denied.\n");

  // The same Launch is used again, so the user change still applies; only the standard input is
  // replaced, since writing a checker judges no output.
  launch.in = Null();
  const RunResult writer =
      RunProgram(CommandOf(ComparePath(), {"--write-cms-checker", "fb/checker"}), launch);
  ASSERT_TRUE(Ended(writer));
  EXPECT_EQ(writer.status, kFailure);
  EXPECT_EQ(writer.err, "realcheck-compare: cannot write fb/checker: permission denied.\n");
  // Neither fb/judgemessage.txt nor fb/checker may appear: both refusals must come before anything
  // is created.
  EXPECT_EQ(dir.List(), (std::set<std::string>{"ans.txt", "out.txt", "fb"}));
}

}  // namespace
}  // namespace realcheck::support
