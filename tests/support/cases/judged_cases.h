// The one table of whole runs: an input, an output and an answer file, the verdict the checker
// gives them and the English line that the two judges' programs add to it. The checker's suite,
// the output validator's, the CMS checker's, the memory judge's and the browser module's all run
// every row. The answer file is always named ans.txt, as the comments of the jury's faults show.
#ifndef REALCHECK_TESTS_SUPPORT_CASES_JUDGED_CASES_H_
#define REALCHECK_TESTS_SUPPORT_CASES_JUDGED_CASES_H_

#include <string>
#include <utility>
#include <vector>

#include "tests/support/texts/texts.h"

namespace realcheck::support {

// A run's three files; `name` is a test name, letters and digits.
struct JudgedFiles {
  std::string name;
  std::string input;
  std::string output;
  std::string answer;
};

struct JudgedCase {
  JudgedFiles files;
  ExpectedVerdict verdict;
  // The English line of the verdict, typed here apart from the gloss of texts/protocols.h; code
  // page 866 where it quotes a file.
  std::string english;
};

// The bytes from `first` to `last`.
inline std::string Bytes(int first, int last) {
  std::string bytes;
  for (int b = first; b <= last; ++b) bytes += static_cast<char>(b);
  return bytes;
}

namespace judged {

// Most rows need an input file and no more: its bytes do not matter to the decision.
inline JudgedCase Row(std::string name, std::string output, std::string answer,
                      ExpectedVerdict verdict, std::string english, std::string input = "3\n") {
  return {{std::move(name), std::move(input), std::move(output), std::move(answer)},
          std::move(verdict),
          std::move(english)};
}

inline const std::string kWrong = "WA Wrong answer: Found ";
inline const std::string kRefused =
    "PE Presentation error: PE A real number expected instead of \"";
inline const std::string kExtra = "PE Presentation error: Extra data in the output file";
inline const std::string kEnd = "PE Presentation error: PE Unexpected end of file";
inline const std::string kAnswerEnd =
    "Failure on the jury's side: PE Unexpected end of file (ans.txt)";

// A token the output's number syntax refuses, and both lines for it.
inline JudgedCase Refused(std::string name, const std::string& token, std::string input = "3\n") {
  return Row(std::move(name), token, "2", Presentation(NotReal(token)), kRefused + token + "\"",
             std::move(input));
}

}  // namespace judged

inline std::vector<JudgedCase> JudgedCases() {
  using namespace std::string_literals;
  using judged::Refused;
  using judged::Row;
  const std::string kEveryControlByte = Bytes(1, 8) + Bytes(11, 12) + Bytes(14, 25) + Bytes(27, 31);
  return {
      Row("WrongAnswer", "1.5", "2", Wrong("1.5000000000", "2.0000000000"),
          judged::kWrong + "1.5000000000, expected 2.0000000000"),
      Row("DifferenceEqualToTolerance", "0.0001", "0", Wrong("0.0001000000", "0.0000000000"),
          judged::kWrong + "0.0001000000, expected 0.0000000000"),
      Row("JustInsideBelow", "0.9999", "1", Accepted(), "ok"),
      Row("JustOutsideAbove", "1.0001", "1", Wrong("1.0001000000", "1.0000000000"),
          judged::kWrong + "1.0001000000, expected 1.0000000000"),
      Row("InsideAbove", "2.50009\n", "2.5\n", Accepted(), "ok"),
      Row("SecondNumberAfterAccepted", "2 3\n", "2\n", Presentation(kExtraOutput), judged::kExtra),
      Row("WordAfterWrongNumberUnread", "5 word", "2", Wrong("5.0000000000", "2.0000000000"),
          judged::kWrong + "5.0000000000, expected 2.0000000000"),
      Row("NegativeZero", "-0", "1", Wrong("-0.0000000000", "1.0000000000"),
          judged::kWrong + "-0.0000000000, expected 1.0000000000"),
      Refused("NotANumber", "two"),
      Row("EmptyOutput", "", "2\n", Presentation(kUnexpectedEnd), judged::kEnd),
      Row("BlankOutput", " \t\r\n", "2", Presentation(kUnexpectedEnd), judged::kEnd),
      Row("EmptyAnswer", "2\n", "", Failure(WithName(kUnexpectedEnd, "ans.txt")),
          judged::kAnswerEnd),
      Row("MalformedAnswer", "2\n", "x2\n", Failure(WithName(NotReal("x2"), "ans.txt")),
          "Failure on the jury's side: PE A real number expected instead of \"x2\" (ans.txt)"),
      Row("EmptyAnswerBeforeBadOutput", "abc", "", Failure(WithName(kUnexpectedEnd, "ans.txt")),
          judged::kAnswerEnd),
      Row("BlanksAfterAccepted", "\r\n 2 \t\r\n  ", "2", Accepted(), "ok"),
      Row("FormFeedAfterAccepted", "2 \f", "2", Presentation(kExtraOutput), judged::kExtra),
      Row("NulAfterAccepted", "2 \0"s, "2", Presentation(kExtraOutput), judged::kExtra),
      Row("LetterAfterAccepted", "2\nx", "2", Presentation(kExtraOutput), judged::kExtra),
      Row("EndMarkerHidesTail", "2 \x1a garbage\n", "2\n", Accepted(), "ok"),
      Row("EndMarkerCutsNumber",
          "1\x1a"
          "5",
          "15", Wrong("1.0000000000", "15.0000000000"),
          judged::kWrong + "1.0000000000, expected 15.0000000000"),
      Row("EndMarkerFirst",
          "\x1a"
          "2",
          "2", Presentation(kUnexpectedEnd), judged::kEnd),
      Row("EndMarkerFirstInAnswer", "2",
          "\x1a"
          "2",
          Failure(WithName(kUnexpectedEnd, "ans.txt")), judged::kAnswerEnd),
      Row("AnswerGarbageUnread", "2", "2 garbage \x01 \xff", Accepted(), "ok"),
      Row("AnswerSecondTokenTooLongUnread", "2", "2 " + std::string(300, '7'), Accepted(), "ok"),
      Row("OppositeEndsOfRange", "-1e4932", "1e4932",
          Wrong("-1.00000000000000000E+4932", " 1.00000000000000000E+4932"),
          judged::kWrong + "-1.00000000000000000E+4932, expected  1.00000000000000000E+4932"),
      // A decimal exponent lies within -4998 to 4998, by the syntax, with or without an x87 unit.
      Row("ExponentAtItsLimit", "1e-4998", "0", Accepted(), "ok"),
      Row("ExponentOfFiveDigits", "1e-49980", "0", Presentation(NotReal("1e-49980")),
          judged::kRefused + "1e-49980\""),
      Row("TokenOf255Accepted", std::string(255, '0'), "0", Accepted(), "ok"),
      Row("TokenOf256", std::string(256, '7'), "7", Presentation(kTooLong),
          "PE Presentation error: PE A token longer than 255 characters"),
      Row("AnswerTokenOf256", "0", std::string(256, '0'), Failure(WithName(kTooLong, "ans.txt")),
          "Failure on the jury's side: PE A token longer than 255 characters (ans.txt)"),
      Refused("ControlByteInToken",
              "a\x01"
              "b"),
      Refused("EscapeInToken", "\x1b[31m\x7f"),
      // The token ends at the line feed: the blank is not part of it.
      Row("ControlBytesInTheToken", "1\x01\x1b[31m\x7f\n", "1\n",
          Presentation(NotReal("1\x01\x1b[31m\x7f")), judged::kRefused + "1\x01\x1b[31m\x7f\""),
      // Bytes whose characters a judge may refuse in a message: byte 127 and the code page 866
      // characters below U+00C0 (degree sign, middle dot, currency sign, no-break space).
      Refused("DeleteInToken", "1\x7f"),
      Refused("DegreeSignInToken", "1\xf8"),
      Refused("MiddleDotInToken", "1\xfa"),
      Refused("CurrencySignInToken", "1\xfd"),
      Refused("NoBreakSpaceInToken", "1\xff"),
      Refused("EveryControlByteInToken", kEveryControlByte),
      Refused("Cp866InToken", "\x8f\xe0\xa8"),
      // An input file that is empty, or holds a byte that is no text, changes nothing.
      Refused("ExponentIncomplete", "1e+", ""),
      Refused("CodePage866Bytes", "\xa2\xeb\xe5\xae\xa4", "\xff"),
  };
}

// The rows' files alone, for the suites that compare two ways of running them.
inline std::vector<JudgedFiles> JudgedTable() {
  std::vector<JudgedFiles> table;
  for (JudgedCase& row : JudgedCases()) table.push_back(std::move(row.files));
  return table;
}

}  // namespace realcheck::support

#endif  // REALCHECK_TESTS_SUPPORT_CASES_JUDGED_CASES_H_
