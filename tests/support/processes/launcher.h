// Starts a program of ours as a testing system does, and collects what it leaves: its own folder,
// an edited environment, each standard stream chosen (a pipe, the null device, closed, a pipe with
// no reader, a descriptor or file given by the test, standard input fed by the test in pieces),
// resource limits, another user, and a handle on the running child (to signal it, read its state,
// or change its files mid-read). Standard output and error are collected byte for byte.
#ifndef REALCHECK_TESTS_SUPPORT_PROCESSES_LAUNCHER_H_
#define REALCHECK_TESTS_SUPPORT_PROCESSES_LAUNCHER_H_

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

extern char** environ;

namespace realcheck::support {

// ---- Which program runs, and how.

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

// Words put before every program, e.g. an emulator with its options (REALCHECK_LAUNCHER).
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

// The launcher's words, the program and its arguments.
inline std::vector<std::string> CommandOf(const std::string& program,
                                          const std::vector<std::string>& args) {
  std::vector<std::string> command = LauncherWords();
  command.push_back(program);
  command.insert(command.end(), args.begin(), args.end());
  return command;
}

// ---- The launch.

enum class Handle {
  kPipe,        // standard input: a pipe the test writes (Child::Feed); others: collected
  kNull,        // the null device
  kClosed,      // not open at all when the program starts
  kBrokenPipe,  // a pipe whose other end is already closed
  kGiven,       // a descriptor of the test's (Stream::fd); the test keeps its own
  kFile,        // a file (Stream::path): read as input, created or truncated as output
};

struct Stream {
  Handle handle = Handle::kNull;
  int fd = -1;
  std::string path = {};
};

inline Stream Pipe() { return {Handle::kPipe}; }
inline Stream Null() { return {Handle::kNull}; }
inline Stream Closed() { return {Handle::kClosed}; }
inline Stream BrokenPipe() { return {Handle::kBrokenPipe}; }
inline Stream Given(int fd) { return {Handle::kGiven, fd}; }
inline Stream FromFile(std::string path) { return {Handle::kFile, -1, std::move(path)}; }

struct EnvSetting {
  std::string name;
  std::optional<std::string> value;  // nullopt: removed from the environment
};

struct Launch {
  std::string folder = {};  // the child's working folder; a relative file path is taken in it
  std::vector<EnvSetting> env = {};
  Stream in = Null();
  Stream out = Pipe();
  Stream err = Pipe();
  std::optional<rlim_t> address_space = std::nullopt;  // RLIMIT_AS, bytes
  std::optional<rlim_t> file_size = std::nullopt;      // RLIMIT_FSIZE, bytes
  std::optional<rlim_t> open_files = std::nullopt;     // RLIMIT_NOFILE
  std::optional<uid_t> uid = std::nullopt;             // run as this user (and `gid`), from root
  gid_t gid = 0;
  bool no_arguments = false;   // argv holds not even the program's name
  bool process_group = false;  // a group of its own under the test's, so stop signals take hold
  int drain_fd = -1;           // read to its end alongside the pipes (a terminal's master side)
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

inline void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

inline void ReadAvailable(int& fd, std::string& into) {
  char chunk[4096];
  const ssize_t count = read(fd, chunk, sizeof(chunk));
  if (count > 0) {
    into.append(chunk, static_cast<size_t>(count));
  } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
    // End of data; a terminal's master side reports the slave's last close as EIO.
    CloseFd(fd);
  }
}

// The environment with the settings applied.
inline std::vector<std::string> EditedEnvironment(const std::vector<EnvSetting>& settings) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view entry = *e;
    bool replaced = false;
    for (const EnvSetting& setting : settings) {
      if (entry.substr(0, entry.find('=')) == setting.name) replaced = true;
    }
    if (!replaced) env.emplace_back(entry);
  }
  for (const EnvSetting& setting : settings) {
    if (setting.value) env.push_back(setting.name + "=" + *setting.value);
  }
  return env;
}

