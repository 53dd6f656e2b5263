// Exact decimals compared across platforms: the same generated pairs run on every build, and the
// decisions, closeness and texts must agree byte for byte with this machine's. The decisions
// themselves are checked against the tests' exact oracle by decimal_test; this holds every other
// build (aarch64, Windows, and through the same source the browser module) to them.
//
//   decimal_corpus generate COUNT SEED CASES   COUNT pairs and tolerances into CASES
//   decimal_corpus run CASES RESULTS           one result line per case
//   decimal_corpus compare CASES EXPECTED ACTUAL LABEL
//                                              counts the cases and reports every one that differs
//
// Files are read and written as bytes, and numbers written by hand, so that the tool itself
// writes the same on every platform.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "library/numbers/decimal.h"
#include "tests/support/numbers/corpus_harness.h"
#include "tests/support/random.h"

namespace realcheck {
namespace {

using support::ReadWholeFile;
using support::Split;
using support::WriteWholeFile;

void PutInteger(std::string& out, int64_t value) {
  if (value == kIdentical) {
    out += "identical";
    return;
  }
  if (value == kBeyondLimit) {
    out += "beyond";
    return;
  }
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  char digits[24];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) out += '-';
  while (count > 0) out += digits[--count];
}

// Digits, a point somewhere or nowhere, an exponent now and then: mostly the lengths contests
// print, sometimes past the 19 and 38 digits where the fast path changes, sometimes exponents too
// long for 64 bits.
std::string Digits(support::Random& random, int count) {
  std::string digits;
  for (int i = 0; i < count; ++i) digits += static_cast<char>('0' + random.Below(10));
  return digits;
}

std::string Token(support::Random& random) {
  std::string token = random.OneIn(3) ? "-" : random.OneIn(10) ? "+" : "";
  int count = random.Int(1, 16);
  if (random.OneIn(6)) count = random.Int(17, 45);
  if (random.OneIn(50)) count = random.Int(46, 300);
  if (random.OneIn(2)) {
    const int before = random.Int(0, count);
    token += Digits(random, before);
    token += '.';
    token += Digits(random, count - before);
  } else {
    token += Digits(random, count);
  }
  if (random.OneIn(4)) {
    token += random.OneIn(2) ? "e" : "E";
    if (random.OneIn(2)) token += random.OneIn(2) ? "-" : "+";
    int exponent_digits = random.Int(1, 3);
    if (random.OneIn(20)) exponent_digits = random.Int(4, 25);
    token += Digits(random, exponent_digits);
  }
  return token;
}

// Each answer with an output on or next to it: the same token, one digit changed, or another.
std::string Output(support::Random& random, const std::string& answer) {
  std::string output = answer;
  switch (random.Below(4)) {
    case 0:
      return output;
    case 1:
    case 2: {
      const size_t digit = output.find_last_of("0123456789", output.find_first_of("eE"));
      output[digit] = static_cast<char>('0' + random.Below(10));
      return output;
    }
    default:
      return Token(random);
  }
}

int Generate(uint64_t count, uint64_t seed, const char* path) {
  constexpr const char* kTolerances[] = {
      "1e-6", "0.000001", "1e-9",  "0.1", "0",
      "-0",   "2.5e-3",   "1e-30", "1",   "0.123456789012345678901"};
  support::Random random(seed);
  std::string cases;
  for (uint64_t i = 0; i < count; ++i) {
    const std::string answer = Token(random);
    const uint64_t kind = random.Below(3);
    cases += Output(random, answer);
    cases += ' ';
    cases += answer;
    cases += ' ';
    cases += kind == 1 ? "-" : kTolerances[random.Below(std::size(kTolerances))];
    cases += ' ';
    cases += kind == 0 ? "-" : kTolerances[random.Below(std::size(kTolerances))];
    cases += '\n';
  }
  if (!WriteWholeFile(path, cases)) {
    std::fprintf(stderr, "decimal_corpus: cannot write %s\n", path);
    return 2;
  }
  return 0;
}

int Run(const char* cases_path, const char* results_path) {
  std::string cases;
  if (!ReadWholeFile(cases_path, cases)) {
    std::fprintf(stderr, "decimal_corpus: cannot read %s\n", cases_path);
    return 2;
  }
  std::string results;
  for (std::string_view line : Split(cases, '\n')) {
    const std::vector<std::string_view> fields = Split(line, ' ');
    DecimalParts output;
    DecimalParts answer;
    if (fields.size() != 4 || !ParseDecimal(fields[0], output) ||
        !ParseDecimal(fields[1], answer)) {
      std::fprintf(stderr, "decimal_corpus: a case that is not two numbers and two tolerances\n");
      return 2;
    }
    DecimalTolerance tolerance;
    tolerance.has_absolute = fields[2] != "-";
    tolerance.has_relative = fields[3] != "-";
    if (tolerance.has_absolute) tolerance.absolute = std::string(fields[2]);
    if (tolerance.has_relative) tolerance.relative = std::string(fields[3]);
    const DecimalDecision decision = CompareDecimals(output, answer, tolerance);
    results += decision.accepted ? "accepted " : "rejected ";
    results += decision.applied == ToleranceKind::kAbsolute ? "absolute " : "relative ";
    PutInteger(results, decision.closeness);
    results += ' ';
    results += DifferenceText(output, answer, 60);
    results += ' ';
    results += AllowedText(answer, tolerance, decision.applied, 60);
    results += '\n';
  }
  if (!WriteWholeFile(results_path, results)) {
    std::fprintf(stderr, "decimal_corpus: cannot write %s\n", results_path);
    return 2;
  }
  return 0;
}

int Compare(const char* cases_path, const char* expected_path, const char* actual_path,
            const char* label) {
  return support::CompareCorpusResults("decimal_corpus", cases_path, expected_path, actual_path,
                                       label, [](const std::vector<std::string_view>& cases) {
                                         return std::to_string(cases.size()) + " decimal pairs";
                                       });
}

int Usage() {
  std::fprintf(stderr,
               "usage: decimal_corpus generate COUNT SEED CASES | run CASES RESULTS |"
               " compare CASES EXPECTED ACTUAL LABEL\n");
  return 2;
}

}  // namespace
}  // namespace realcheck

int main(int argc, char** argv) {
  using namespace realcheck;
  if (argc < 2) return Usage();
  const std::string_view mode = argv[1];
  if (mode == "generate" && argc == 5) {
    return Generate(std::strtoull(argv[2], nullptr, 10), std::strtoull(argv[3], nullptr, 0),
                    argv[4]);
  }
  if (mode == "run" && argc == 4) return Run(argv[2], argv[3]);
  if (mode == "compare" && argc == 6) return Compare(argv[2], argv[3], argv[4], argv[5]);
  return Usage();
}
