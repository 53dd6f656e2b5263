// Pairs of an answer file and an output file, generated from a seed, that reach every kind of
// verdict: numbers that agree to within the tolerance or just miss it, in every notation the
// checker reads; malformed, over-long and missing tokens; data after the number; control bytes,
// code page 866 bytes and byte 26 in either file.
#ifndef REALCHECK_TESTS_SUPPORT_CASES_CASE_GENERATOR_H_
#define REALCHECK_TESTS_SUPPORT_CASES_CASE_GENERATOR_H_

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>

#include "tests/support/random.h"

namespace realcheck::support {

struct GeneratedCase {
  std::string answer;
  std::string output;
};

class CaseGenerator {
 public:
  explicit CaseGenerator(uint64_t seed) : random_(seed) {}

  GeneratedCase Next() {
    GeneratedCase c;
    const double jury = Value();
    c.answer = OneIn(25) ? Junk() : Written(jury) + Tail();
    c.output = OneIn(5) ? Junk() : Written(jury + Offset()) + Tail();
    return c;
  }

 private:
  bool OneIn(uint64_t n) { return random_.OneIn(n); }
  uint64_t Below(uint64_t n) { return random_.Below(n); }

  double Value() {
    switch (Below(5)) {
      case 0:
        return static_cast<double>(Below(2001)) - 1000.0;
      case 1:
        return (static_cast<double>(Below(2000001)) - 1000000.0) / 1e4;
      case 2:
        return 0.0;
      case 3:
        return std::ldexp(static_cast<double>(Below(1u << 20)), -static_cast<int>(Below(40)));
      default:
        return (OneIn(2) ? -1.0 : 1.0) * std::pow(10.0, static_cast<double>(Below(80)) - 40.0);
    }
  }

  // Around the tolerance, where a decision can go either way.
  double Offset() {
    constexpr double kNear[] = {0.0,  5e-5,      9.9999e-5, 1e-4,  1.00001e-4,
                                2e-4, -9.999e-5, -1e-4,     1e-10, -3e-5};
    if (OneIn(8)) return (static_cast<double>(Below(2001)) - 1000.0) / 7.0;
    return kNear[Below(sizeof(kNear) / sizeof(kNear[0]))];
  }

  std::string Written(double value) {
    static constexpr const char* kFormats[] = {"%.4f", "%.12g", "%.6e", "%+.9E", "%.17g", "%.3f"};
    char text[128];
    std::snprintf(text, sizeof(text), kFormats[Below(std::size(kFormats))], value);
    std::string written = text;
    // The checker's own notations: a hexadecimal exponent, a bare point.
    if (OneIn(30)) written = std::to_string(Below(100)) + "e$" + "1";
    if (OneIn(60)) written = OneIn(2) ? "." : "-.e5";
    return Blanks() + written;
  }

  std::string Blanks() {
    static constexpr char kBlanks[] = {' ', '\t', '\r', '\n'};
    std::string blanks;
    const uint64_t count = OneIn(3) ? Below(4) : 0;
    for (uint64_t i = 0; i < count; ++i) blanks += kBlanks[Below(4)];
    return blanks;
  }

  std::string Tail() {
    switch (Below(10)) {
      case 0:
        return " 3";
      case 1:
        return "\nword";
      case 2:
        return std::string(1, '\x1a') + "garbage";
      case 3:
        return " \f";
      default:
        return Blanks();
    }
  }

  // A first token that is no number, or no token at all.
  std::string Junk() {
    switch (Below(9)) {
      case 0:
        return "";
      case 1:
        return " \t\r\n";
      case 2:
        return "abc";
      case 3:
        return std::string(256 + Below(10), '7');
      case 4:
        return std::string(255, '0');
      case 5: {
        // Control bytes and the code page's upper half, never a blank.
        std::string bytes;
        for (uint64_t i = 0, n = 1 + Below(12); i < n; ++i) {
          uint8_t b;
          do {
            b = static_cast<uint8_t>(Below(256));
          } while (b == 9 || b == 10 || b == 13 || b == 32 || b == 26);
          bytes += static_cast<char>(b);
        }
        return bytes;
      }
      case 6:
        return "1\xf8\xfa\xfd\xff\x7f";
      case 7:
        return OneIn(2) ? "1e4999" : "2e4932";
      default:
        return std::string(1, '\x1a') + "2";
    }
  }

  Random random_;
};

}  // namespace realcheck::support

#endif  // REALCHECK_TESTS_SUPPORT_CASES_CASE_GENERATOR_H_
