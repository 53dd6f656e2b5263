// Starting the checker the way a testing system under strain does: with resource limits, as
// another user, with a standard input the test feeds, or with no arguments at all, and with the
// child's pid at hand while it runs (to stop it, signal it, or change its files mid-read). The
// results are e2e::RunResult, as the end-to-end helpers give them.
#ifndef REALCHECK_TESTS_FAULT_SPAWN_H_
#define REALCHECK_TESTS_FAULT_SPAWN_H_

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/process.h"

namespace realcheck::fault {

struct ChildSetup {
  std::string folder = {};                             // the child's working folder
  std::optional<rlim_t> address_space = std::nullopt;  // RLIMIT_AS, bytes
  std::optional<rlim_t> file_size = std::nullopt;      // RLIMIT_FSIZE, bytes
  std::optional<rlim_t> open_files = std::nullopt;     // RLIMIT_NOFILE
  std::optional<uid_t> uid = std::nullopt;             // run as this user (and `gid`), from root
  gid_t gid = 0;
  int stdin_fd = -1;          // given as standard input; -1: the null device
  int stderr_fd = -1;         // given as standard error; -1: a pipe the test reads
  bool no_arguments = false;  // argv holds not even the program's name
};

class Child {
 public:
  Child() = default;
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      Wait();
    }
  }

  // Starts `command` (program and arguments); started() tells whether it ran.
  void Start(const std::vector<std::string>& command, const ChildSetup& setup) {
    std::vector<std::string> words = command;
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    char* const no_argv[] = {nullptr};
    int out[2], err[2];
    if (!e2e::internal::MakePipe(out) || !e2e::internal::MakePipe(err)) return;
    const int null_fd = e2e::internal::Lifted(open("/dev/null", O_RDWR | O_CLOEXEC));
    const int stdin_fd = setup.stdin_fd >= 0 ? fcntl(setup.stdin_fd, F_DUPFD_CLOEXEC, 3) : null_fd;
    const int stderr_fd = setup.stderr_fd >= 0 ? fcntl(setup.stderr_fd, F_DUPFD_CLOEXEC, 3) : -1;
    pid_ = fork();
    if (pid_ == 0) {
      // Between fork and exec: async-signal-safe calls only. A process group of its own, under
      // the test's: never orphaned, so stop signals of every kind take hold.
      sigset_t none;
      sigemptyset(&none);
      sigprocmask(SIG_SETMASK, &none, nullptr);
      signal(SIGPIPE, SIG_DFL);
      setpgid(0, 0);
      if (!setup.folder.empty() && chdir(setup.folder.c_str()) != 0) _exit(126);
      auto limit = [](int resource, const std::optional<rlim_t>& value) {
        if (!value) return;
        const rlimit r = {*value, *value};
        if (setrlimit(resource, &r) != 0) _exit(125);
      };
      limit(RLIMIT_AS, setup.address_space);
      limit(RLIMIT_FSIZE, setup.file_size);
      if (setup.uid) {
        if (setgroups(0, nullptr) != 0 || setgid(setup.gid) != 0 || setuid(*setup.uid) != 0)
          _exit(125);
      }
      dup2(stdin_fd, 0);
      dup2(out[1], 1);
      dup2(setup.stderr_fd >= 0 ? stderr_fd : err[1], 2);
      for (int fd = 3; fd < 1024; ++fd) close(fd);
      // Last: the limit on open files would stop the set-up itself.
      limit(RLIMIT_NOFILE, setup.open_files);
      execvpe(argv[0], setup.no_arguments ? no_argv : argv.data(), environ);
      _exit(127);
    }
    close(out[1]);
    close(err[1]);
    close(null_fd);
    if (stdin_fd != null_fd) close(stdin_fd);
    if (stderr_fd >= 0) close(stderr_fd);
    out_ = out[0];
    err_ = err[0];
    if (pid_ < 0) {
      close(out_);
      close(err_);
      out_ = err_ = -1;
    }
  }

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }

  // The child's state letter in /proc (R running, S sleeping, T stopped, Z ended), or 0.
  char State() const {
    char path[64];
    std::snprintf(path, sizeof(path), "/proc/%d/stat", static_cast<int>(pid_));
    FILE* file = std::fopen(path, "r");
    if (file == nullptr) return 0;
    char line[512] = {};
    const size_t n = std::fread(line, 1, sizeof(line) - 1, file);
    std::fclose(file);
    // "pid (name) S ...": the state follows the last ')'.
    std::string text(line, n);
    const size_t close_paren = text.rfind(')');
    if (close_paren == std::string::npos || close_paren + 2 >= text.size()) return 0;
    return text[close_paren + 2];
  }

  // Collects the output to its end and waits for the child; kills it after a minute of silence,
  // a guard against a hang, not a measure of speed.
  e2e::RunResult Wait() {
    e2e::RunResult result;
    if (pid_ <= 0) return result;
    result.started = true;
    while (out_ >= 0 || err_ >= 0) {
      pollfd fds[2];
      nfds_t count = 0;
      for (int fd : {out_, err_}) {
        if (fd >= 0) fds[count++] = pollfd{fd, POLLIN, 0};
      }
      const int ready = poll(fds, count, 60000);
      if (ready == 0) {
        result.timed_out = true;
        kill(pid_, SIGKILL);
        break;
      }
      if (ready < 0) {
        if (errno == EINTR) continue;
        break;
      }
      for (nfds_t i = 0; i < count; ++i) {
        if (fds[i].revents == 0) continue;
        if (fds[i].fd == out_)
          e2e::internal::ReadAvailable(out_, result.out);
        else
          e2e::internal::ReadAvailable(err_, result.err);
      }
    }
    for (int* fd : {&out_, &err_}) {
      if (*fd >= 0) close(*fd);
      *fd = -1;
    }
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    if (WIFEXITED(status)) {
      result.exited = true;
      result.status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
      result.signal = WTERMSIG(status);
    }
    return result;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  int err_ = -1;
};

inline e2e::RunResult RunChild(const std::vector<std::string>& command, const ChildSetup& setup) {
  Child child;
  child.Start(command, setup);
  return child.Wait();
}

}  // namespace realcheck::fault

#endif  // REALCHECK_TESTS_FAULT_SPAWN_H_
