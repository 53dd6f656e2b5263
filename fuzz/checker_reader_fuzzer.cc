// Arbitrary bytes as a contestant's output, read through the public checking API by a checker
// that the first bytes program: each of them one read (a word, an integer, an int in a range, a
// real in either grammar, a line, a character, an expectation, a look for a token) or one piece
// of arithmetic on the last number read, under small limits so that every bound is met. Checks
// properties rather than survival: the run ends in one decided outcome; a fault is a rejection
// whose message names the output and holds no control byte; a word is a non-empty run of
// non-whitespace; a line has no line feed; a number reads back from its own text; its double is
// the C library's correctly rounded one.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "library/api/judge.h"
#include "library/api/reader.h"
#include "realcheck/checker.h"

namespace realcheck {
namespace {

namespace rc = checker;

std::string_view program;

[[noreturn]] void Fail(std::string_view what, std::string_view detail) {
  std::fprintf(stderr, "checker_reader_fuzzer: %.*s: %.*s\n", static_cast<int>(what.size()),
               what.data(), static_cast<int>(detail.size()), detail.data());
  std::abort();
}

// For numbers within the default limits, which Number's own text reading keeps to.
void CheckNumber(const rc::Number& number) {
  const int64_t lead = number.LeadingExponent();
  if (number.SignificantDigits() > 1000 || lead > 1000 || lead < -1000) return;
  rc::Number again;
  const std::string text = number.Text();
  if (!rc::Number::FromText(text, again) || again != number) Fail("text does not read back", text);
  const double expected = std::strtod(text.c_str(), nullptr);
  const double rounded = number.RoundedToDouble();
  if (rounded != expected && !(rounded == 0 && expected == 0)) Fail("double differs", text);
}

rc::Verdict Programmed(rc::Files& files) {
  rc::Source& output = files.output;
  rc::Limits limits;
  limits.max_token_bytes = 300;
  limits.max_digits = 40;
  limits.max_exponent = 400;
  output.SetLimits(limits);
  rc::Number last(1);
  for (const char step : program) {
    switch (static_cast<uint8_t>(step) % 16) {
      case 0: {
        const std::string word = output.ReadWord();
        if (word.empty()) Fail("empty word", word);
        for (char c : word) {
          if (checker::detail::IsSpace(static_cast<uint8_t>(c))) Fail("space in a word", word);
        }
        break;
      }
      case 1:
        last = output.ReadInteger();
        break;
      case 2:
        last = rc::Number(output.ReadInt(-1000, 1000));
        break;
      case 3:
        last = output.ReadReal();
        CheckNumber(last);
        break;
      case 4:
        last = output.ReadReal(rc::Grammar::kClassic);
        CheckNumber(last);
        break;
      case 5:
        last = output.ReadReal(rc::Number(-1), rc::Number("1e3"));
        break;
      case 6:
        if (output.ReadLine().find('\n') != std::string::npos) Fail("line feed in a line", "");
        break;
      case 7:
        output.ReadChar();
        break;
      case 8:
        output.ExpectSpace();
        break;
      case 9:
        output.ExpectEndOfLine();
        break;
      case 10:
        output.HasToken();
        break;
      case 11:
        // Squared while it stays short: the arithmetic's cost is the jury's to bound.
        if (last.SignificantDigits() < 500 && last.LeadingExponent() < 1000 &&
            last.LeadingExponent() > -1000) {
          last = last * last;
        }
        CheckNumber(last);
        break;
      case 12:
        if (rc::Within(last + rc::Number("1e-9"), last, rc::Absolute(rc::Number("1e-10")))) {
          Fail("within a smaller tolerance", last.Text());
        }
        break;
      case 13:
        if (!(last + (-last)).IsZero()) Fail("x - x is not zero", last.Text());
        break;
      case 14:
        output.ExpectEndOfFile();
        break;
      default:
        return rc::WrongAnswer("programmed");
    }
  }
  return rc::Accepted();
}

}  // namespace
}  // namespace realcheck

// The first byte is the program's length, then the program, then the output.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace realcheck;
  if (size == 0) return 0;
  const size_t length = data[0] < size - 1 ? data[0] : size - 1;
  const char* bytes = reinterpret_cast<const char*>(data);
  program = std::string_view(bytes + 1, length);
  const std::string_view output_bytes(bytes + 1 + length, size - 1 - length);
  checker::detail::Reader input(checker::Role::kInput, "input");
  checker::detail::Reader output(checker::Role::kOutput, "output");
  checker::detail::Reader answer(checker::Role::kAnswer, "answer");
  input.AttachBytes({});
  output.AttachBytes(output_bytes);
  answer.AttachBytes({});
  const checker::detail::Outcome outcome =
      checker::detail::Judge(input, output, answer, Programmed);
  using Kind = checker::Verdict::Kind;
  switch (outcome.kind) {
    case Kind::kAccepted:
      break;
    case Kind::kWrongAnswer:
    case Kind::kPresentationError:
      if (outcome.message != "programmed" && outcome.message.rfind("output, line ", 0) != 0) {
        Fail("a rejection that names no place", outcome.message);
      }
      for (char c : outcome.message) {
        if (static_cast<uint8_t>(c) < 0x20 || c == 0x7F) Fail("control byte", outcome.message);
      }
      break;
    default:
      Fail("an outcome no output can cause", outcome.message);
  }
  return 0;
}
