// The fuzzing campaign's inputs replayed through the real executable: fuzz/afl/seeds and the
// campaign's corpus reduced by afl-cmin to the inputs that keep its coverage (fuzz/afl/corpus),
// or every file of REALCHECK_REPLAY_DIR when set (fuzz/afl/run.sh points it at the campaign's
// queues, crashes and hangs). Each input runs twice, with the result file and without, and both
// runs must keep the properties the fuzzing harness checks.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/cases/fuzz_case.h"
#include "tests/support/processes/launcher.h"
#include "tests/support/processes/scenario.h"
#include "tests/support/processes/temp_dir.h"
#include "tests/support/texts/texts.h"

namespace realcheck::support {
namespace {

using namespace std::string_literals;

// Looks only at the folder itself, not inside its subfolders. A folder that cannot be opened gives
// the same empty list as one without regular files, so the caller has to check for emptiness.
std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> files;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return files;
  while (const dirent* entry = readdir(dir)) {
    const std::string path = folder + "/" + entry->d_name;
    struct stat st;
    // stat follows symbolic links, so a link to a regular file counts. Subfolders, "." and ".."
    // fail the S_ISREG test, and an entry that stat cannot reach is left out silently.
    if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) files.push_back(path);
  }
  closedir(dir);
  // readdir promises no order; sorting makes the replay, and so its failure messages, come in the
  // same order each time.
  std::sort(files.begin(), files.end());
  return files;
}

// Reads the result file from disk at the moment of the call, so it must be called before that file
// is removed or another run can write it.
fuzz::RunOutcome OutcomeOf(const RunResult& run, const std::string& result_path) {
  fuzz::RunOutcome outcome;
  // A run cut off by the time limit does not count as exited, which lets a hang fail the check
  // like a crash.
  outcome.exited = run.started && run.exited && !run.timed_out;
  // Holds the signal number when the program did not exit by itself; outcome.exited tells which of
  // the two meanings applies.
  outcome.status = run.exited ? run.status : run.signal;
  outcome.console = run.err;
  outcome.standard_output = run.out;
  outcome.result_file = ReadWholeFile(result_path);
  return outcome;
}

// Both runs of one fuzz input (with the result file and without); empty when all holds.
std::string ReplayOne(const std::string& input) {
  // Both runs use the same case, folder and files, so only the naming of the result file differs
  // between them. The text returned is the problem found, and trouble with the setup is reported
  // the same way.
  const fuzz::FuzzCase c = fuzz::SplitFuzzInput(input);
  TempDir dir("replay");
  if (!dir.ok()) return "no temporary folder";
  const fuzz::CaseFiles files = fuzz::FilesOf(c, dir.path());
  if (!fuzz::MakeCaseFiles(c, files)) return "cannot make the files";
  const Launch launch = {.folder = dir.path()};
  const RunResult with = RunProgram(Checker(fuzz::ArgumentsOf(c, files, true)), launch);
  const fuzz::RunOutcome with_outcome = OutcomeOf(with, files.result);
  // The first run's result file has to go before the second run, or the second OutcomeOf would
  // find it and take it for a file written without being named.
  unlink(files.result.c_str());
  const RunResult without = RunProgram(Checker(fuzz::ArgumentsOf(c, files, false)), launch);
  return fuzz::CheckCase(c, files, with_outcome, OutcomeOf(without, files.result));
}

TEST(FuzzReplay, EveryInputKeepsTheProperties) {
  std::vector<std::string> inputs;
  const char* given = std::getenv("REALCHECK_REPLAY_DIR");
  // An empty variable is treated like an unset one and selects the seeds and the corpus.
  if (given != nullptr && given[0] != '\0') {
    inputs = FilesIn(given);
    // Without this check a wrong folder would give no inputs and the test would pass having
    // replayed nothing.
    ASSERT_FALSE(inputs.empty()) << "no files in " << given;
  } else {
    for (const char* folder : {"/fuzz/afl/seeds", "/fuzz/afl/corpus"}) {
      const std::vector<std::string> found = FilesIn(std::string(REALCHECK_SOURCE_DIR) + folder);
      inputs.insert(inputs.end(), found.begin(), found.end());
    }
    ASSERT_FALSE(inputs.empty()) << "the seed corpus is missing";
  }
  for (const std::string& path : inputs) {
    const std::optional<std::string> input = ReadWholeFile(path);
    ASSERT_TRUE(input) << path;
    // A broken property is recorded with ADD_FAILURE, so the remaining inputs still run; an input
    // that cannot be read ends the test at once.
    const std::string problem = ReplayOne(*input);
    if (!problem.empty()) ADD_FAILURE() << path << ": " << problem;
  }
  std::printf("replayed %zu inputs from %s\n", inputs.size(),
              given != nullptr && given[0] != '\0' ? given : "the seeds and the corpus");
}

