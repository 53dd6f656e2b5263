// Number arithmetic compared across platforms: where no x87 unit can be the oracle (aarch64), the
// results of the x86-64 build are. The same generated cases run on every build, and the outputs
// must agree byte for byte.
//
//   number_corpus generate COUNT SEED CASES    COUNT tokens and COUNT operand pairs into CASES
//   number_corpus run CASES RESULTS            one result line per case
//   number_corpus x87 CASES EXPECTED           the same lines from the x87 unit, compared with
//                                              EXPECTED (x86 only; ends with 77 elsewhere)
//   number_corpus compare CASES EXPECTED ACTUAL LABEL
//                                              counts the cases and reports every one that differs
//
// The x87 lines check the reference itself on the very cases the other platforms run: every
// operation, the parse and the format are the hardware's; only ToUint64 is the library's.
// Only integers and the library's own types are used, and files are read and written as bytes,
// so the tool itself computes and writes the same on every platform.
#include <cfenv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "library/numbers/extended.h"
#include "library/numbers/number_text.h"
#include "library/numbers/powers_of_ten.h"
#include "library/text/short_text.h"
#include "tests/support/numbers/corpus_harness.h"
#include "tests/support/numbers/tokens.h"
#include "tests/support/numbers/x87_oracle.h"
#include "tests/support/random.h"

