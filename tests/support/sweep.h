// The settings every generated sweep shares: the seed (REALCHECK_SEED), the one knob for longer
// sweeps (REALCHECK_SWEEP_SCALE, a factor on every sweep's case count; above 1 it also runs the
// tests that are too slow for every build), and how many mismatches a sweep prints in full.
#ifndef REALCHECK_TESTS_SUPPORT_SWEEP_H_
#define REALCHECK_TESTS_SUPPORT_SWEEP_H_

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace realcheck::support {

// The first mismatches are printed in full, the rest only counted: the first few tell the story.
inline constexpr uint64_t kMismatchesShown = 20;

// REALCHECK_SEED, or the sweep's own default.
inline uint64_t SeedFromEnvironment(uint64_t fallback) {
  const char* text = std::getenv("REALCHECK_SEED");
  if (text == nullptr || *text == '\0') return fallback;
  return std::strtoull(text, nullptr, 0);
}

inline std::string SeedText(uint64_t seed) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(seed));
  return text;
}

// How many times its default number of cases each sweep runs.
inline uint64_t SweepScale() {
  const char* text = std::getenv("REALCHECK_SWEEP_SCALE");
  if (text == nullptr || *text == '\0') return 1;
  const unsigned long long scale = std::strtoull(text, nullptr, 0);
  return scale == 0 ? 1 : scale;
}

inline bool LongSweeps() { return SweepScale() > 1; }

}  // namespace realcheck::support

#endif  // REALCHECK_TESTS_SUPPORT_SWEEP_H_
