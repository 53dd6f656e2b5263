// A jury's own checker on realcheck's streams and exact numbers, built by realcheck_add_checker
// into every form the judges take (the classic protocol, the problem package format's output
// validator, a CMS checker) from one source:
//
//   #include <realcheck/checker.h>
//   namespace rc = realcheck::checker;
//
//   rc::Verdict Check(rc::Files& files) {
//     const int64_t n = files.input.ReadInt(1, 100000);
//     for (int64_t i = 1; i <= n; ++i) {
//       const rc::Number expected = files.answer.ReadReal();
//       const rc::Number found = files.output.ReadReal();
//       if (!rc::Within(found, expected, rc::AbsoluteOrRelative(rc::Number("1e-6"))))
//         return rc::WrongAnswer("number {}: expected {}, found {}", i, expected, found);
//     }
//     return rc::Accepted();
//   }
//   REALCHECK_CHECKER(Check)
//
// Three sources: the test's input and the jury's answer, which are trusted, and the contestant's
// output, which is not. A read that fails (the data is missing, malformed, out of range or too
// long) never returns: in the output it rejects the output, naming the place and showing the
// token safely; in the input or the answer it is a failure on the jury's side. An accepted or
// partial verdict also rejects an output that holds more than whitespace after what was read.
#ifndef REALCHECK_CHECKER_H_
#define REALCHECK_CHECKER_H_

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

#include "realcheck/number.h"

namespace realcheck::checker {

// Where a read is in its file: lines and columns from 1, columns in bytes; `token` is the count
// of tokens read so far (the number of the last one).
struct Place {
  uint64_t line = 1;
  uint64_t column = 1;
  uint64_t token = 0;
};

// What one read accepts, so that nothing in a contestant's output makes the jury's arithmetic or
// memory grow past what honest output needs. The defaults are far beyond any honest output; a
// read beyond them is refused as any malformed token is.
struct Limits {
  // A token's length: memory grows with the longest token and nothing else.
  size_t max_token_bytes = size_t{1} << 20;
  // A number's significant digits (leading and trailing zeros do not count).
  size_t max_digits = 1000;
  // The power of ten of a number's first significant digit, either way.
  int64_t max_exponent = 1000;
};

// The grammar of a real number's token.
enum class Grammar : uint8_t {
  // The problem package format's: [+-]? (digits "." digits? | "." digits | digits)
  // ([eE] [+-]? digits)?
  kPackage,
  // The classic checker's (realcheck's own): the same, also a lone point (zero), a point with no
  // digits after it, and a hexadecimal exponent "e$1F"; exponents within +-4998.
  kClassic,
};

enum class Role : uint8_t { kInput, kOutput, kAnswer };

namespace detail {
class Reader;
}  // namespace detail

// Text shown in a message as a token is: in double quotes, control bytes and broken UTF-8
// escaped, long ones cut. Words read from the output should enter messages this way.
struct Quoted {
  std::string_view text;
};

// One argument of a message: "{}" in a message's text stands for the next one.
class MessageArgument {
 public:
  template <typename Integer, typename = std::enable_if_t<std::is_integral_v<Integer> &&
                                                          !std::is_same_v<Integer, char> &&
                                                          !std::is_same_v<Integer, bool>>>
  MessageArgument(Integer value)  // NOLINT(google-explicit-constructor)
      : text_(std::is_signed_v<Integer> ? FromSigned(static_cast<int64_t>(value))
                                        : FromUnsigned(static_cast<uint64_t>(value))) {}
  MessageArgument(bool value) : text_(value ? "true" : "false") {}  // NOLINT
  MessageArgument(char value) : text_(1, value) {}                  // NOLINT
  MessageArgument(double value);                                    // NOLINT
  MessageArgument(const char* text) : text_(text) {}                // NOLINT
  MessageArgument(std::string_view text) : text_(text) {}           // NOLINT
  MessageArgument(const std::string& text) : text_(text) {}         // NOLINT
  MessageArgument(const Number& number) : text_(number.Text()) {}   // NOLINT
  MessageArgument(Quoted quoted);                                   // NOLINT
  MessageArgument(const Place& place);                              // NOLINT

  const std::string& text() const { return text_; }

 private:
  static std::string FromSigned(int64_t value);
  static std::string FromUnsigned(uint64_t value);
  std::string text_;
};

// The text with each "{}" replaced by the next argument ("{{" and "}}" are braces). A "{}" with
// no argument left stays as it is.
std::string FormatMessage(std::string_view format,
                          std::initializer_list<MessageArgument> arguments);

class Verdict {
 public:
  enum class Kind : uint8_t {
    kNone,  // what a checker returns when it forgot to decide: a failure on the jury's side
    kAccepted,
    kWrongAnswer,
    kPresentationError,
    kPartial,
    kJuryFailure,
  };

  Verdict() = default;
  Verdict(Kind kind, std::string message, double score = 0)
      : kind_(kind), score_(score), message_(std::move(message)) {}

  Kind kind() const { return kind_; }
  // In [0, 1] for a partial verdict; 1 for an accepted one, 0 otherwise.
  double score() const { return kind_ == Kind::kAccepted ? 1 : score_; }
  // For the jury.
  const std::string& message() const { return message_; }
  // For the contestant, where the protocol carries one; empty for none.
  const std::string& contestant_message() const { return contestant_message_; }

