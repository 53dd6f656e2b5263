// The fuzzing harness for the whole checker: the checker's own main and library, linked with this
// file, which turns one fuzz input into the three files and a command line
// (tests/support/cases/fuzz_case.h) and runs the checker in this very process. The checker ends
// every run with _exit; this file's _exit checks what the run left behind (exit status, console
// bytes, result file, the tone) before the process really ends, and aborts on any broken property,
// so the fuzzer records it as a crash. afl's forkserver starts one fresh copy of the process per
// input, so the checker's global state is new every time, and no process is forked here: a fork
// costs more than a whole run.
//
// Usage: realcheck_afl <fuzz input> <work folder>
// The work folder must be private to one fuzzer instance; its files are rewritten on every run.
#include <fcntl.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/cases/fuzz_case.h"

// checker/main.cc, compiled with main renamed.
int RealcheckMain(int argc, char** argv);

// Where the sanitizers write their reports: the checker's standard error is a pipe here.
extern "C" __attribute__((weak)) void __sanitizer_set_report_fd(void* fd);
// Present in the source-coverage build, whose profile is otherwise written by exit handlers that
// _exit skips.
extern "C" __attribute__((weak)) int __llvm_profile_write_file(void);

namespace {

using realcheck::support::fuzz::CaseFiles;
using realcheck::support::fuzz::FuzzCase;
using realcheck::support::fuzz::RunOutcome;

// The run under way, for the checks in _exit.
struct Run {
  bool active = false;
  FuzzCase fuzz_case;
  CaseFiles files;
  bool with_result = true;
  int console_read = -1;
  int output_read = -1;
  int report = STDERR_FILENO;  // the harness's own standard error, kept aside
  int tone_count = 0;
  int tone_ms = 0;
};
Run run;

[[noreturn]] void Die(const char* what) {
  dprintf(run.report, "realcheck_afl: %s (errno %d)\n", what, errno);
  std::abort();
}

std::string ReadAll(int fd) {
  std::string bytes;
  char chunk[4096];
  for (;;) {
    const ssize_t n = read(fd, chunk, sizeof(chunk));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Die("read");
    if (n == 0) return bytes;
    bytes.append(chunk, static_cast<size_t>(n));
  }
}

bool ReadFile(const std::string& path, std::string& bytes) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bytes = ReadAll(fd);
  close(fd);
  return true;
}

// A pipe in place of `target`; gives the read end. The checker writes one line at most, far less
// than a pipe holds, so nothing blocks before the harness reads it in _exit.
int Capture(int target) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) Die("pipe");
  if (dup2(ends[1], target) < 0) Die("dup2");
  close(ends[1]);
  return ends[0];
}

void CheckAndReport(int status) {
  // The write ends go first, so that reading the pipes finds their end.
  close(STDERR_FILENO);
  close(STDOUT_FILENO);
  RunOutcome outcome;
  outcome.exited = true;
  outcome.status = status;
  outcome.console = ReadAll(run.console_read);
  outcome.standard_output = ReadAll(run.output_read);
  outcome.tone_count = run.tone_count;
  outcome.tone_ms = run.tone_ms;
  std::string result;
  if (ReadFile(run.files.result, result)) outcome.result_file = result;
  const std::string problem =
      run.with_result
          ? realcheck::support::fuzz::CheckWithResult(run.fuzz_case, run.files, outcome)
          : realcheck::support::fuzz::CheckWithoutResult(run.fuzz_case, run.files, outcome);
  if (!problem.empty()) {
    dprintf(run.report, "realcheck_afl: %s\n", problem.c_str());
    std::abort();
  }
}

}  // namespace

// Replaces the C library's _exit for the whole harness, the checker's code included.
extern "C" void _exit(int status) {
  if (run.active) {
    run.active = false;
    CheckAndReport(status);
  }
  if (__llvm_profile_write_file != nullptr) __llvm_profile_write_file();
  for (;;) syscall(SYS_exit_group, status);
}

// Replaces the C library's nanosleep: the tone's 30 ms wait would make every failure verdict cost
// 30 ms. The wait is noted instead, and checked to come exactly with the failure verdict.
extern "C" int nanosleep(const struct timespec* request, struct timespec* /*remaining*/) {
  ++run.tone_count;
  run.tone_ms = static_cast<int>(request->tv_sec * 1000 + request->tv_nsec / 1000000);
  return 0;
}

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: realcheck_afl <fuzz input> <work folder>\n");
    return 2;
  }
  std::string input;
  if (!ReadFile(argv[1], input)) Die("open the fuzz input");
  run.fuzz_case = realcheck::support::fuzz::SplitFuzzInput(input);
  const FuzzCase& c = run.fuzz_case;
  run.files = realcheck::support::fuzz::FilesOf(c, argv[2]);
  run.with_result = !(c.mode & realcheck::support::fuzz::kConsoleRun);

  if (!realcheck::support::fuzz::MakeCaseFiles(c, run.files)) Die("make the case's files");

  std::vector<std::string> arguments =
      realcheck::support::fuzz::ArgumentsOf(c, run.files, run.with_result);
  std::vector<char*> words;
  static char program[] = "realcheck";
  words.push_back(program);
  for (std::string& a : arguments) words.push_back(a.data());
  words.push_back(nullptr);

  run.report = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  if (run.report < 0) Die("dup");
  if (__sanitizer_set_report_fd != nullptr)
    __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<intptr_t>(run.report)));
  run.console_read = Capture(STDERR_FILENO);
  run.output_read = Capture(STDOUT_FILENO);
  run.active = true;
  RealcheckMain(static_cast<int>(words.size() - 1), words.data());
  run.active = false;
  Die("the checker's main returned");
}