// The replay's checks must be able to fail: each broken outcome is caught.
TEST(FuzzReplay, BrokenRunsAreCaught) {
  // The literal is in pieces because a hex escape takes in all hex digits that follow: "\x002"
  // would be one character. The s suffix keeps the leading zero byte, so the input has 6 bytes: 0,
  // '2', 0xff, '1', '.', '5'.
  const fuzz::FuzzCase c = fuzz::SplitFuzzInput(
      "\x00"
      "2\xff"
      "1.5"s);
  // No program is run here: the outcomes are filled in by hand, and both tell the same wrong
  // answer, one through the result file with status 0, the other through the console with status
  // 2.
  const fuzz::CaseFiles files = fuzz::FilesOf(c, "/x");
  fuzz::RunOutcome with;
  with.exited = true;
  with.status = 0;
  with.console = "\n";
  with.result_file = ResultFileBytes(Wrong("1.5000000000", "2.0000000000"));
  fuzz::RunOutcome without;
  without.exited = true;
  without.status = 2;
  without.console = ConsoleLine(Wrong("1.5000000000", "2.0000000000"));
  // The unbroken pair must pass first; otherwise the breaks below could be caught for a fault of
  // the pair itself and prove nothing.
  ASSERT_EQ(fuzz::CheckCase(c, files, with, without), "");

  struct Break {
    const char* what;
    void (*apply)(fuzz::RunOutcome& with, fuzz::RunOutcome& without);
  };
  // The edits rely on the layout that ResultFileBytes and ConsoleLine give: byte 25 of the result
  // file is overwritten by two rows, and others search for "\r\n.Check" or count back 2 bytes from
  // the console's end. A change of layout needs these positions changed too.
  const Break breaks[] = {
      {"status 5", [](auto& w, auto&) { w.status = 5; }},
      {"killed", [](auto&, auto& wo) { wo.exited = false; }},
      {"two lines",
       [](auto& w, auto&) { w.result_file->resize(w.result_file->find("\r\n.Check")); }},
      {"LF line end",
       [](auto& w, auto&) { w.result_file->replace(w.result_file->find('\r'), 1, ""); }},
      {"code 5", [](auto& w, auto&) { (*w.result_file)[25] = '5'; }},
      {"name of another code", [](auto& w, auto&) { (*w.result_file)[25] = '3'; }},
      {"no result file", [](auto& w, auto&) { w.result_file.reset(); }},
      {"result file without its name", [](auto&, auto& wo) { wo.result_file = "x"; }},
      {"status disagrees", [](auto&, auto& wo) { wo.status = 3; }},
      {"console with result", [](auto& w, auto&) { w.console = "WA\n"; }},
      {"comment differs", [](auto&, auto& wo) { wo.console.insert(wo.console.size() - 2, "0"); }},
      {"raw control byte", [](auto&, auto& wo) { wo.console.insert(5, "\x1b"); }},
      {"standard output", [](auto&, auto& wo) { wo.standard_output = "x"; }},
      {"status 4 with result", [](auto& w, auto&) { w.status = 4; }},
  };
  for (const Break& b : breaks) {
    // Fresh copies for each row keep one break from hiding in the effects of the one before.
    fuzz::RunOutcome w = with, wo = without;
    b.apply(w, wo);
    EXPECT_NE(fuzz::CheckCase(c, files, w, wo), "") << b.what;
  }
}

}  // namespace
}  // namespace realcheck::support
