// The three forms of a jury's checker, which the entry sources (*_entry.cc) start; nothing else
// here, so that an entry needs no other header of the library.
#ifndef REALCHECK_LIBRARY_API_FORMS_H_
#define REALCHECK_LIBRARY_API_FORMS_H_

#include <cstdint>

namespace realcheck::checker::detail {

enum class ScoreLayout : uint8_t {
  k2025,  // the package format's 2025-09 layout: score_multiplier.txt
  k2023,  // 2023-07 and legacy: score.txt
};

// Each parses its command line, opens the files, runs the checker and ends the process.
[[noreturn]] void RunClassic(int argc, char** argv);
[[noreturn]] void RunValidator(int argc, char** argv, ScoreLayout layout);
[[noreturn]] void RunCms(int argc, char** argv);

}  // namespace realcheck::checker::detail

#endif  // REALCHECK_LIBRARY_API_FORMS_H_
