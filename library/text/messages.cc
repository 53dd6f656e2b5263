/*
 * Keeps the wording of each message in a constant table and builds comments from it. A Message
 * value is used directly as an index, so the row order is checked at compile time. The Russian
 * comment is joined first and cut to its limit; the English gloss is then derived from that
 * finished text, so both forms keep the same amount of the variable parts. EnglishLine puts a
 * verdict's name in front of the gloss.
 */
#include "library/text/messages.h"

#include <cstddef>

#include "library/text/code_page.h"

namespace realcheck {

namespace {

// Joining adds no separators, so blanks, quotes and parentheses around the inserted parts belong
// to these words, such as the blank that ends a lead.
struct MessageEntry {
  Message message;
  ShortText russian_lead;
  ShortText russian_middle;
  std::string_view english_lead;
  std::string_view english_middle;
};

// In the order of Message, which the static_assert below holds it to.
constexpr MessageEntry kMessages[] = {
    {Message::kFree, {}, {}, {}, {}},
    {Message::kNameOk, Cp866(u8"ok"), {}, "ok", {}},
    {Message::kNamePartial,
     Cp866(u8"PC Частично-верный ответ"),
     {},
     "PC Partially correct answer",
     {}},
    {Message::kNameWrongAnswer, Cp866(u8"WA Неверный ответ"), {}, "WA Wrong answer", {}},
    {Message::kNamePresentation,
     Cp866(u8"PE Неверный формат вывода"),
     {},
     "PE Presentation error",
     {}},
    {Message::kNameFail, Cp866(u8"Облом"), {}, "Failure on the jury's side", {}},
    {Message::kExtraOutput,
     Cp866(u8"Лишняя информация в выходном файле"),
     {},
     "Extra data in the output file",
     {}},
    {Message::kUnexpectedEnd,
     Cp866(u8"PE Неожиданный конец файла"),
     {},
     "PE Unexpected end of file",
     {}},
    {Message::kTokenTooLong,
     Cp866(u8"PE Слишком длинная строка во входном файле"),
     {},
     "PE A token longer than 255 characters",
     {}},
    {Message::kMissingFile, Cp866(u8"PE Отсутствует файл "), {}, "PE Missing file ", {}},
    {Message::kReadError, Cp866(u8"Ошибка чтения "), {}, "Cannot read ", {}},
    {Message::kOpenNoAccess,
     Cp866(u8"Ошибка открытия (нет доступа) "),
     {},
     "Cannot open (no access) ",
     {}},
    {Message::kOpenTooManyFiles,
     Cp866(u8"Ошибка открытия (слишком много открытых файлов) "),
     {},
     "Cannot open (too many open files) ",
     {}},
    {Message::kOpenIoError,
     Cp866(u8"Ошибка открытия (ошибка ввода-вывода) "),
     {},
     "Cannot open (input/output error) ",
     {}},
    {Message::kOpenErrorCode, Cp866(u8"Ошибка открытия (код ошибки "), Cp866(u8") "),
     "Cannot open (error code ", ") "},
    {Message::kNotANumber, Cp866(u8"PE Вместо \""), Cp866(u8"\" ожидалось вещественное"),
     "PE A real number expected instead of \"", "\""},
    {Message::kWrongAnswer, Cp866(u8"Вместо "), Cp866(u8" должно быть "), "Found ", ", expected "},
    {Message::kCannotCreateResult,
     Cp866(u8"Невозможно создать файл результатов"),
     {},
     "Cannot write the result file",
     {}},
    {Message::kUnknownCode, Cp866(u8"Неизвестный код ???"), {}, "Unknown verdict code ???", {}},
    {Message::kUsage, Cp866(u8"Программа должна запускаться с параметрами: "), {}, "Usage: ", {}},
    {Message::kUnknownArgument, Cp866(u8"Неизвестный параметр "), {}, "Unknown argument ", {}},
    {Message::kMissingJuryFile,
     Cp866(u8"PE Неожиданный конец файла"),
     {},
     "The file does not exist",
     {}},
};

constexpr bool InOrder() {
  for (size_t i = 0; i < sizeof(kMessages) / sizeof(kMessages[0]); ++i) {
    if (static_cast<size_t>(kMessages[i].message) != i) return false;
  }
  return true;
}
// InOrder checks just the rows present, so the count is needed to catch a table that lacks its
// last rows. An enumerator added after kMissingJuryFile must replace it here.
static_assert(InOrder() && sizeof(kMessages) / sizeof(kMessages[0]) ==
                               static_cast<size_t>(Message::kMissingJuryFile) + 1,
              "kMessages holds every Message, in order");

// There is no range check: the value must be one of the enumerators.
const MessageEntry& EntryOf(Message message) { return kMessages[static_cast<size_t>(message)]; }

}  // namespace

const ShortText& RussianText(Message message) { return EntryOf(message).russian_lead; }

std::string_view EnglishText(Message message) { return EntryOf(message).english_lead; }

ShortText RussianText(const Comment& comment) {
  const MessageEntry& entry = EntryOf(comment.message);
  return Join(entry.russian_lead, comment.part, entry.russian_middle, comment.rest);
}

MessageText EnglishText(const Comment& comment) {
  const MessageEntry& entry = EntryOf(comment.message);
  // Working from the joined text shows what the cut left. With kWrongAnswer the lead takes 7
  // characters; a part of 240 leaves room for 8 of the 13 middle characters.
  const ShortText russian = RussianText(comment);
  // The lead is shorter than a whole comment, so it is always there.
  std::string_view rest = russian.view().substr(entry.russian_lead.size());
  MessageText text;
  text.Append(entry.english_lead);
  // The part itself may have been cut: after a lead of 7, a part of 250 keeps 248 characters.
  const size_t part = comment.part.size() < rest.size() ? comment.part.size() : rest.size();
  text.Append(rest.substr(0, part));
  rest.remove_prefix(part);
  const std::string_view middle = entry.russian_middle.view();
  // A middle cut short compares unequal, so it is not translated and goes out below in code page
  // 866.
  if (!middle.empty() && rest.substr(0, middle.size()) == middle) {
    text.Append(entry.english_middle);
    rest.remove_prefix(middle.size());
  }
  return text.Append(rest);
}

MessageText EnglishLine(Message name, const Comment& comment) {
  MessageText line;
  line.Append(EnglishText(name));
  const MessageText english = EnglishText(comment);
  // An empty comment, such as a default one, leaves the name alone, without a colon.
  if (!english.empty()) line.Append(": ").Append(english.view());
  return line;
}

Comment NamingFile(Comment comment, const ShortText& name) {
  // Added to the rest, the name follows the middle words. When the rest is nearly full, the name
  // or its closing parenthesis is cut off.
  comment.rest.Append(" (").Append(name).Append(")");
  return comment;
}

}  // namespace realcheck
