// Runs of the checker and the probe in a fresh folder, and what each must leave behind. Needs
// REALCHECK_EXE_PATH and REALCHECK_PROBE_PATH, the built programs, defined by the build.
#ifndef REALCHECK_TESTS_SUPPORT_PROCESSES_SCENARIO_H_
#define REALCHECK_TESTS_SUPPORT_PROCESSES_SCENARIO_H_

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/processes/launcher.h"
#include "tests/support/processes/temp_dir.h"
#include "tests/support/texts/texts.h"

namespace realcheck::support {

enum class Program { kChecker, kProbe };

// The programs under test: REALCHECK_EXE and REALCHECK_PROBE in the environment point at other
// builds, REALCHECK_LAUNCHER runs them under an emulator.
inline const std::string& CheckerPath() {
  static const std::string path = ProgramPath("REALCHECK_EXE", REALCHECK_EXE_PATH);
  return path;
}

inline const std::string& ProbePath() {
  static const std::string path = ProgramPath("REALCHECK_PROBE", REALCHECK_PROBE_PATH);
  return path;
}

inline std::vector<std::string> Command(Program program, const std::vector<std::string>& args) {
  return CommandOf(program == Program::kChecker ? CheckerPath() : ProbePath(), args);
}

inline std::vector<std::string> Checker(const std::vector<std::string>& args) {
  return Command(Program::kChecker, args);
}

// The platform whose build is under test, when it is not this machine's: its console ends lines
// with CR LF, and some facts of POSIX file systems do not hold there.
inline bool ConsoleEndsLinesWithCrLf() {
  const char* setting = std::getenv("REALCHECK_CONSOLE_CRLF");
  return setting != nullptr && setting[0] != '\0' && std::string_view(setting) != "0";
}
inline bool TargetIsWindows() {
  const char* target = std::getenv("REALCHECK_TARGET");
  return target != nullptr && std::string_view(target) == "windows";
}

// Console bytes written with "\n" line ends, as the platform under test ends them.
inline std::string WithConsoleLineEnds(std::string_view text) {
  if (!ConsoleEndsLinesWithCrLf()) return std::string(text);
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// The probe's settings: the verdict code and the comment's bytes, or a comment of the probe
// cycle of some length.
inline std::vector<EnvSetting> ProbeEnv(int verdict, std::string comment) {
  return {{"REALCHECK_PROBE_VERDICT", std::to_string(verdict)},
          {"REALCHECK_PROBE_COMMENT_LENGTH", std::nullopt},
          {"REALCHECK_PROBE_COMMENT", std::move(comment)}};
}
inline std::vector<EnvSetting> ProbeLengthEnv(int verdict, size_t length) {
  return {{"REALCHECK_PROBE_VERDICT", std::to_string(verdict)},
          {"REALCHECK_PROBE_COMMENT_LENGTH", std::to_string(length)},
          {"REALCHECK_PROBE_COMMENT", std::nullopt}};
}

// A file with its bytes, or (without bytes) a folder, made before the run.
struct Entry {
  std::string path;
  std::optional<std::string> bytes = std::nullopt;
};

inline Entry File(std::string path, std::string bytes) { return Entry{std::move(path), bytes}; }
inline Entry Folder(std::string path) { return Entry{std::move(path), std::nullopt}; }

// Makes the entries in the folder; gives the paths that must be there after the run.
inline bool MakeEntries(const TempDir& dir, const std::vector<Entry>& entries,
                        std::set<std::string>& expected) {
  for (const Entry& entry : entries) {
    const bool made =
        entry.bytes ? dir.WriteFile(entry.path, *entry.bytes) : dir.MakeDir(entry.path);
    if (!made) {
      ADD_FAILURE() << "cannot make " << entry.path;
      return false;
    }
    AddWithParents(entry.path, expected);
  }
  return true;
}

// What every finished run must show: it started, ended by itself and did not hang.
inline ::testing::AssertionResult Ended(const RunResult& run) {
  if (!run.started) return ::testing::AssertionFailure() << "the program did not start";
  if (run.timed_out) return ::testing::AssertionFailure() << "the program hung";
  if (!run.exited) return ::testing::AssertionFailure() << "ended by signal " << run.signal;
  return ::testing::AssertionSuccess();
}

// A run without a result file: the verdict on the console and in the status, nothing on standard
// output.
inline void ExpectOnConsole(const RunResult& run, const ExpectedVerdict& v) {
  ASSERT_TRUE(Ended(run));
  EXPECT_EQ(run.status, v.code);
  EXPECT_EQ(run.err, WithConsoleLineEnds(ConsoleLine(v)));
  EXPECT_EQ(run.out, "");
}

// A run with a result file: its three lines, one empty console line, status 0 but for failures.
inline void ExpectInResult(const RunResult& run, const ExpectedVerdict& v, const TempDir& dir,
                           std::string_view result_name) {
  ASSERT_TRUE(Ended(run));
  EXPECT_EQ(run.status, StatusWithResultFile(v.code));
  EXPECT_EQ(run.err, WithConsoleLineEnds("\n"));
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(dir.ReadFile(result_name), ResultFileBytes(v));
}

// The failure to write the result file: status 4 and the one empty console line, whatever the
// verdict was going to be.
inline void ExpectResultFailure(const RunResult& run) {
  ASSERT_TRUE(Ended(run));
  EXPECT_EQ(run.status, kFailure);
  EXPECT_EQ(run.err, WithConsoleLineEnds("\n"));
  EXPECT_EQ(run.out, "");
}

// One run in a fresh folder, and everything it must leave behind: the exit status, the exact
// console bytes, an empty standard output, and exactly the files it should have written with
// their exact bytes.
struct Scenario {
  std::string name = {};
  std::vector<Entry> entries = {};
  std::vector<std::string> args = {};
  int status = 0;
  std::string console = {};                     // UTF-8, exactly what reaches standard error
  std::optional<std::string> result_path = {};  // the one file the run must create
  std::string result = {};                      // its code page 866 bytes
  Program program = Program::kChecker;
  std::vector<EnvSetting> env = {};
  Handle stdin_handle = Handle::kNull;
  Handle stdout_handle = Handle::kPipe;
  Handle stderr_handle = Handle::kPipe;
  // Rests on POSIX facts: a folder that opens for reading, a name that is not UTF-8.
  bool posix_only = false;
};

inline void PrintTo(const Scenario& scenario, std::ostream* os) { *os << scenario.name; }

// Everything the scenario's run must have left in the folder and on its pipes.
inline void ExpectLeftBehind(const Scenario& s, const RunResult& run, const TempDir& dir,
                             const std::set<std::string>& expected_entries) {
  ASSERT_TRUE(Ended(run));
  EXPECT_EQ(run.status, s.status);
  if (s.stderr_handle == Handle::kPipe) {
    EXPECT_EQ(run.err, WithConsoleLineEnds(s.console));
  }
  if (s.stdout_handle == Handle::kPipe) {
    EXPECT_EQ(run.out, "");
  }
  EXPECT_EQ(dir.List(), expected_entries);
  if (s.result_path) {
    EXPECT_EQ(dir.ReadFile(*s.result_path), s.result);
  }
}

// Starts the program in the scenario's folder, made ready in `launch`, and gives its run.
using ScenarioRunner = std::function<RunResult(const TempDir& dir, Launch& launch)>;

// Makes the scenario's folder, runs the program there (with `runner` when one is given, else as
// the scenario says) and checks everything the run leaves.
inline void RunScenario(const Scenario& s, const ScenarioRunner& runner = nullptr,
                        std::string_view folder_tag = "e2e") {
  if (s.posix_only && TargetIsWindows()) GTEST_SKIP() << "a POSIX file-system case";
  TempDir dir(folder_tag);
  ASSERT_TRUE(dir.ok());
  std::set<std::string> expected_entries;
  ASSERT_TRUE(MakeEntries(dir, s.entries, expected_entries));
  if (s.result_path) AddWithParents(*s.result_path, expected_entries);

  Launch launch;
  launch.folder = dir.path();
  launch.env = s.env;
  launch.in = {s.stdin_handle};
  launch.out = {s.stdout_handle};
  launch.err = {s.stderr_handle};
  const RunResult run =
      runner ? runner(dir, launch) : RunProgram(Command(s.program, s.args), launch);
  ExpectLeftBehind(s, run, dir, expected_entries);
}

// Marks a row as resting on POSIX file-system facts.
template <typename Row>
Row PosixOnly(Row row) {
  row.posix_only = true;
  return row;
}

// A verdict as the checker settles it, to be seen once on the console (three arguments) and once
// in a result file (four).
struct Outcome {
  std::string name;
  std::vector<Entry> entries;
  std::vector<std::string> args;  // the three file names
  ExpectedVerdict verdict;
  Program program = Program::kChecker;
  std::vector<EnvSetting> env = {};
  bool posix_only = false;
};

inline void PrintTo(const Outcome& outcome, std::ostream* os) { *os << outcome.name; }

inline Scenario ConsoleForm(const Outcome& o) {
  Scenario s;
  s.name = o.name;
  s.entries = o.entries;
  s.args = o.args;
  s.status = o.verdict.code;
  s.console = ConsoleLine(o.verdict);
  s.program = o.program;
  s.env = o.env;
  s.posix_only = o.posix_only;
  return s;
}

// With a result file: its three lines, one empty console line, status 0 except for the failure.
inline Scenario ResultForm(const Outcome& o) {
  Scenario s = ConsoleForm(o);
  s.args.push_back("res.txt");
  s.status = StatusWithResultFile(o.verdict.code);
  s.console = "\n";
  s.result_path = "res.txt";
  s.result = ResultFileBytes(o.verdict);
  return s;
}

}  // namespace realcheck::support

#endif  // REALCHECK_TESTS_SUPPORT_PROCESSES_SCENARIO_H_
