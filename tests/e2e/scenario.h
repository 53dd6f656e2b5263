// One run of a program of ours in a fresh folder, and everything it must leave behind: the exit
// status, the exact console bytes, an empty standard output, and exactly the files it should have
// written with their exact bytes.
#ifndef REALCHECK_TESTS_E2E_SCENARIO_H_
#define REALCHECK_TESTS_E2E_SCENARIO_H_

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/cp866_table.h"
#include "tests/e2e/process.h"
#include "tests/e2e/temp_dir.h"

namespace realcheck::e2e {

enum class Program { kChecker, kProbe };

inline const std::string& CheckerPath() {
  static const std::string path = ProgramPath("REALCHECK_EXE", REALCHECK_EXE_PATH);
  return path;
}

inline const std::string& ProbePath() {
  static const std::string path = ProgramPath("REALCHECK_PROBE", REALCHECK_PROBE_PATH);
  return path;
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

inline std::vector<std::string> Command(Program program, const std::vector<std::string>& args) {
  std::vector<std::string> command = LauncherWords();
  command.push_back(program == Program::kChecker ? CheckerPath() : ProbePath());
  command.insert(command.end(), args.begin(), args.end());
  return command;
}

// A file with its bytes, or (without bytes) a folder, made before the run.
struct Entry {
  std::string path;
  std::optional<std::string> bytes = std::nullopt;
};

inline Entry File(std::string path, std::string bytes) { return Entry{std::move(path), bytes}; }
inline Entry Folder(std::string path) { return Entry{std::move(path), std::nullopt}; }

// The verdict names as the console shows them.
inline constexpr std::string_view kOk = "ok";
inline constexpr std::string_view kPartial = "PC Частично-верный ответ";
inline constexpr std::string_view kWrongAnswer = "WA Неверный ответ";
inline constexpr std::string_view kPresentation = "PE Неверный формат вывода";
inline constexpr std::string_view kFail = "Облом";

// The three CR LF lines of a result file; the name and comment are code page 866 bytes.
inline std::string ResultFile(int code, std::string_view name, std::string_view comment) {
  std::string bytes = ".Quorvex Result Number = ";
  bytes += std::to_string(code);
  bytes += "\r\n.Result name (optinal) = ";
  bytes += name;
  bytes += "\r\n.Check Comments = ";
  bytes += comment;
  bytes += "\r\n";
  return bytes;
}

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

inline void RunScenario(const Scenario& s) {
  if (s.posix_only && TargetIsWindows()) GTEST_SKIP() << "a POSIX file-system case";
  TempDir dir("e2e");
  ASSERT_TRUE(dir.ok());
  std::set<std::string> expected_entries;
  for (const Entry& entry : s.entries) {
    if (entry.bytes) {
      ASSERT_TRUE(dir.WriteFile(entry.path, *entry.bytes)) << entry.path;
    } else {
      ASSERT_TRUE(dir.MakeDir(entry.path)) << entry.path;
    }
    AddWithParents(entry.path, expected_entries);
  }
  if (s.result_path) AddWithParents(*s.result_path, expected_entries);

  RunOptions options;
  options.folder = dir.path();
  options.env = s.env;
  options.stdin_handle = s.stdin_handle;
  options.stdout_handle = s.stdout_handle;
  options.stderr_handle = s.stderr_handle;
  const RunResult run = Run(Command(s.program, s.args), options);

  ASSERT_TRUE(run.started);
  ASSERT_FALSE(run.timed_out);
  ASSERT_TRUE(run.exited) << "ended by signal " << run.signal;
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

// A verdict as the checker settles it, to be seen once on the console (three arguments) and once
// in a result file (four).
struct Outcome {
  std::string name;
  std::vector<Entry> entries;
  std::vector<std::string> args;  // the three file names
  int code;                       // as the result file gives it
  std::string_view verdict;
  std::string comment;  // code page 866
  Program program = Program::kChecker;
  std::vector<EnvSetting> env = {};
  bool posix_only = false;
};

inline void PrintTo(const Outcome& outcome, std::ostream* os) { *os << outcome.name; }

// The console line: the name, then the comment between blanks, cut to 255 characters before the
// control bytes are shown in caret notation.
inline Scenario ConsoleForm(const Outcome& o) {
  Scenario s;
  s.name = o.name;
  s.entries = o.entries;
  s.args = o.args;
  s.status = o.code;
  s.console = std::string(o.verdict) + Shown((" " + o.comment + " ").substr(0, 255)) + "\n";
  s.program = o.program;
  s.env = o.env;
  s.posix_only = o.posix_only;
  return s;
}

// With a result file: its three lines, one empty console line, status 0 except for the failure.
inline Scenario ResultForm(const Outcome& o) {
  Scenario s;
  s.name = o.name;
  s.entries = o.entries;
  s.args = o.args;
  s.args.push_back("res.txt");
  s.status = o.code == 4 ? 4 : 0;
  s.console = "\n";
  s.result_path = "res.txt";
  s.result = ResultFile(o.code, Cp(o.verdict), o.comment);
  s.program = o.program;
  s.env = o.env;
  s.posix_only = o.posix_only;
  return s;
}

}  // namespace realcheck::e2e

#endif  // REALCHECK_TESTS_E2E_SCENARIO_H_
