// What the two judges' programs must show for a verdict, typed here apart from the library: the
// output validator's exit status and judge message, and the CMS checker's outcome and message
// lines, with the English gloss both carry. Needs REALCHECK_VALIDATOR_PATH and REALCHECK_CMS_PATH,
// the built programs, defined by the build; REALCHECK_VALIDATOR and REALCHECK_CMS in the
// environment point at other builds.
#ifndef REALCHECK_TESTS_SUPPORT_TEXTS_PROTOCOLS_H_
#define REALCHECK_TESTS_SUPPORT_TEXTS_PROTOCOLS_H_

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/processes/launcher.h"
#include "tests/support/texts/texts.h"

namespace realcheck::support {

inline const std::string& ValidatorPath() {
  static const std::string path = ProgramPath("REALCHECK_VALIDATOR", REALCHECK_VALIDATOR_PATH);
  return path;
}

inline const std::string& CmsPath() {
  static const std::string path = ProgramPath("REALCHECK_CMS", REALCHECK_CMS_PATH);
  return path;
}

inline std::vector<std::string> Validator(const std::vector<std::string>& args) {
  return CommandOf(ValidatorPath(), args);
}
inline std::vector<std::string> Cms(const std::vector<std::string>& args) {
  return CommandOf(CmsPath(), args);
}

// ---- The English gloss.

inline constexpr std::string_view kEnglishNames[5] = {"ok", "PC Partially correct answer",
                                                      "WA Wrong answer", "PE Presentation error",
                                                      "Failure on the jury's side"};

// The fixed words of each comment and their English; a comment is the words of `lead`, a part
// from a file or the command line, and, when `middle` is there, those words and a second part.
struct GlossedWords {
  std::string_view lead;
  std::string_view middle;
  std::string_view english_lead;
  std::string_view english_middle;
};
inline constexpr GlossedWords kGlossedWords[] = {
    {"Лишняя информация в выходном файле", "", "Extra data in the output file", ""},
    {"PE Неожиданный конец файла", "", "PE Unexpected end of file", ""},
    {"PE Слишком длинная строка во входном файле", "", "PE A token longer than 255 characters", ""},
    {"PE Отсутствует файл ", "", "PE Missing file ", ""},
    {"Ошибка чтения ", "", "Cannot read ", ""},
    {"Ошибка открытия (нет доступа) ", "", "Cannot open (no access) ", ""},
    {"Ошибка открытия (слишком много открытых файлов) ", "", "Cannot open (too many open files) ",
     ""},
    {"Ошибка открытия (ошибка ввода-вывода) ", "", "Cannot open (input/output error) ", ""},
    {"Ошибка открытия (код ошибки ", ") ", "Cannot open (error code ", ") "},
    {"PE Вместо \"", "\" ожидалось вещественное", "PE A real number expected instead of \"", "\""},
    {"Вместо ", " должно быть ", "Found ", ", expected "},
    {"Невозможно создать файл результатов", "", "Cannot write the result file", ""},
    {"Программа должна запускаться с параметрами: ", "", "Usage: ", ""},
    {"Неизвестный параметр ", "", "Unknown argument ", ""},
};

// The English of a code page 866 comment, with the parts from files kept as they are.
inline std::string EnglishComment(std::string_view comment) {
  for (const GlossedWords& words : kGlossedWords) {
    const std::string lead = Cp(words.lead);
    if (comment.substr(0, lead.size()) != lead) continue;
    std::string english(words.english_lead);
    std::string_view rest = comment.substr(lead.size());
    const std::string middle = Cp(words.middle);
    const size_t at = middle.empty() ? std::string_view::npos : rest.find(middle);
    if (at != std::string_view::npos) {
      english += rest.substr(0, at);
      english += words.english_middle;
      rest.remove_prefix(at + middle.size());
    }
    return english + std::string(rest);
  }
  return std::string(comment);
}

// The English line of a verdict, in code page 866 where it keeps a part of a file.
inline std::string EnglishLine(const ExpectedVerdict& v) {
  std::string line(kEnglishNames[v.code]);
  if (!v.comment.empty()) line += ": " + EnglishComment(v.comment);
  return line;
}

// ---- The output validator.

inline constexpr int kValidatorAccepted = 42;
inline constexpr int kValidatorRejected = 43;

inline int ValidatorStatus(int code) {
  if (code == kAccepted) return kValidatorAccepted;
  return code == kFailure ? kFailure : kValidatorRejected;
}

// The console line as the console shows it, then its English, each ended by a line feed; in the
// English, the no-break space (byte 0xFF) is shown as \u00A0, as CMS's form has it.
inline std::string JudgeMessage(const ExpectedVerdict& v, std::string_view english) {
  std::string shown;
  for (char c : english) shown += c == '\xff' ? "\\u00A0" : Shown(std::string_view(&c, 1));
  return ConsoleLine(v) + shown + "\n";
}
inline std::string JudgeMessage(const ExpectedVerdict& v) {
  return JudgeMessage(v, EnglishLine(v));
}

inline const std::string kValidatorUsage =
    Cp("Программа должна запускаться с параметрами: "
       "<INPUT-FILE> <ANSWER-FILE> <FEEDBACK-DIR> < <OUTPUT-FILE>");
inline std::string UnknownArgument(std::string_view argument) {
  return Cut255(Cp("Неизвестный параметр ") + std::string(argument));
}
// The judge message that cannot be written, named by the folder and the file.
inline std::string CannotWriteJudgeMessage(std::string_view path) {
  return WithName(kCannotWriteResult, path);
}
inline const std::string kStandardInputName = "<stdin>";

// ---- The CMS checker.

// Code page 866 text as CMS is given it: control bytes in caret notation, the characters from
// U+0080 to U+00BF as \u and four hexadecimal digits, everything else UTF-8.
inline std::string CmsText(std::string_view cp866) {
  std::string out;
  for (char ch : cp866) {
    switch (static_cast<uint8_t>(ch)) {
      case 0xF8:
        out += "\\u00B0";
        break;
      case 0xFA:
        out += "\\u00B7";
        break;
      case 0xFD:
        out += "\\u00A4";
        break;
      case 0xFF:
        out += "\\u00A0";
        break;
      default:
        out += Shown(std::string_view(&ch, 1));
    }
  }
  return out;
}

// Whether UTF-8 text holds nothing CMS refuses: no control character (U+0000 to U+001F, U+007F),
// no code point from U+0080 to U+00BF (whose UTF-8 forms all begin with the byte C2). Line ends
// are checked apart.
inline bool CmsAcceptsLine(std::string_view utf8) {
  for (char ch : utf8) {
    const auto byte = static_cast<uint8_t>(ch);
    if (byte < 0x20 || byte == 0x7F || byte == 0xC2) return false;
  }
  return true;
}

inline std::string CmsAdminLine(const ExpectedVerdict& v, std::string_view english) {
  return "ADMIN_MESSAGE: " + CmsText(NameBytes(v.code) + Cut255(" " + v.comment + " ")) + "| " +
         CmsText(english);
}
inline std::string CmsAdminLine(const ExpectedVerdict& v) {
  return CmsAdminLine(v, EnglishLine(v));
}

// The CMS checker's English for a correct output that does not exist, whose Russian words are
// those of an empty one: the file named does not exist.
inline std::string CmsMissingFileEnglish(std::string_view name) {
  return "Failure on the jury's side: The file does not exist (" + std::string(name) + ")";
}

// Standard output: the outcome on a decision, nothing on a failure.
inline std::string CmsOutcome(const ExpectedVerdict& v) {
  if (v.code == kFailure) return "";
  return v.code == kAccepted ? "1.0\n" : "0.0\n";
}

// Standard error ("\n" line ends): the contestant's text on a decision, then the administrators'.
inline std::string CmsMessages(const ExpectedVerdict& v, std::string_view english) {
  std::string lines;
  if (v.code != kFailure) {
    lines += v.code == kAccepted ? "translate:success\n" : "translate:wrong\n";
  }
  return lines + CmsAdminLine(v, english) + "\n";
}
inline std::string CmsMessages(const ExpectedVerdict& v) { return CmsMessages(v, EnglishLine(v)); }

inline int CmsStatus(const ExpectedVerdict& v) { return v.code == kFailure ? kFailure : 0; }

inline const std::string kCmsUsage =
    Cp("Программа должна запускаться с параметрами: "
       "<INPUT-FILE> <CORRECT-OUTPUT> <CONTESTANT-OUTPUT>");

}  // namespace realcheck::support

#endif  // REALCHECK_TESTS_SUPPORT_TEXTS_PROTOCOLS_H_
