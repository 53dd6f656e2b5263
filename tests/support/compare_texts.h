// What the comparison's judge message says, typed here apart from the library: the suites of the
// engine and of the programs around it build their expected messages from these pieces. The
// files are named "the answer" and "the output", as the programs name them.
#ifndef REALCHECK_TESTS_SUPPORT_COMPARE_TEXTS_H_
#define REALCHECK_TESTS_SUPPORT_COMPARE_TEXTS_H_

#include <cstdint>
#include <string>

namespace realcheck::support::compare_texts {

struct Where {
  uint64_t line = 1;
  uint64_t column = 1;
};

inline std::string At(Where w) {
  return "line " + std::to_string(w.line) + ", column " + std::to_string(w.column);
}

// "At line 1, column 3 of the output and line 1, column 5 of the answer."
inline std::string Both(Where output, Where answer) {
  return "At " + At(output) + " of the output and " + At(answer) + " of the answer.\n";
}

// `shown` is the token as quoted in the message, quotes and any cut mark included.
inline std::string Has(const std::string& file, const std::string& shown) {
  return "  the " + file + " has " + shown + "\n";
}

inline std::string Numbers(const std::string& difference, const std::string& allowed,
                           const std::string& kind) {
  return "  difference " + difference + ", allowed " + allowed + " by the " + kind + " tolerance\n";
}

// The end of that line after a difference cut short: its mark, its exponent ("e+21"), the rest.
inline std::string NumbersAfterCut(const std::string& exponent, const std::string& allowed,
                                   const std::string& kind) {
  return "\xE2\x80\xA6" + exponent + ", allowed " + allowed + " by the " + kind + " tolerance\n";
}

inline std::string Tokens(uint64_t n) {
  return std::to_string(n) + (n == 1 ? " token" : " tokens");
}

inline std::string AcceptedStrings(uint64_t tokens) {
  return "Accepted: " + Tokens(tokens) + " compared " +
         (tokens == 1 ? "as a string" : "as strings") + ".\n";
}

// "1 token compared, as a number.", "2 tokens compared, 1 of them as a number."
inline std::string AcceptedNumbers(uint64_t tokens, uint64_t numbers) {
  if (tokens == 1) {
    return std::string("Accepted: 1 token compared, ") +
           (numbers == 1 ? "as a number" : "as a string") + ".\n";
  }
  return "Accepted: " + Tokens(tokens) + " compared, " + std::to_string(numbers) + " of them as " +
         (numbers == 1 ? "a number" : "numbers") + ".\n";
}

// Every message's last line; `arguments` as given, joined by spaces, "" for none.
inline std::string Arguments(const std::string& arguments) {
  return "Arguments: " + (arguments.empty() ? std::string("none") : arguments) + "\n";
}

// After a rejection, where the files hold different numbers of tokens.
inline std::string TokenCounts(uint64_t output, uint64_t answer) {
  return "The token counts differ: the output holds " + Tokens(output) + ", and the answer " +
         std::to_string(answer) + ".\n";
}

// Where two numbers differ as strings because no tolerance was given.
inline const char kNoTolerance[] =
    "Both are numbers, but no tolerance was given, so they were compared as text.\n";

inline std::string ClosestCall(uint64_t token) {
  return "The closest call: token " + std::to_string(token) + ".\n";
}

inline const char kAllEqual[] = "Every number equals that of the answer exactly.\n";

inline std::string Differs(uint64_t token) {
  return "Rejected: token " + std::to_string(token) + " differs from that of the answer.\n";
}

inline std::string Beyond(uint64_t token) {
  return "Rejected: token " + std::to_string(token) + " is beyond the tolerance.\n";
}

inline std::string NotANumber(uint64_t token) {
  return "Rejected: token " + std::to_string(token) +
         " of the output is not a number, and that of the answer is.\n";
}

// `ended` is "output" or "answer".
inline std::string EndedBefore(const std::string& ended, uint64_t token, Where next) {
  const std::string going = ended == "output" ? "answer" : "output";
  return "Rejected: the " + ended + " ended before token " + std::to_string(token) + ", and the " +
         going + " did not.\nToken " + std::to_string(token) + " of the " + going + " is at " +
         At(next) + ":\n";
}

inline std::string OutputTooLong(uint64_t token, Where where) {
  return "Rejected: token " + std::to_string(token) +
         " of the output is longer than 1048576 bytes.\nIt starts at " + At(where) +
         " of the output:\n";
}

inline std::string AnswerTooLong(uint64_t token, Where where) {
  return "Failure: token " + std::to_string(token) +
         " of the answer is longer than 1048576 bytes.\nIt starts at " + At(where) +
         " of the answer:\n";
}

inline std::string Unreadable(const std::string& file, uint64_t after_bytes) {
  return "Failure: the " + file + " could not be read after " + std::to_string(after_bytes) +
         " bytes.\n";
}

// `after_token` 0 for the run before the first token.
inline std::string SpaceDiffers(uint64_t after_token, Where output, Where answer) {
  const std::string where =
      after_token == 0 ? "before the first token" : "after token " + std::to_string(after_token);
  return "Rejected: the whitespace " + where + " differs from that of the answer.\n" +
         "The runs first differ at " + At(output) + " of the output and " + At(answer) +
         " of the answer.\n";
}

// `not_numbers` of the `rejected` are output tokens that are not numbers.
inline std::string InAll(uint64_t rejected, uint64_t numbers, uint64_t not_numbers = 0) {
  std::string text = "In all, " + std::to_string(rejected) + " of " + std::to_string(numbers) +
                     (numbers == 1 ? " number" : " numbers") + (rejected == 1 ? " is" : " are") +
                     " rejected";
  if (not_numbers != 0) {
    text += ", " + std::to_string(not_numbers) + " of them as not a number in the output";
  }
  return text + ".\n";
}

inline std::string Farthest(uint64_t token) {
  return "The farthest beyond the tolerance: token " + std::to_string(token) + ".\n";
}

}  // namespace realcheck::support::compare_texts

#endif  // REALCHECK_TESTS_SUPPORT_COMPARE_TEXTS_H_
