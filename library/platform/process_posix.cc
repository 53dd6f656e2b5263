#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

#include "library/platform/console.h"
#include "library/platform/process.h"

#if REALCHECK_COVERAGE
// Writes the coverage profile, which exit handlers would write but _exit skips (coverage build).
extern "C" int __llvm_profile_write_file(void);
#endif

namespace realcheck::platform {

void PrepareProcess() {
  // Filled in order, so each open takes the lowest free number: the closed one.
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) open("/dev/null", O_RDWR | O_NOCTTY);
  }
  // A console nobody reads, or a file-size limit set by the testing system, must fail a write,
  // not end the process before its verdict is out.
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, nullptr);
  sigaction(SIGXFSZ, &ignore, nullptr);
}

void EndProcess(int status) {
  FlushConsole(/*at_exit=*/true);
#if REALCHECK_COVERAGE
  __llvm_profile_write_file();
#endif
  _exit(status);
}

}  // namespace realcheck::platform