namespace realcheck {
namespace {

// ---- Files as bytes.

using support::ReadWholeFile;
using support::Split;
using support::WriteWholeFile;

// ---- Hexadecimal, written and read by hand so that no C library formats anything.

constexpr char kHexDigits[] = "0123456789abcdef";

void PutHex(std::string& out, uint64_t value, int digits) {
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
    out += kHexDigits[(value >> shift) & 15];
}

void PutExtended(std::string& out, Extended x) {
  PutHex(out, x.sign_exponent(), 4);
  PutHex(out, x.significand(), 16);
}

void PutFlags(std::string& out, const ExtendedFlags& flags) {
  out += flags.overflow ? 'o' : '-';
  out += flags.invalid ? 'i' : '-';
  out += flags.divide_by_zero ? 'z' : '-';
}

// Formatted text as it is, except bytes that would break the line (none are expected).
void PutText(std::string& out, const ShortText& text) {
  for (char c : text.view()) {
    const uint8_t byte = static_cast<uint8_t>(c);
    if (byte > 0x20 && byte < 0x7F && byte != '\\') {
      out += c;
    } else {
      out += "\\x";
      PutHex(out, byte, 2);
    }
  }
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads `digits` hexadecimal digits at text[*pos]; false when they are not there.
bool TakeHex(std::string_view text, size_t* pos, int digits, uint64_t* value) {
  *value = 0;
  for (int i = 0; i < digits; ++i) {
    if (*pos >= text.size()) return false;
    const int digit = HexValue(text[(*pos)++]);
    if (digit < 0) return false;
    *value = (*value << 4) | static_cast<uint64_t>(digit);
  }
  return true;
}

bool TakeExtended(std::string_view text, size_t* pos, Extended* x) {
  uint64_t sign_exponent = 0;
  uint64_t significand = 0;
  if (!TakeHex(text, pos, 4, &sign_exponent) || !TakeHex(text, pos, 16, &significand)) {
    return false;
  }
  *x = Extended::FromBits(static_cast<uint16_t>(sign_exponent), significand);
  return true;
}

// ---- Generating the cases: integer generators, so every platform makes the same ones.

// The shared generator, its bounds in 32 bits as every use here has them.
class Random : public support::Random {
 public:
  using support::Random::Random;
  uint32_t Below(uint32_t bound) { return static_cast<uint32_t>(support::Random::Below(bound)); }
};

// Biased exponents where faults live: both ends of the range, around 1, and anywhere.
uint16_t MakeExponent(Random& random) {
  switch (random.Below(6)) {
    case 0:
      return static_cast<uint16_t>(random.Below(80));
    case 1:
      return static_cast<uint16_t>(0x7FFF - random.Below(80));
    case 2:
      return static_cast<uint16_t>(Extended::kExponentBias - 70 +
                                   static_cast<int>(random.Below(140)));
    default:
      return static_cast<uint16_t>(random.Below(0x8000));
  }
}

// Significands as TestFloat makes them: single bits, runs of ones, and random ones; the leading
// bit mostly set, sometimes clear (the x87's unnormals and pseudo-denormals).
uint64_t MakeSignificand(Random& random) {
  uint64_t significand;
  switch (random.Below(5)) {
    case 0:
      significand = uint64_t{1} << random.Below(64);
      break;
    case 1: {
      const uint32_t length = 1 + random.Below(64);
      const uint64_t run = length == 64 ? ~uint64_t{0} : (uint64_t{1} << length) - 1;
      significand = run << random.Below(65 - length);
      break;
    }
    case 2:
      significand = ~uint64_t{0} << random.Below(64);
      break;
    default:
      significand = random.Next();
      break;
  }
  if (random.Below(8) != 0) significand |= uint64_t{1} << 63;
  return significand;
}

Extended MakeOperand(Random& random) {
  static constexpr Extended kSpecial[] = {
      Extended::FromBits(0x0000, 0),                   // +0
      Extended::FromBits(0x8000, 0),                   // -0
      Extended::FromBits(0x7FFF, 0x8000000000000000),  // +infinity
      Extended::FromBits(0xFFFF, 0x8000000000000000),  // -infinity
      Extended::FromBits(0x7FFF, 0xC000000000000000),  // quiet NaN
      Extended::FromBits(0xFFFF, 0xC000000000000001),  // quiet NaN with a payload
      Extended::FromBits(0x7FFF, 0x8000000000000001),  // signalling NaN
      Extended::FromBits(0x7FFF, 0x0000000000000000),  // pseudo-infinity
      Extended::FromBits(0x0000, 0x8000000000000000),  // pseudo-denormal
      Extended::FromBits(0x3FFF, 0x8000000000000000),  // 1
      Extended::FromBits(0x0001, 0x8000000000000000),  // smallest normal
      Extended::FromBits(0x0000, 0x0000000000000001),  // smallest subnormal
      Extended::FromBits(0x7FFE, 0xFFFFFFFFFFFFFFFF),  // largest finite
  };
  if (random.OneIn(12)) return kSpecial[random.Below(static_cast<uint32_t>(std::size(kSpecial)))];
  const uint16_t sign = random.OneIn(2) ? 0x8000 : 0;
  return Extended::FromBits(static_cast<uint16_t>(sign | MakeExponent(random)),
                            MakeSignificand(random));
}

// The second operand often lies near the first, where addition cancels and rounding is close.
Extended MakeSecondOperand(Random& random, Extended a) {
  if (random.Below(3) != 0) return MakeOperand(random);
  const int exponent = a.biased_exponent() + static_cast<int>(random.Below(141)) - 70;
  const uint16_t clamped = static_cast<uint16_t>(exponent < 0        ? 0
                                                 : exponent > 0x7FFF ? 0x7FFF
                                                                     : exponent);
  uint64_t significand = a.significand();
  if (random.OneIn(2)) significand ^= uint64_t{1} << random.Below(64);
  if (random.OneIn(2)) significand += uint64_t{random.Below(16)} - 8;  // a few units either way
  const uint16_t sign = random.OneIn(2) ? 0x8000 : 0;
  return Extended::FromBits(static_cast<uint16_t>(sign | clamped), significand);
}

int Generate(uint64_t count, uint64_t seed, const char* cases_path) {
  support::TokenGenerator tokens(seed);
  std::string out;
  for (uint64_t i = 0; i < count; ++i) {
    std::string token = tokens.Next();
    if (token.empty()) token.push_back('0');  // a case line holds at least one byte of its token
    out += "t ";
    for (char c : token) PutHex(out, static_cast<uint8_t>(c), 2);
    out += '\n';
  }
  Random random(seed);
  for (uint64_t i = 0; i < count; ++i) {
    const Extended a = MakeOperand(random);
    const Extended b = MakeSecondOperand(random, a);
    out += "p ";
    PutExtended(out, a);
    out += ' ';
    PutExtended(out, b);
    out += '\n';
  }
  if (!WriteWholeFile(cases_path, out)) {
    std::fprintf(stderr, "number_corpus: cannot write %s\n", cases_path);
    return 2;
  }
  return 0;
}

// ---- Running the cases, by the library or by the x87 unit: the same lines either way.

struct Arithmetic {
  Extended (*add)(Extended, Extended, ExtendedFlags&);
  Extended (*subtract)(Extended, Extended, ExtendedFlags&);
  Extended (*multiply)(Extended, Extended, ExtendedFlags&);
  Extended (*divide)(Extended, Extended, ExtendedFlags&);
  Extended (*round_to_integral)(Extended, ExtendedFlags&);
  bool (*less)(Extended, Extended);
  bool (*less_or_equal)(Extended, Extended);
  bool (*equal)(Extended, Extended);
  ParsedNumber (*parse)(const ShortText&);
  ShortText (*format)(Extended);
};

constexpr Arithmetic kLibrary = {Add,  Subtract,    Multiply, Divide,      RoundToIntegral,
                                 Less, LessOrEqual, Equal,    ParseNumber, FormatNumber};

using x87::BitsOf;
using x87::ExtendedOf;

// The library's constants, as the unit tests check them against the compiler's literals.
const x87::LargePowers& HardwarePowers() {
  static const x87::LargePowers powers = x87::LargePowersOf(kLargePowersOfTen);
  return powers;
}

// One operation on the hardware, its flags added to those raised before, as the library adds
// them.
template <x87::Operation kOperation>
Extended HardwareOperation(Extended a, Extended b, ExtendedFlags& flags) {
  ExtendedFlags raised;
  const Extended result = x87::Arithmetic(kOperation, a, b, &raised);
  flags.overflow = flags.overflow || raised.overflow;
  flags.invalid = flags.invalid || raised.invalid;
  flags.divide_by_zero = flags.divide_by_zero || raised.divide_by_zero;
  return result;
}

Extended HardwareRoundToIntegral(Extended a, ExtendedFlags& flags) {
  ExtendedFlags raised;
  const Extended result = x87::RoundToIntegral(a, &raised);
  flags.overflow = flags.overflow || raised.overflow;
  flags.invalid = flags.invalid || raised.invalid;
  flags.divide_by_zero = flags.divide_by_zero || raised.divide_by_zero;
  return result;
}

bool HardwareLess(Extended a, Extended b) { return x87::Compare(a, b).less; }
bool HardwareLessOrEqual(Extended a, Extended b) { return x87::Compare(a, b).less_or_equal; }
bool HardwareEqual(Extended a, Extended b) { return x87::Compare(a, b).equal; }

ParsedNumber HardwareParse(const ShortText& text) {
  const x87::OracleParse parsed = x87::Parse(text.view(), HardwarePowers());
  return {.accepted = parsed.accepted, .value = ExtendedOf(parsed.value), .rejection = {}};
}

ShortText HardwareFormat(Extended x) { return ShortText(x87::Format(BitsOf(x), HardwarePowers())); }

constexpr Arithmetic kX87 = {HardwareOperation<x87::Operation::kAdd>,
                             HardwareOperation<x87::Operation::kSubtract>,
                             HardwareOperation<x87::Operation::kMultiply>,
                             HardwareOperation<x87::Operation::kDivide>,
                             HardwareRoundToIntegral,
                             HardwareLess,
                             HardwareLessOrEqual,
                             HardwareEqual,
                             HardwareParse,
                             HardwareFormat};

// Why the hardware cannot be the oracle here; empty when it can. Only the reference build checks
// itself against the hardware.
std::string WhyNoX87() {
  if (!REALCHECK_CORPUS_X87) return "built without the x87 check";
  return x87::X87Unavailable();
}

void PutParse(std::string& out, const Arithmetic& arithmetic, const ShortText& text) {
  const ParsedNumber parsed = arithmetic.parse(text);
  if (!parsed.accepted) {
    out += "rejected";
    return;
  }
  out += "accepted ";
  PutExtended(out, parsed.value);
  out += ' ';
  PutText(out, arithmetic.format(parsed.value));
}

using Operation = Extended (*)(Extended, Extended, ExtendedFlags&);

void PutOperation(std::string& out, Operation operation, Extended a, Extended b) {
  ExtendedFlags flags;
  const Extended result = operation(a, b, flags);
  out += ' ';
  PutExtended(out, result);
  out += ':';
  PutFlags(out, flags);
}

bool RunToken(const Arithmetic& arithmetic, std::string_view line, std::string& out) {
  std::string token;
  size_t pos = 2;
  while (pos < line.size()) {
    uint64_t byte = 0;
    if (!TakeHex(line, &pos, 2, &byte)) return false;
    token += static_cast<char>(byte);
  }
  out += "t ";
  PutParse(out, arithmetic, ShortText(token));
  out += '\n';
  return true;
}

bool RunPair(const Arithmetic& arithmetic, std::string_view line, std::string& out) {
  Extended a;
  Extended b;
  size_t pos = 2;
  if (!TakeExtended(line, &pos, &a) || pos >= line.size() || line[pos++] != ' ' ||
      !TakeExtended(line, &pos, &b) || pos != line.size()) {
    return false;
  }
  out += 'p';
  PutOperation(out, arithmetic.add, a, b);
  PutOperation(out, arithmetic.subtract, a, b);
  PutOperation(out, arithmetic.multiply, a, b);
  PutOperation(out, arithmetic.divide, a, b);
  ExtendedFlags flags;
  const Extended rounded = arithmetic.round_to_integral(a, flags);
  out += ' ';
  PutExtended(out, rounded);
  out += ':';
  PutFlags(out, flags);
  out += ' ';
  PutHex(out, ToUint64(a), 16);
  out += ' ';
  out += arithmetic.less(a, b) ? '<' : '-';
  out += arithmetic.less_or_equal(a, b) ? 'l' : '-';
  out += arithmetic.equal(a, b) ? '=' : '-';
  // The formatter on every kind of value, and the parser on what the formatter wrote.
  const ShortText text = arithmetic.format(a);
  out += ' ';
  PutText(out, text);
  out += ' ';
  const ParsedNumber back = arithmetic.parse(text);
  if (back.accepted) {
    PutExtended(out, back.value);
  } else {
    out += "rejected";
  }
  out += '\n';
  return true;
}

int Run(const Arithmetic& arithmetic, const char* cases_path, const char* results_path) {
  std::string cases;
  if (!ReadWholeFile(cases_path, cases)) {
    std::fprintf(stderr, "number_corpus: cannot read %s\n", cases_path);
    return 2;
  }
  std::string out;
  size_t number = 0;
  for (std::string_view line : Split(cases, '\n')) {
    ++number;
    const bool understood = line.size() > 2 && line[1] == ' ' &&
                            (line[0] == 't' ? RunToken(arithmetic, line, out)
                                            : line[0] == 'p' && RunPair(arithmetic, line, out));
    if (!understood) {
      std::fprintf(stderr, "number_corpus: %s:%zu is not a case\n", cases_path, number);
      return 2;
    }
  }
  if (!WriteWholeFile(results_path, out)) {
    std::fprintf(stderr, "number_corpus: cannot write %s\n", results_path);
    return 2;
  }
  return 0;
}

// ---- Comparing two platforms' results.

int Compare(const char* cases_path, const char* expected_path, const char* actual_path,
            const char* label) {
  return support::CompareCorpusResults(
      "number_corpus", cases_path, expected_path, actual_path, label,
      [](const std::vector<std::string_view>& cases) {
        size_t tokens = 0;
        for (std::string_view line : cases) {
          if (line[0] == 't') ++tokens;
        }
        return std::to_string(cases.size()) + " cases (" + std::to_string(tokens) + " tokens, " +
               std::to_string(cases.size() - tokens) + " operand pairs)";
      });
}

// The status by which CTest reports the x87 check as skipped.
constexpr int kSkipped = 77;

int Usage() {
  std::fprintf(stderr,
               "usage: number_corpus generate COUNT SEED CASES\n"
               "       number_corpus run CASES RESULTS\n"
               "       number_corpus x87 CASES EXPECTED\n"
               "       number_corpus compare CASES EXPECTED ACTUAL LABEL\n");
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
  if (mode == "run" && argc == 4) return Run(kLibrary, argv[2], argv[3]);
  if (mode == "x87" && argc == 4) {
    const std::string why = WhyNoX87();
    if (!why.empty()) {
      std::printf("number_corpus: skipped: %s\n", why.c_str());
      return kSkipped;
    }
    const std::string results = std::string(argv[3]) + ".x87";
    const int status = Run(kX87, argv[2], results.c_str());
    if (status != 0) return status;
    return Compare(argv[2], argv[3], results.c_str(), "the library against the x87 unit");
  }
  if (mode == "compare" && argc == 6) return Compare(argv[2], argv[3], argv[4], argv[5]);
  return Usage();
}