inline std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace internal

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
    for (int* fd : {&out_, &err_, &input_, &drain_}) internal::CloseFd(*fd);
  }

  // Starts `command` (program and arguments, the launcher's words included); started() tells
  // whether it ran.
  void Start(const std::vector<std::string>& command, const Launch& launch) {
    std::vector<std::string> words = command;
    std::vector<char*> argv = internal::Pointers(words);
    char* const no_argv[] = {nullptr};
    std::vector<std::string> env_strings = internal::EditedEnvironment(launch.env);
    std::vector<char*> envp = internal::Pointers(env_strings);

    // The child's ends, all above 2 and closed on exec; -1 where the stream is closed.
    int child_fds[3] = {-1, -1, -1};
    int pipes[3][2] = {{-1, -1}, {-1, -1}, {-1, -1}};
    const Stream* streams[3] = {&launch.in, &launch.out, &launch.err};
    bool ready = true;
    for (int i = 0; i < 3 && ready; ++i) {
      const Stream& s = *streams[i];
      switch (s.handle) {
        case Handle::kPipe:
        case Handle::kBrokenPipe:
          ready = internal::MakePipe(pipes[i]);
          if (ready) child_fds[i] = i == 0 ? pipes[i][0] : pipes[i][1];
          break;
        case Handle::kNull:
          child_fds[i] = internal::Lifted(open("/dev/null", O_RDWR | O_CLOEXEC));
          ready = child_fds[i] >= 0;
          break;
        case Handle::kClosed:
          break;
        case Handle::kGiven:
          child_fds[i] = fcntl(s.fd, F_DUPFD_CLOEXEC, 3);
          ready = child_fds[i] >= 0;
          break;
        case Handle::kFile: {
          const std::string path = s.path.empty() || s.path[0] == '/' || launch.folder.empty()
                                       ? s.path
                                       : launch.folder + "/" + s.path;
          const int flags = i == 0 ? O_RDONLY : O_WRONLY | O_CREAT | O_TRUNC;
          child_fds[i] = internal::Lifted(open(path.c_str(), flags | O_CLOEXEC, 0644));
          ready = child_fds[i] >= 0;
          break;
        }
      }
    }
    // A broken pipe's other end is gone before the program starts.
    for (int i = 0; i < 3; ++i) {
      if (streams[i]->handle == Handle::kBrokenPipe) internal::CloseFd(pipes[i][i == 0 ? 1 : 0]);
    }

    if (ready) {
      pid_ = fork();
      if (pid_ == 0) BecomeProgram(launch, child_fds, argv.data(), no_argv, envp.data());
    }
    for (int i = 0; i < 3; ++i) {
      const bool pipe_end =
          streams[i]->handle == Handle::kPipe || streams[i]->handle == Handle::kBrokenPipe;
      if (!pipe_end || child_fds[i] != pipes[i][i == 0 ? 0 : 1]) internal::CloseFd(child_fds[i]);
    }
    internal::CloseFd(pipes[0][0]);
    internal::CloseFd(pipes[1][1]);
    internal::CloseFd(pipes[2][1]);
    input_ = pipes[0][1];
    out_ = pipes[1][0];
    err_ = pipes[2][0];
    drain_ = launch.drain_fd >= 0 ? fcntl(launch.drain_fd, F_DUPFD_CLOEXEC, 3) : -1;
    if (pid_ < 0) {
      for (int* fd : {&out_, &err_, &input_, &drain_}) internal::CloseFd(*fd);
    }
  }

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }

  // The writing end of standard input, for Handle::kPipe; -1 once closed.
  int input() const { return input_; }
  void CloseInput() { internal::CloseFd(input_); }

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
    const std::string text(line, n);
    const size_t close_paren = text.rfind(')');
    if (close_paren == std::string::npos || close_paren + 2 >= text.size()) return 0;
    return text[close_paren + 2];
  }

  // Closes standard input, collects the output to its end and waits for the child.
  //
  // The pipes are read while the program runs and emptied once it has ended: a process it left
  // behind (an emulator's server, say) may hold their writing ends open for much longer. A
  // terminal's master side is read to its end, which the kernel reports only after every byte
  // the program wrote has arrived. After a minute without data the child is killed: a guard
  // against a hang, not a measure of speed.
  RunResult Wait() {
    RunResult result;
    CloseInput();
    if (pid_ <= 0) return result;
    result.started = true;
    constexpr int kPatienceMs = 60000;
    constexpr int kStepMs = 10;
    int waited_ms = 0;
    bool ended = false;
    int wait_status = 0;
    while (true) {
      if (!ended) {
        pid_t done;
        while ((done = waitpid(pid_, &wait_status, WNOHANG)) < 0 && errno == EINTR) {
        }
        ended = done == pid_;
      }
      if (ended) {
        for (int* fd : {&out_, &err_}) {
          if (*fd < 0) continue;
          std::string& into = fd == &out_ ? result.out : result.err;
          fcntl(*fd, F_SETFL, fcntl(*fd, F_GETFL) | O_NONBLOCK);
          char chunk[4096];
          ssize_t count;
          while ((count = read(*fd, chunk, sizeof(chunk))) > 0 || (count < 0 && errno == EINTR)) {
            if (count > 0) into.append(chunk, static_cast<size_t>(count));
          }
          internal::CloseFd(*fd);
        }
        if (drain_ < 0) break;
      }
      pollfd fds[3];
      int count = 0;
      for (int fd : {out_, err_, drain_}) {
        if (fd >= 0) fds[count++] = pollfd{fd, POLLIN, 0};
      }
      const int ready_count =
          count == 0 ? poll(nullptr, 0, kStepMs) : poll(fds, static_cast<nfds_t>(count), kStepMs);
      if (ready_count < 0 && errno != EINTR) break;
      if (ready_count <= 0) {
        waited_ms += kStepMs;
        if (waited_ms >= kPatienceMs) {
          result.timed_out = true;
          if (!ended) kill(pid_, SIGKILL);
          break;
        }
        continue;
      }
      waited_ms = 0;
      for (int i = 0; i < count; ++i) {
        if (fds[i].revents == 0) continue;
        if (fds[i].fd == out_) {
          internal::ReadAvailable(out_, result.out);
        } else if (fds[i].fd == err_) {
          internal::ReadAvailable(err_, result.err);
        } else {
          internal::ReadAvailable(drain_, result.drained);
        }
      }
    }
    for (int* fd : {&out_, &err_, &drain_}) internal::CloseFd(*fd);
    if (!ended) {
      while (waitpid(pid_, &wait_status, 0) < 0 && errno == EINTR) {
      }
    }
    pid_ = -1;
    if (WIFEXITED(wait_status)) {
      result.exited = true;
      result.status = WEXITSTATUS(wait_status);
    } else if (WIFSIGNALED(wait_status)) {
      result.signal = WTERMSIG(wait_status);
    }
    return result;
  }

 private:
  // Runs in the child between fork and exec: async-signal-safe calls only.
  [[noreturn]] static void BecomeProgram(const Launch& launch, const int child_fds[3],
                                         char* const* argv, char* const* no_argv,
                                         char* const* envp) {
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    signal(SIGPIPE, SIG_DFL);
    if (launch.process_group) setpgid(0, 0);
    if (!launch.folder.empty() && chdir(launch.folder.c_str()) != 0) _exit(126);
    auto limit = [](int resource, const std::optional<rlim_t>& value) {
      if (!value) return;
      const rlimit r = {*value, *value};
      if (setrlimit(resource, &r) != 0) _exit(125);
    };
    limit(RLIMIT_AS, launch.address_space);
    limit(RLIMIT_FSIZE, launch.file_size);
    if (launch.uid) {
      if (setgroups(0, nullptr) != 0 || setgid(launch.gid) != 0 || setuid(*launch.uid) != 0)
        _exit(125);
    }
    for (int target = 0; target < 3; ++target) {
      if (child_fds[target] < 0) {
        close(target);
      } else {
        dup2(child_fds[target], target);
      }
    }
    // Nothing else of the test's is inherited.
    for (int fd = 3; fd < 1024; ++fd) close(fd);
    // Last: the limit on open files would stop the set-up itself.
    limit(RLIMIT_NOFILE, launch.open_files);
    execvpe(argv[0], launch.no_arguments ? no_argv : argv, envp);
    _exit(127);
  }

  pid_t pid_ = -1;
  int out_ = -1;
  int err_ = -1;
  int input_ = -1;
  int drain_ = -1;
};

