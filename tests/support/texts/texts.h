// What the tests expect the programs to write, typed here apart from the library so that an
// expected byte never comes from the code under test: code page 866 (typed from another codec's
// output), the verdict names, the messages, and the one place that forms a console line and the
// bytes of a result file from a verdict.
#ifndef REALCHECK_TESTS_SUPPORT_TEXTS_TEXTS_H_
#define REALCHECK_TESTS_SUPPORT_TEXTS_TEXTS_H_

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

namespace realcheck::support {

// ---- Code page 866.

// The characters of the bytes 0x80 to 0xFF, in order; every one lies in the Basic Multilingual
// Plane, so one UTF-16 unit is one code point. The last is the no-break space.
inline constexpr char16_t kCp866High[] =
    u"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмноп"
    u"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    u"рстуфхцчшщъыьэюяЁёЄєЇїЎў°∙·√№¤■\u00A0";
static_assert(sizeof(kCp866High) / sizeof(kCp866High[0]) == 128 + 1);

inline std::string Utf8Of(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

// The code page 866 bytes of a UTF-8 text the test wrote; a character outside the code page is a
// mistake in the test and stops it.
inline std::string Cp(std::string_view utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<uint8_t>(utf8[i]);
    char32_t c;
    if (lead < 0x80) {
      c = lead;
      i += 1;
    } else if ((lead & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
      c = static_cast<char32_t>(((lead & 0x1F) << 6) | (static_cast<uint8_t>(utf8[i + 1]) & 0x3F));
      i += 2;
    } else if ((lead & 0xF0) == 0xE0 && i + 2 < utf8.size()) {
      c = static_cast<char32_t>(((lead & 0x0F) << 12) |
                                ((static_cast<uint8_t>(utf8[i + 1]) & 0x3F) << 6) |
                                (static_cast<uint8_t>(utf8[i + 2]) & 0x3F));
      i += 3;
    } else {
      std::abort();
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    size_t k = 0;
    while (k < 128 && kCp866High[k] != c) ++k;
    if (k == 128) std::abort();
    out += static_cast<char>(0x80 + k);
  }
  return out;
}

// What the console shows for code page 866 bytes: UTF-8, with control bytes in caret notation.
inline std::string Shown(std::string_view cp866) {
  std::string out;
  for (char ch : cp866) {
    const auto byte = static_cast<uint8_t>(ch);
    if (byte < 0x20) {
      out += '^';
      out += static_cast<char>('@' + byte);
    } else if (byte == 0x7F) {
      out += "^?";
    } else if (byte < 0x80) {
      out += static_cast<char>(byte);
    } else {
      out += Utf8Of(kCp866High[byte - 0x80]);
    }
  }
  return out;
}

// A text as far as a comment or a console text holds it.
inline std::string Cut255(std::string text) {
  if (text.size() > 255) text.resize(255);
  return text;
}

// ---- The verdicts.

inline constexpr int kAccepted = 0;
inline constexpr int kPartial = 1;
inline constexpr int kWrongAnswer = 2;
inline constexpr int kPresentation = 3;
inline constexpr int kFailure = 4;

// The names by code, as the console shows them (UTF-8).
inline constexpr std::string_view kVerdictNames[5] = {
    "ok", "PC Частично-верный ответ", "WA Неверный ответ", "PE Неверный формат вывода", "Облом"};

inline std::string_view NameShown(int code) { return kVerdictNames[code]; }
inline std::string NameBytes(int code) { return Cp(kVerdictNames[code]); }

// ---- The messages; comments are code page 866 bytes.

inline const std::string kExtraOutput = Cp("Лишняя информация в выходном файле");
inline const std::string kUnexpectedEnd = Cp("PE Неожиданный конец файла");
inline const std::string kTooLong = Cp("PE Слишком длинная строка во входном файле");
inline const std::string kUnknownCode = Cp("Неизвестный код ???");
inline const std::string kCannotWriteResult = Cp("Невозможно создать файл результатов");
inline const std::string kUsage =
    Cp("Программа должна запускаться с параметрами: "
       "<INPUT-FILE> <OUTPUT-FILE> <ANSWER-FILE> [<Result_File>]");

// A missing output file, named as the message names it.
inline std::string Missing(std::string_view name) {
  return Cut255(Cp("PE Отсутствует файл ") + std::string(name));
}
// An output file that is there but does not open: the reason (UTF-8 here), then the name.
inline std::string OpenError(std::string_view reason, std::string_view name) {
  return Cut255(Cp("Ошибка открытия (") + Cp(reason) + ") " + std::string(name));
}
inline std::string ReadError(std::string_view name) {
  return Cut255(Cp("Ошибка чтения ") + std::string(name));
}
inline std::string NotReal(std::string_view token) {
  return Cut255(Cp("PE Вместо \"") + std::string(token) + Cp("\" ожидалось вещественное"));
}
// A wrong answer's comment: the two numbers as the checker writes them, output first.
inline const std::string kInstead = Cp("Вместо ");
inline std::string Instead(std::string_view output, std::string_view answer) {
  return Cut255(kInstead + std::string(output) + Cp(" должно быть ") + std::string(answer));
}
// A fault in a jury's file carries the file's name.
inline std::string WithName(std::string_view comment, std::string_view name) {
  return Cut255(std::string(comment) + " (" + std::string(name) + ")");
}

// A verdict as a run must report it.
struct ExpectedVerdict {
  int code = kAccepted;
  std::string comment = {};  // code page 866
};

inline ExpectedVerdict Accepted() { return {kAccepted, ""}; }
inline ExpectedVerdict Wrong(std::string_view output, std::string_view answer) {
  return {kWrongAnswer, Instead(output, answer)};
}
inline ExpectedVerdict Presentation(std::string comment) {
  return {kPresentation, std::move(comment)};
}
inline ExpectedVerdict Failure(std::string comment) { return {kFailure, std::move(comment)}; }

// The console line without a result file (UTF-8, "\n" line end): the name, then the comment
// between blanks, cut to 255 characters before control bytes are shown in caret notation.
inline std::string ConsoleLine(int code, std::string_view comment) {
  return std::string(NameShown(code)) + Shown(Cut255(" " + std::string(comment) + " ")) + "\n";
}
inline std::string ConsoleLine(const ExpectedVerdict& v) { return ConsoleLine(v.code, v.comment); }

// The three CR LF lines of a result file, from the code, the name's bytes and the comment's.
inline std::string ResultFileBytes(int code, std::string_view name, std::string_view comment) {
  std::string bytes = ".Quorvex Result Number = ";
  bytes += std::to_string(code);
  bytes += "\r\n.Result name (optinal) = ";
  bytes += name;
  bytes += "\r\n.Check Comments = ";
  bytes += comment;
  bytes += "\r\n";
  return bytes;
}
inline std::string ResultFileBytes(const ExpectedVerdict& v) {
  return ResultFileBytes(v.code, NameBytes(v.code), v.comment);
}

// The exit status of a run that wrote its result file: 0 but for the failure verdict.
inline int StatusWithResultFile(int code) { return code == kFailure ? kFailure : 0; }

}  // namespace realcheck::support

#endif  // REALCHECK_TESTS_SUPPORT_TEXTS_TEXTS_H_
