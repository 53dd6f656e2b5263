// The comment that finish_probe builds from a length: a cycle of digits and letters, so that the
// place where a text was cut can be read off its last characters.
#ifndef REALCHECK_TESTS_SUPPORT_PROCESSES_PROBE_PATTERN_H_
#define REALCHECK_TESTS_SUPPORT_PROCESSES_PROBE_PATTERN_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace realcheck::support {

inline constexpr std::string_view kProbeCycle =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

inline std::string ProbePattern(size_t length) {
  std::string text;
  for (size_t i = 0; i < length; ++i) text += kProbeCycle[i % kProbeCycle.size()];
  return text;
}

}  // namespace realcheck::support

#endif  // REALCHECK_TESTS_SUPPORT_PROCESSES_PROBE_PATTERN_H_
