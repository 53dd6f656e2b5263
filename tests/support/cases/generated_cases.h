// The one generator of whole runs: the files of case number `index`, which reach every kind of
// verdict. Half the cases are numbers written by printf in the notations the checker reads, the
// output's a little off the answer's, around the tolerance, where a decision can go either way;
// the other half are the checker's own spellings (hexadecimal exponents, exponents at the edge
// of the range) pushed just off the answer, with blanks, byte 26, control bytes, code page 866
// bytes, long tokens and data after the number in either file. The same index gives the same
// files in every build on this machine, so that the suites in C++ and in the browser judge the
// same cases.
#ifndef REALCHECK_TESTS_SUPPORT_CASES_GENERATED_CASES_H_
#define REALCHECK_TESTS_SUPPORT_CASES_GENERATED_CASES_H_

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>

#include "tests/support/cases/judged_cases.h"
#include "tests/support/random.h"

namespace realcheck::support {

namespace generated {

inline std::string Digits(Random& random, size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) text += static_cast<char>('0' + random.Below(10));
  return text;
}

inline std::string Blanks(Random& random, size_t most) {
  std::string text;
  for (size_t n = random.Below(most + 1); n > 0; --n) text += random.Pick(" \t\r\n");
  return text;
}

// Any bytes, control bytes, byte 26 and code page 866 letters among them.
inline std::string Garbage(Random& random, size_t most) {
  std::string text;
  for (size_t n = 1 + random.Below(most); n > 0; --n) {
    text += random.OneIn(3) ? static_cast<char>(random.Below(256))
                            : random.Pick("0123456789.+-eE$xA\"\\");
  }
  return text;
}

// ---- Numbers as printf writes them.

inline double Value(Random& random) {
  switch (random.Below(5)) {
    case 0:
      return static_cast<double>(random.Below(2001)) - 1000.0;
    case 1:
      return (static_cast<double>(random.Below(2000001)) - 1000000.0) / 1e4;
    case 2:
      return 0.0;
    case 3:
      return std::ldexp(static_cast<double>(random.Below(1u << 20)),
                        -static_cast<int>(random.Below(40)));
    default:
      return (random.OneIn(2) ? -1.0 : 1.0) *
             std::pow(10.0, static_cast<double>(random.Below(80)) - 40.0);
  }
}

// Around the tolerance, where a decision can go either way.
inline double Offset(Random& random) {
  constexpr double kNear[] = {0.0,  5e-5,      9.9999e-5, 1e-4,  1.00001e-4,
                              2e-4, -9.999e-5, -1e-4,     1e-10, -3e-5};
  if (random.OneIn(8)) return (static_cast<double>(random.Below(2001)) - 1000.0) / 7.0;
  return kNear[random.Below(std::size(kNear))];
}

inline std::string SomeBlanks(Random& random) { return random.OneIn(3) ? Blanks(random, 3) : ""; }

inline std::string Written(Random& random, double value) {
  static constexpr const char* kFormats[] = {"%.4f", "%.12g", "%.6e", "%+.9E", "%.17g", "%.3f"};
  char text[128];
  std::snprintf(text, sizeof(text), kFormats[random.Below(std::size(kFormats))], value);
  std::string written = text;
  // The checker's own notations: a hexadecimal exponent, a bare point.
  if (random.OneIn(30)) written = std::to_string(random.Below(100)) + "e$" + "1";
  if (random.OneIn(60)) written = random.OneIn(2) ? "." : "-.e5";
  return SomeBlanks(random) + written;
}

inline std::string Tail(Random& random) {
  switch (random.Below(10)) {
    case 0:
      return " 3";
    case 1:
      return "\nword";
    case 2:
      return std::string(1, '\x1a') + "garbage";
    case 3:
      return " \f";
    default:
      return SomeBlanks(random);
  }
}

// A first token that is no number, or no token at all.
inline std::string Junk(Random& random) {
  switch (random.Below(9)) {
    case 0:
      return "";
    case 1:
      return " \t\r\n";
    case 2:
      return "abc";
    case 3:
      return std::string(256 + random.Below(10), '7');
    case 4:
      return std::string(255, '0');
    case 5: {
      // Control bytes and the code page's upper half, never a blank.
      std::string bytes;
      for (uint64_t i = 0, n = 1 + random.Below(12); i < n; ++i) {
        uint8_t b;
        do {
          b = static_cast<uint8_t>(random.Below(256));
        } while (b == 9 || b == 10 || b == 13 || b == 32 || b == 26);
        bytes += static_cast<char>(b);
      }
      return bytes;
    }
    case 6:
      return "1\xf8\xfa\xfd\xff\x7f";
    case 7:
      return random.OneIn(2) ? "1e4999" : "2e4932";
    default:
      return std::string(1, '\x1a') + "2";
  }
}

inline void PrintedNumbers(Random& random, JudgedFiles& files) {
  const double jury = Value(random);
  files.answer = random.OneIn(25) ? Junk(random) : Written(random, jury) + Tail(random);
  files.output =
      random.OneIn(5) ? Junk(random) : Written(random, jury + Offset(random)) + Tail(random);
}

// ---- The checker's own spellings.

// A number's text, now and then spelled in another of its forms or pushed just off it.
inline std::string NumberText(Random& random) {
  std::string text;
  if (random.OneIn(4)) text += random.OneIn(2) ? "-" : "+";
  text += Digits(random, random.Below(6));
  if (!random.OneIn(4)) text += "." + Digits(random, random.Below(8));
  if (text.find_first_of("0123456789.") == std::string::npos) text += "0";
  if (random.OneIn(5)) {
    static constexpr std::string_view kExponents[] = {
        "e0",     "E+1",   "e-2", "e$A", "e-$1", "e$FFFFFFFF", "e4932",
        "e-4998", "e4999", "e",   "e+",  "e$",   "e$123456789"};
    text += kExponents[random.Below(std::size(kExponents))];
  }
  return text;
}

// The answer's number as the contestant might write it: the same, slightly off, or otherwise.
inline std::string NearNumber(Random& random, const std::string& answer) {
  switch (random.Below(6)) {
    case 0:
      return answer;
    case 1:
      return "0" + answer;
    case 2:
      return answer + (answer.find_first_of(".eE") == std::string::npos ? ".0" : "0");
    case 3: {
      // The last digit moved by one: a step of 1e-4 or 1e-5 lands on either side of the
      // tolerance, depending on the number of decimals.
      std::string text = answer;
      const size_t last = text.find_last_of("0123456789");
      if (last != std::string::npos && text.find_first_of("eE") == std::string::npos) {
        text[last] = text[last] == '9' ? '8' : static_cast<char>(text[last] + 1);
      }
      return text;
    }
    case 4:
      return NumberText(random);
    default:
      return Garbage(random, 6);
  }
}

inline void OwnSpellings(Random& random, JudgedFiles& files) {
  const std::string answer = random.OneIn(12) ? Garbage(random, 4) : NumberText(random);
  files.answer = Blanks(random, 2) + answer + Blanks(random, 2);
  if (random.OneIn(10)) files.answer += " " + Garbage(random, 5);

  switch (random.Below(12)) {
    case 0:
      files.output = Blanks(random, 3);
      break;
    case 1:
      files.output = std::string(250 + random.Below(10), static_cast<char>('1' + random.Below(9)));
      break;
    default:
      files.output = Blanks(random, 3) + NearNumber(random, answer);
      break;
  }
  switch (random.Below(6)) {
    case 0:
      files.output += Blanks(random, 4);
      break;
    case 1:
      files.output += Blanks(random, 1) + Garbage(random, 4);
      break;
    case 2:
      files.output += Blanks(random, 1) + "\x1a" + Garbage(random, 4);
      break;
    case 3:
      files.output += std::string(1, static_cast<char>(random.Below(32)));
      break;
    default:
      break;
  }
}

}  // namespace generated

inline JudgedFiles GeneratedCase(uint64_t index) {
  Random random(index * 0x2545F4914F6CDD1Du + 14);
  JudgedFiles files;
  files.name = "Generated" + std::to_string(index);
  if (!random.OneIn(4)) files.input = random.OneIn(2) ? "3\n" : generated::Garbage(random, 3);
  if (random.OneIn(2)) {
    generated::PrintedNumbers(random, files);
  } else {
    generated::OwnSpellings(random, files);
  }
  return files;
}

}  // namespace realcheck::support

#endif  // REALCHECK_TESTS_SUPPORT_CASES_GENERATED_CASES_H_