// Runs `command` and waits for it.
inline RunResult RunProgram(const std::vector<std::string>& command, const Launch& launch) {
  Child child;
  child.Start(command, launch);
  return child.Wait();
}

// ---- Feeding a pipe or FIFO the child reads.

using Clock = std::chrono::steady_clock;
inline constexpr auto kPatience = std::chrono::seconds(60);  // against a hang only

inline bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Waits until the reader has taken everything from the pipe; false when the reader went away.
inline bool WaitDrained(int fd) {
  const auto deadline = Clock::now() + kPatience;
  while (Clock::now() < deadline) {
    int pending = 0;
    if (ioctl(fd, FIONREAD, &pending) != 0) return false;
    if (pending == 0) return true;
    pollfd p = {fd, 0, 0};
    if (poll(&p, 1, 0) > 0 && (p.revents & POLLERR)) return false;
    usleep(20);
  }
  return false;
}

// Writes `bytes` in pieces of `piece` bytes, each taken by the reader before the next goes, so
// that the reader meets exactly those short reads. False when the reader went away first.
inline bool FeedInPieces(int fd, std::string_view bytes, size_t piece) {
  while (!bytes.empty()) {
    const size_t n = std::min(piece, bytes.size());
    if (!WriteAll(fd, bytes.substr(0, n)) || !WaitDrained(fd)) return false;
    bytes.remove_prefix(n);
  }
  return true;
}

