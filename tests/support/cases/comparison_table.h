// The comparison table that every way of running the checker must pass: an output and an answer,
// and the verdict the pair gets. The answer file is always named ans.txt, as the comments of the
// jury's faults show.
#ifndef REALCHECK_TESTS_SUPPORT_CASES_COMPARISON_TABLE_H_
#define REALCHECK_TESTS_SUPPORT_CASES_COMPARISON_TABLE_H_

#include <string>
#include <vector>

#include "tests/support/texts/texts.h"

namespace realcheck::support {

// Pairs the raw bytes of an output and an answer with the verdict expected for them, as a table
// built anew at each call. Faults in the output are expected as presentation errors, and faults in
// the answer as failures whose comment carries the answer's file name. A test using the table must
// therefore store the answer under this name. The rows spell the name out themselves, so changing
// it here means changing it in them too.
inline constexpr const char* kComparisonAnswerName = "ans.txt";

struct ComparisonRow {
  std::string name;
  // Raw bytes, possibly with a zero byte inside, so they must be written by length and without
  // translating line ends.
  std::string output;
  std::string answer;
  ExpectedVerdict verdict;
};

// The bytes from `first` to `last`.
inline std::string Bytes(int first, int last) {
  std::string bytes;
  // Both ends are included, so Bytes(1, 8) gives eight bytes, and a first above last gives none.
  // The int counter lets last be 255, which a char counter might never get past.
  for (int b = first; b <= last; ++b) bytes += static_cast<char>(b);
  return bytes;
}

// Several rows fix which fault wins when there are two. An empty answer is reported even if the
// output is malformed, and a wrong number is reported before the word after it. At the tolerance,
// 0.9999 against 1 passes while 1.0001 against 1 does not, although both differ by 0.0001 on
// paper.
inline std::vector<ComparisonRow> ComparisonRows() {
  using namespace std::string_literals;
  // Some literals are split because a hexadecimal escape takes every hex digit after it: "\x1a"
  // followed directly by 5 would be read as one escape. The s suffix keeps the zero byte in "2
  // \0". The row with every control byte leaves out 9, 10 and 13, which are blanks and would split
  // the token, and 26, which would end the text.
  return {
      {"WrongAnswer", "1.5", "2", Wrong("1.5000000000", "2.0000000000")},
      {"DifferenceEqualToTolerance", "0.0001", "0", Wrong("0.0001000000", "0.0000000000")},
      {"JustInsideBelow", "0.9999", "1", Accepted()},
      {"JustOutsideAbove", "1.0001", "1", Wrong("1.0001000000", "1.0000000000")},
      {"InsideAbove", "2.50009", "2.5", Accepted()},
      {"SecondNumberAfterAccepted", "2 3", "2", Presentation(kExtraOutput)},
      {"WordAfterWrongNumberUnread", "5 word", "2", Wrong("5.0000000000", "2.0000000000")},
      {"NegativeZero", "-0", "1", Wrong("-0.0000000000", "1.0000000000")},
      {"NotANumber", "abc", "2", Presentation(NotReal("abc"))},
      {"EmptyOutput", "", "2", Presentation(kUnexpectedEnd)},
      {"BlankOutput", " \t\r\n", "2", Presentation(kUnexpectedEnd)},
      {"EmptyAnswer", "2", "", Failure(WithName(kUnexpectedEnd, "ans.txt"))},
      {"MalformedAnswer", "2", "x2", Failure(WithName(NotReal("x2"), "ans.txt"))},
      {"EmptyAnswerBeforeBadOutput", "abc", "", Failure(WithName(kUnexpectedEnd, "ans.txt"))},
      {"BlanksAfterAccepted", "\r\n 2 \t\r\n  ", "2", Accepted()},
      {"FormFeedAfterAccepted", "2 \f", "2", Presentation(kExtraOutput)},
      {"NulAfterAccepted", "2 \0"s, "2", Presentation(kExtraOutput)},
      {"LetterAfterAccepted", "2\nx", "2", Presentation(kExtraOutput)},
      {"EndMarkerHidesTail", "2 \x1a garbage", "2", Accepted()},
      {"EndMarkerCutsNumber",
       "1\x1a"
       "5",
       "15", Wrong("1.0000000000", "15.0000000000")},
      {"EndMarkerFirst",
       "\x1a"
       "2",
       "2", Presentation(kUnexpectedEnd)},
      {"EndMarkerFirstInAnswer", "2",
       "\x1a"
       "2",
       Failure(WithName(kUnexpectedEnd, "ans.txt"))},
      {"AnswerGarbageUnread", "2", "2 garbage \x01 \xff", Accepted()},
      {"AnswerSecondTokenTooLongUnread", "2", "2 " + std::string(300, '7'), Accepted()},
      {"OppositeEndsOfRange", "-1e4932", "1e4932",
       Wrong("-1.00000000000000000E+4932", " 1.00000000000000000E+4932")},
      {"TokenOf255Accepted", std::string(255, '0'), "0", Accepted()},
      {"TokenOf256", std::string(256, '0'), "0", Presentation(kTooLong)},
      {"AnswerTokenOf256", "0", std::string(256, '0'), Failure(WithName(kTooLong, "ans.txt"))},
      {"ControlByteInToken",
       "a\x01"
       "b",
       "2",

       Presentation(NotReal("a\x01"
                            "b"))},
      {"EscapeInToken", "\x1b[31m\x7f", "2", Presentation(NotReal("\x1b[31m\x7f"))},
      // Bytes whose characters a judge may refuse in a message: byte 127 and the code page 866
      // characters below U+00C0 (degree sign, middle dot, currency sign, no-break space).
      {"DeleteInToken", "1\x7f", "2", Presentation(NotReal("1\x7f"))},
      {"DegreeSignInToken", "1\xf8", "2", Presentation(NotReal("1\xf8"))},
      {"MiddleDotInToken", "1\xfa", "2", Presentation(NotReal("1\xfa"))},
      {"CurrencySignInToken", "1\xfd", "2", Presentation(NotReal("1\xfd"))},
      {"NoBreakSpaceInToken", "1\xff", "2", Presentation(NotReal("1\xff"))},
      {"EveryControlByteInToken", Bytes(1, 8) + Bytes(11, 12) + Bytes(14, 25) + Bytes(27, 31), "2",
       Presentation(NotReal(Bytes(1, 8) + Bytes(11, 12) + Bytes(14, 25) + Bytes(27, 31)))},
      {"Cp866InToken", "\x8f\xe0\xa8", "2", Presentation(NotReal("\x8f\xe0\xa8"))},
  };
}

}  // namespace realcheck::support

#endif  // REALCHECK_TESTS_SUPPORT_CASES_COMPARISON_TABLE_H_
