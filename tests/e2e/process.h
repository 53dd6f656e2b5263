// Runs a program of ours as a testing system would: its own folder, chosen standard handles, an
// edited environment, and everything it writes collected byte for byte.
#ifndef REALCHECK_TESTS_E2E_PROCESS_H_
#define REALCHECK_TESTS_E2E_PROCESS_H_

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

extern char** environ;

namespace realcheck::e2e {

// The program's path: the environment variable when set, otherwise the one the build gave.
inline std::string ProgramPath(const char* variable, const char* built) {
  const char* given = std::getenv(variable);
  std::string path = (given != nullptr && given[0] != '\0') ? given : built;
  // The child runs in its own folder, so a relative path must be made whole first.
  char resolved[PATH_MAX];
  if (path.find('/') != std::string::npos && realpath(path.c_str(), resolved) != nullptr) {
    path = resolved;
  }
  return path;
}

// Words put before the program, e.g. an emulator with its options.
inline std::vector<std::string> LauncherWords() {
  std::vector<std::string> words;
  const char* launcher = std::getenv("REALCHECK_LAUNCHER");
  if (launcher == nullptr) return words;
  std::string_view rest = launcher;
  while (!rest.empty()) {
    const size_t start = rest.find_first_not_of(' ');
    if (start == std::string_view::npos) break;
    rest.remove_prefix(start);
    const size_t end = rest.find(' ');
    words.emplace_back(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
  }
  return words;
}

enum class Handle {
  kPipe,        // collected by the test (standard output and error only)
  kNull,        // the null device
  kClosed,      // not open at all when the program starts
  kBrokenPipe,  // a pipe whose reading end is already closed
  kGiven,       // the descriptor in RunOptions::given_stderr (a terminal, say)
};

struct EnvSetting {
  std::string name;
  std::optional<std::string> value;  // nullopt: removed from the environment
};

struct RunOptions {
  std::string folder;  // the child's working folder
  std::vector<EnvSetting> env;
  Handle stdin_handle = Handle::kNull;
  Handle stdout_handle = Handle::kPipe;
  Handle stderr_handle = Handle::kPipe;
  int given_stderr = -1;  // for Handle::kGiven; closed in the parent once the child runs
  int drain_fd = -1;      // read to its end alongside the pipes (a terminal's master side)
};

struct RunResult {
  bool started = false;  // false when the program could not be run at all
  bool exited = false;
  int status = -1;
  int signal = 0;
  bool timed_out = false;
  std::string out;
  std::string err;
  std::string drained;
};

namespace internal {

// Keeps descriptors away from 0 to 2, which the parent itself may lack under a testing system.
inline int Lifted(int fd) {
  if (fd < 0 || fd > 2) return fd;
  const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
  close(fd);
  return moved;
}

inline bool MakePipe(int ends[2]) {
  if (pipe2(ends, O_CLOEXEC) != 0) return false;
  ends[0] = Lifted(ends[0]);
  ends[1] = Lifted(ends[1]);
  return ends[0] >= 0 && ends[1] >= 0;
}

// Runs in the child between fork and exec: async-signal-safe calls only.
[[noreturn]] inline void BecomeProgram(const RunOptions& options, int child_out, int child_err,
                                       int null_fd, char* const* argv, char* const* envp) {
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  signal(SIGPIPE, SIG_DFL);
  if (!options.folder.empty() && chdir(options.folder.c_str()) != 0) _exit(126);
  auto place = [&](Handle handle, int target, int source) {
    switch (handle) {
      case Handle::kClosed:
        close(target);
        break;
      case Handle::kNull:
        dup2(null_fd, target);
        break;
      default:
        dup2(source, target);
        break;
    }
  };
  place(options.stdin_handle, 0, null_fd);
  place(options.stdout_handle, 1, child_out);
  place(options.stderr_handle, 2, child_err);
  // Nothing else of the test's is inherited.
  for (int fd = 3; fd < 1024; ++fd) close(fd);
  execvpe(argv[0], argv, envp);
  _exit(127);
}

inline void ReadAvailable(int& fd, std::string& into) {
  char chunk[4096];
  const ssize_t count = read(fd, chunk, sizeof(chunk));
  if (count > 0) {
    into.append(chunk, static_cast<size_t>(count));
  } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
    // End of data; a terminal's master side reports the slave's last close as EIO.
    close(fd);
    fd = -1;
  }
}

}  // namespace internal

// Runs `command` (program and arguments) with the options and waits for it.
inline RunResult Run(const std::vector<std::string>& command, const RunOptions& options) {
  RunResult result;

  std::vector<std::string> env_strings;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string_view entry = *e;
    bool replaced = false;
    for (const EnvSetting& setting : options.env) {
      if (entry.substr(0, entry.find('=')) == setting.name) replaced = true;
    }
    if (!replaced) env_strings.emplace_back(entry);
  }
  for (const EnvSetting& setting : options.env) {
    if (setting.value) env_strings.push_back(setting.name + "=" + *setting.value);
  }
  std::vector<char*> envp;
  for (std::string& s : env_strings) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> words = command;
  std::vector<char*> argv;
  for (std::string& s : words) argv.push_back(s.data());
  argv.push_back(nullptr);