// Writes `prefix`, then `block` over and over until the reader goes away: the reader must stop
// on its own. False when a minute passed first.
inline bool FeedEndlessly(int fd, std::string_view prefix, std::string_view block) {
  if (!WriteAll(fd, prefix)) return true;
  const auto deadline = Clock::now() + kPatience;
  while (Clock::now() < deadline) {
    if (!WriteAll(fd, block)) return errno == EPIPE;
  }
  return false;
}

// The writing end of a FIFO the child reads. It is opened before the child starts, since the
// child opens the FIFO without waiting and would read a FIFO without a writer as empty; a reading
// end of the test's own lets it open first, and is let go once the child holds the FIFO, so that
// writes fail as soon as the child stops reading.
class FifoWriter {
 public:
  explicit FifoWriter(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return;
    device_ = st.st_dev;
    inode_ = st.st_ino;
    own_reader_ = internal::Lifted(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (own_reader_ >= 0) fd_ = internal::Lifted(open(path.c_str(), O_WRONLY | O_CLOEXEC));
  }
  FifoWriter(const FifoWriter&) = delete;
  FifoWriter& operator=(const FifoWriter&) = delete;
  ~FifoWriter() { Close(); }

  // Waits until the child has the FIFO open, then lets go of the test's reading end; false when
  // the child ended (or a minute passed) first.
  bool AwaitReader(const Child& child) {
    if (fd_ < 0) return false;
    const auto deadline = Clock::now() + kPatience;
    while (Clock::now() < deadline) {
      if (HeldBy(child.pid())) {
        internal::CloseFd(own_reader_);
        return true;
      }
      const char state = child.State();
      if (state == 'Z' || state == 0) return false;
      usleep(200);
    }
    return false;
  }

  int fd() const { return fd_; }
  void Close() {
    internal::CloseFd(fd_);
    internal::CloseFd(own_reader_);
  }

 private:
  static std::string LinkTarget(const std::string& path) {
    char target[PATH_MAX];
    const ssize_t size = readlink(path.c_str(), target, sizeof(target));
    return size > 0 ? std::string(target, static_cast<size_t>(size)) : std::string();
  }

  // Only once the child runs a program of its own: until its exec it holds the test's copies.
  bool HeldBy(pid_t pid) const {
    const std::string proc = "/proc/" + std::to_string(pid);
    const std::string program = LinkTarget(proc + "/exe");
    if (program.empty() || program == LinkTarget("/proc/self/exe")) return false;
    const std::string folder = proc + "/fd";
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return false;
    bool held = false;
    while (const dirent* entry = readdir(dir)) {
      struct stat st;
      if (entry->d_name[0] != '.' && stat((folder + "/" + entry->d_name).c_str(), &st) == 0 &&
          st.st_dev == device_ && st.st_ino == inode_) {
        held = true;
        break;
      }
    }
    closedir(dir);
    return held;
  }

  dev_t device_ = 0;
  ino_t inode_ = 0;
  int own_reader_ = -1;
  int fd_ = -1;
};

// The test writes into pipes whose reader may be gone; that must fail the write, not the test.
inline void IgnoreBrokenPipes() { signal(SIGPIPE, SIG_IGN); }

}  // namespace realcheck::support

#endif  // REALCHECK_TESTS_SUPPORT_PROCESSES_LAUNCHER_H_
