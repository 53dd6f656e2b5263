/*
 * Replaces the fixed Russian words of verdict names and comments with English ones from two
 * constant tables. A name has to equal a row's text whole, while a comment is recognised by its
 * opening words and its variable parts are copied byte for byte. EnglishLine joins the two
 * results.
 */
#include "library/protocols/english_gloss.h"

#include <string_view>

#include "library/text/code_page.h"

namespace realcheck {

namespace {

struct NameGloss {
  ShortText russian;
  std::string_view english;
};

// The keys are converted to code page 866 because the names they are compared with are in that
// encoding.
constexpr NameGloss kNames[] = {
    {Cp866(u8"ok"), "ok"},
    {Cp866(u8"PC Частично-верный ответ"), "PC Partially correct answer"},
    {Cp866(u8"WA Неверный ответ"), "WA Wrong answer"},
    {Cp866(u8"PE Неверный формат вывода"), "PE Presentation error"},
    {Cp866(u8"Облом"), "Failure on the jury's side"},
};

// A comment is `lead`, then a part taken from elsewhere, then optionally `middle` and a second
// such part. Every comment the checker writes starts with fixed words, so the first row whose
// lead begins the comment is its shape. A middle missing (a comment cut at 255 characters) leaves
// the rest as it is.
struct CommentGloss {
  ShortText russian_lead;
  // Empty when the comment has a single variable part; everything after the lead is then copied
  // unchanged.
  ShortText russian_middle;
  std::string_view english_lead;
  std::string_view english_middle;
};

// The first matching row wins. No lead here is the beginning of another, so the order is free now,
// but a new row with a shorter, more general lead must stand after the specific ones. Spaces at
// the ends of leads and middles count, since the copied part follows directly.
constexpr CommentGloss kComments[] = {
    {Cp866(u8"Лишняя информация в выходном файле"), {}, "Extra data in the output file", {}},
    {Cp866(u8"PE Неожиданный конец файла"), {}, "PE Unexpected end of file", {}},
    {Cp866(u8"PE Слишком длинная строка во входном файле"),
     {},
     "PE A token longer than 255 characters",
     {}},
    {Cp866(u8"PE Отсутствует файл "), {}, "PE Missing file ", {}},
    {Cp866(u8"Ошибка чтения "), {}, "Cannot read ", {}},
    {Cp866(u8"Ошибка открытия (нет доступа) "), {}, "Cannot open (no access) ", {}},
    {Cp866(u8"Ошибка открытия (слишком много открытых файлов) "),
     {},
     "Cannot open (too many open files) ",
     {}},
    {Cp866(u8"Ошибка открытия (ошибка ввода-вывода) "),
     {},
     "Cannot open (input/output error) ",
     {}},
    {Cp866(u8"Ошибка открытия (код ошибки "), Cp866(u8") "), "Cannot open (error code ", ") "},
    {Cp866(u8"PE Вместо \""), Cp866(u8"\" ожидалось вещественное"),
     "PE A real number expected instead of \"", "\""},
    {Cp866(u8"Вместо "), Cp866(u8" должно быть "), "Found ", ", expected "},
    {Cp866(u8"Невозможно создать файл результатов"), {}, "Cannot write the result file", {}},
    {Cp866(u8"Неизвестный код ???"), {}, "Unknown verdict code ???", {}},
    {Cp866(u8"Программа должна запускаться с параметрами: "), {}, "Usage: ", {}},
    {Cp866(u8"Неизвестный параметр "), {}, "Unknown argument ", {}},
};

}  // namespace

MessageText EnglishName(const ShortText& name) {
  MessageText text;
  for (const NameGloss& row : kNames) {
    if (row.russian == name) return text.Append(row.english);
  }
  // An unknown name passes through in its original encoding.
  return text.Append(name);
}

MessageText EnglishComment(const ShortText& comment) {
  MessageText text;
  const std::string_view whole = comment.view();
  for (const CommentGloss& row : kComments) {
    // substr stops at the end of the comment, so a comment shorter than the lead simply compares
    // unequal.
    if (whole.substr(0, row.russian_lead.size()) != row.russian_lead.view()) continue;
    text.Append(row.english_lead);
    std::string_view rest = whole.substr(row.russian_lead.size());
    // The search starts after the lead and takes the first occurrence. For "Вместо 1.5 должно быть
    // 2" the rest is "1.5 должно быть 2" and the middle is found at offset 3, which gives "Found
    // 1.5, expected 2".
    const size_t middle =
        row.russian_middle.empty() ? std::string_view::npos : rest.find(row.russian_middle.view());
    if (middle != std::string_view::npos) {
      text.Append(rest.substr(0, middle)).Append(row.english_middle);
      rest.remove_prefix(middle + row.russian_middle.size());
    }
    return text.Append(rest);
  }
  return text.Append(comment);
}

// The result can mix ASCII with code page 866 bytes from the copied parts, so it is not UTF-8 yet;
// JudgeMessage hands it to AppendShown for that reason.
MessageText EnglishLine(const ShortText& name, const ShortText& comment) {
  MessageText line = EnglishName(name);
  if (!comment.empty()) line.Append(": ").Append(EnglishComment(comment).view());
  return line;
}

}  // namespace realcheck