  int out_pipe[2] = {-1, -1};
  int err_pipe[2] = {-1, -1};
  const int null_fd = internal::Lifted(open("/dev/null", O_RDWR | O_CLOEXEC));
  bool ready = null_fd >= 0 && internal::MakePipe(out_pipe) && internal::MakePipe(err_pipe);
  // A broken pipe's reader is gone before the program starts.
  if (options.stdout_handle == Handle::kBrokenPipe && ready) {
    close(out_pipe[0]);
    out_pipe[0] = -1;
  }
  if (options.stderr_handle == Handle::kBrokenPipe && ready) {
    close(err_pipe[0]);
    err_pipe[0] = -1;
  }
  const int child_err =
      options.stderr_handle == Handle::kGiven ? options.given_stderr : err_pipe[1];
  pid_t pid = -1;
  if (ready) {
    pid = fork();
    if (pid == 0) {
      internal::BecomeProgram(options, out_pipe[1], child_err, null_fd, argv.data(), envp.data());
    }
  }
  close(out_pipe[1]);
  close(err_pipe[1]);
  close(null_fd);
  if (options.stderr_handle == Handle::kGiven && options.given_stderr >= 0) {
    close(options.given_stderr);
  }
  if (options.stdout_handle != Handle::kPipe && out_pipe[0] >= 0) {
    close(out_pipe[0]);
    out_pipe[0] = -1;
  }
  if (options.stderr_handle != Handle::kPipe && err_pipe[0] >= 0) {
    close(err_pipe[0]);
    err_pipe[0] = -1;
  }
  int drain = options.drain_fd;
  if (pid < 0) {
    close(out_pipe[0]);
    close(err_pipe[0]);
    if (drain >= 0) close(drain);
    return result;
  }
  result.started = true;

  // The pipes are read while the program runs and emptied once it has ended: a process it left
  // behind (an emulator's server, say) may hold their writing ends open for much longer. A
  // terminal's master side is read to its end, which the kernel reports only after every byte
  // the program wrote has arrived.
  // A guard against a program that hangs, not a measure of speed.
  constexpr int kPatienceMs = 60000;
  constexpr int kStepMs = 10;
  int waited_ms = 0;
  bool ended = false;
  int wait_status = 0;
  while (true) {
    if (!ended) {
      pid_t done;
      while ((done = waitpid(pid, &wait_status, WNOHANG)) < 0 && errno == EINTR) {
      }
      ended = done == pid;
    }
    if (ended) {
      for (int* fd : {&out_pipe[0], &err_pipe[0]}) {
        if (*fd < 0) continue;
        std::string& into = *fd == out_pipe[0] ? result.out : result.err;
        fcntl(*fd, F_SETFL, fcntl(*fd, F_GETFL) | O_NONBLOCK);
        char chunk[4096];
        ssize_t count;
        while ((count = read(*fd, chunk, sizeof(chunk))) > 0 || (count < 0 && errno == EINTR)) {
          if (count > 0) into.append(chunk, static_cast<size_t>(count));
        }
        close(*fd);
        *fd = -1;
      }
      if (drain < 0) break;
    }
    pollfd fds[3];
    int count = 0;
    for (int fd : {out_pipe[0], err_pipe[0], drain}) {
      if (fd >= 0) fds[count++] = pollfd{fd, POLLIN, 0};
    }
    const int ready_count = poll(fds, static_cast<nfds_t>(count), kStepMs);
    if (ready_count < 0 && errno != EINTR) break;
    if (ready_count <= 0) {
      waited_ms += kStepMs;
      if (waited_ms >= kPatienceMs) {
        result.timed_out = true;
        if (!ended) kill(pid, SIGKILL);
        break;
      }
      continue;
    }
    for (int i = 0; i < count; ++i) {
      if (fds[i].revents == 0) continue;
      if (fds[i].fd == out_pipe[0]) {
        internal::ReadAvailable(out_pipe[0], result.out);
      } else if (fds[i].fd == err_pipe[0]) {
        internal::ReadAvailable(err_pipe[0], result.err);
      } else {
        internal::ReadAvailable(drain, result.drained);
      }
    }
  }
  for (int fd : {out_pipe[0], err_pipe[0], drain}) {
    if (fd >= 0) close(fd);
  }
  if (!ended) {
    while (waitpid(pid, &wait_status, 0) < 0 && errno == EINTR) {
    }
  }
  if (WIFEXITED(wait_status)) {
    result.exited = true;
    result.status = WEXITSTATUS(wait_status);
  } else if (WIFSIGNALED(wait_status)) {
    result.signal = WTERMSIG(wait_status);
  }
  return result;
}

}  // namespace realcheck::e2e

#endif  // REALCHECK_TESTS_E2E_PROCESS_H_
