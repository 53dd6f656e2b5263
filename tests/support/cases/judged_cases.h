// Test files for a whole run of the checker: a table naming each verdict and each way a file can
// fail, and a generated family where numbers meet the tolerance, blanks, byte 26, control bytes,
// long tokens and malformed text. The same index gives the same files on every machine, so that
// the suites in C++ and in the browser judge the same cases.
#ifndef REALCHECK_TESTS_SUPPORT_CASES_JUDGED_CASES_H_
#define REALCHECK_TESTS_SUPPORT_CASES_JUDGED_CASES_H_

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/random.h"

namespace realcheck::support {

struct JudgedFiles {
  std::string name;  // a test name: letters and digits
  std::string input;
  std::string output;
  std::string answer;
};

inline std::vector<JudgedFiles> JudgedTable() {
  using namespace std::string_literals;
  return {
      {"Accepted", "3\n", "2.50009\n", "2.5\n"},
      {"WrongAnswer", "3\n", "1.5\n", "2\n"},
      {"PresentationError", "3\n", "two\n", "2\n"},
      {"DataAfterTheNumber", "3\n", "2 3\n", "2\n"},
      {"ByteTwentySixHidesTheRest", "3\n", "2 \x1a garbage\n", "2\n"},
      {"ByteTwentySixCutsTheNumber", "3\n",
       "1\x1a"
       "5",
       "15"},
      {"TokenOf256Characters", "3\n", std::string(256, '7'), "7"},
      {"TokenOf255Characters", "3\n", std::string(255, '0'), "0"},
      {"ControlBytesInTheToken", "3\n", "1\x01\x1b[31m\x7f\n", "1\n"},
      {"MalformedAnswer", "3\n", "2\n", "x2\n"},
      {"EmptyOutput", "3\n", "", "2\n"},
      {"EmptyAnswer", "3\n", "2\n", ""},
      {"ExponentIncomplete", "", "1e+", "1"},
      {"CodePage866Bytes", "\xff", "\xa2\xeb\xe5\xae\xa4", "1"},
      {"NulAfterTheNumber", "3\n", "2 \0"s, "2"},
  };
}

namespace internal {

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

}  // namespace internal

inline JudgedFiles GeneratedCase(uint64_t index) {
  Random random(index * 0x2545F4914F6CDD1Du + 14);
  JudgedFiles files;
  files.name = "Generated" + std::to_string(index);
  if (!random.OneIn(4)) files.input = random.OneIn(2) ? "3\n" : internal::Garbage(random, 3);

  const std::string answer =
      random.OneIn(12) ? internal::Garbage(random, 4) : internal::NumberText(random);
  files.answer = internal::Blanks(random, 2) + answer + internal::Blanks(random, 2);
  if (random.OneIn(10)) files.answer += " " + internal::Garbage(random, 5);

  switch (random.Below(12)) {
    case 0:
      files.output = internal::Blanks(random, 3);
      break;
    case 1:
      files.output = std::string(250 + random.Below(10), static_cast<char>('1' + random.Below(9)));
      break;
    default:
      files.output = internal::Blanks(random, 3) + internal::NearNumber(random, answer);
      break;
  }
  switch (random.Below(6)) {
    case 0:
      files.output += internal::Blanks(random, 4);
      break;
    case 1:
      files.output += internal::Blanks(random, 1) + internal::Garbage(random, 4);
      break;
    case 2:
      files.output += internal::Blanks(random, 1) + "\x1a" + internal::Garbage(random, 4);
      break;
    case 3:
      files.output += std::string(1, static_cast<char>(random.Below(32)));
      break;
    default:
      break;
  }
  return files;
}

}  // namespace realcheck::support

#endif  // REALCHECK_TESTS_SUPPORT_CASES_JUDGED_CASES_H_