  // The same verdict with a message for the contestant (the validator's teammessage.txt, CMS's
  // text); the classic protocol has none and leaves it out.
  template <typename... Arguments>
  Verdict Tell(std::string_view format, const Arguments&... arguments) const {
    Verdict told = *this;
    told.contestant_message_ = FormatMessage(format, {MessageArgument(arguments)...});
    return told;
  }

 private:
  Kind kind_ = Kind::kNone;
  double score_ = 0;
  std::string message_;
  std::string contestant_message_;
};

template <typename... Arguments>
Verdict Accepted(std::string_view format = {}, const Arguments&... arguments) {
  return Verdict(Verdict::Kind::kAccepted, FormatMessage(format, {MessageArgument(arguments)...}));
}
template <typename... Arguments>
Verdict WrongAnswer(std::string_view format, const Arguments&... arguments) {
  return Verdict(Verdict::Kind::kWrongAnswer,
                 FormatMessage(format, {MessageArgument(arguments)...}));
}
// A wrong answer wherever the protocol has no presentation error.
template <typename... Arguments>
Verdict PresentationError(std::string_view format, const Arguments&... arguments) {
  return Verdict(Verdict::Kind::kPresentationError,
                 FormatMessage(format, {MessageArgument(arguments)...}));
}
// Accepted in part: `score` in [0, 1] (anything else is a failure on the jury's side). A score
// of exactly 1 or 0 stays a partial verdict, as the jury said.
template <typename... Arguments>
Verdict Partial(double score, std::string_view format = {}, const Arguments&... arguments) {
  return Verdict(Verdict::Kind::kPartial, FormatMessage(format, {MessageArgument(arguments)...}),
                 score);
}
template <typename... Arguments>
Verdict JuryFailure(std::string_view format, const Arguments&... arguments) {
  return Verdict(Verdict::Kind::kJuryFailure,
                 FormatMessage(format, {MessageArgument(arguments)...}));
}

// Ends the run at once with `verdict`, from anywhere in the checker (the objects on the way are
// destroyed as by an exception, which the checker should let pass: the verdict is decided here,
// whatever a catch does after).
[[noreturn]] void End(const Verdict& verdict);

// One of the three files, read front to back. Reads that skip whitespace skip the package
// format's: space, tab, line feed, vertical tab, form feed and carriage return.
class Source {
 public:
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;

  // The next token (whitespace skipped before it, none taken after it).
  std::string ReadWord();
  // An integer of any length: [+-]? digits.
  Number ReadInteger();
  Number ReadInteger(const Number& min, const Number& max);
  // An integer that must lie in [min, max] (by default, that fits 64 bits).
  int64_t ReadInt(int64_t min = INT64_MIN, int64_t max = INT64_MAX);
  // A real number, exactly its decimal value.
  Number ReadReal(Grammar grammar = Grammar::kPackage);
  Number ReadReal(const Number& min, const Number& max, Grammar grammar = Grammar::kPackage);
  // The bytes up to the next line feed (a carriage return before it left out), which is taken
  // too; at the end of the file, what is left when something is. No whitespace is skipped.
  std::string ReadLine();
  // The next byte, whatever it is. No whitespace is skipped.
  char ReadChar();

  // Expectations, with no whitespace skipped: one space; a line end (a line feed, or a carriage
  // return and a line feed); the end of the file, with nothing at all left.
  void ExpectSpace();
  void ExpectEndOfLine();
  void ExpectEndOfFile();

  // Skips whitespace and tells whether a token follows.
  bool HasToken();
  // Skips the rest of the file: an accepted verdict then ignores whatever it held.
  void SkipRest();

  // A fault of this file at the last token read: in the output a wrong answer, in the input or
  // the answer a failure on the jury's side; the message names the file and the place.
  template <typename... Arguments>
  [[noreturn]] void Blame(std::string_view format, const Arguments&... arguments) {
    BlameMessage(FormatMessage(format, {MessageArgument(arguments)...}));
  }
  [[noreturn]] void BlameMessage(const std::string& message);

  const Place& place() const;
  Role role() const;
  // How messages name the file ("output", "answer", "input").
  std::string_view name() const;

  const Limits& limits() const;
  void SetLimits(const Limits& limits);

 private:
  friend class detail::Reader;
  explicit Source(detail::Reader& reader) : reader_(reader) {}
  detail::Reader& reader_;
};

// The three files of one run.
struct Files {
  Source& input;
  Source& output;
  Source& answer;
};

namespace entry {
// The jury's checker, defined by REALCHECK_CHECKER.
Verdict Check(Files& files);
}  // namespace entry

}  // namespace realcheck::checker

// Makes `function`, a Verdict (Files&), the checker of the program; at namespace scope, outside
// any namespace of the checker's own.
#define REALCHECK_CHECKER(function)                                    \
  static ::realcheck::checker::Verdict (*const realcheck_jury_check_)( \
      ::realcheck::checker::Files&) = function;                        \
  ::realcheck::checker::Verdict realcheck::checker::entry::Check(      \
      ::realcheck::checker::Files& files) {                            \
    return realcheck_jury_check_(files);                               \
  }

#endif  // REALCHECK_CHECKER_H_
