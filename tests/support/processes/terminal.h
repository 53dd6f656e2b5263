// Runs a program of ours with a pseudo-terminal as its standard error, in raw mode so that line
// ends pass through untranslated, and collects every byte the terminal receives.
#ifndef REALCHECK_TESTS_SUPPORT_PROCESSES_TERMINAL_H_
#define REALCHECK_TESTS_SUPPORT_PROCESSES_TERMINAL_H_

#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/processes/launcher.h"

namespace realcheck::support {

// The run, with what the terminal received in RunResult::drained; nothing when this machine has
// no pseudo-terminal to give.
inline std::optional<RunResult> RunOnTerminal(const std::vector<std::string>& command,
                                              Launch launch) {
  int master = -1;
  int slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return std::nullopt;
  termios mode;
  if (tcgetattr(slave, &mode) == 0) {
    cfmakeraw(&mode);
    tcsetattr(slave, TCSANOW, &mode);
  }
  launch.err = Given(slave);
  launch.drain_fd = master;
  Child child;
  child.Start(command, launch);
  // The master side reports its end only once no slave descriptor is left open.
  close(slave);
  close(master);
  return child.Wait();
}

}  // namespace realcheck::support

#endif  // REALCHECK_TESTS_SUPPORT_PROCESSES_TERMINAL_H_
