// The message table: every verdict name and every shape of comment, in Russian and in English,
// from the parts a comment takes from files and the command line.
#include "library/text/messages.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/support/texts/texts.h"

namespace realcheck {
namespace {

using support::Cp;

// A comment of the entry, its parts typed in UTF-8.
Comment Of(Message message, std::string_view part = "", std::string_view rest = "") {
  // Order matters to a message with two parts. For kWrongAnswer part is the value found and rest
  // the value expected, so 1.5000000000 and 2.0000000000 give "Found 1.5000000000, expected
  // 2.0000000000"; for kOpenErrorCode they are the error code and the file. Cp converts before
  // ShortText is built, so lengths count code page 866 bytes, one for a Cyrillic letter, not the
  // two of UTF-8.
  return Comment{message, ShortText(Cp(part)), ShortText(Cp(rest))};
}

// The file is shown in parentheses at the end of the text, whatever the part is: an empty part
// with answer.txt gives "PE Unexpected end of file (answer.txt)", and dir for both gives "Cannot
// read dir (dir)".
Comment Named(Message message, std::string_view part, std::string_view file) {
  return NamingFile(Of(message, part), ShortText(Cp(file)));
}

struct CommentRow {
  // Ends the name of the test, where gtest accepts only letters, digits and underscores and wants
  // no two alike.
  std::string name;
  Comment comment;
  std::string russian;  // UTF-8 here; the programs' texts are code page 866
  std::string english;  // what is kept from the parts is code page 866 too
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of CommentRow;
// without it a failure would show the row as raw bytes.
void PrintTo(const CommentRow& row, std::ostream* os) { *os << row.name; }

// The cut tests further down use this suite name with plain TEST. They do not clash, because the
// tests made from the rows run under the name Comments/CommentTest.
class CommentTest : public testing::TestWithParam<CommentRow> {};

TEST_P(CommentTest, InRussianAndInEnglish) {
  const CommentRow& row = GetParam();
  EXPECT_EQ(RussianText(row.comment).view(), Cp(row.russian));
  // The English words are ASCII, which code page 866 shares, but a kept part can be Cyrillic, as
  // the file name in MissingFile is, so the expected text goes through Cp as well.
  EXPECT_EQ(EnglishText(row.comment).view(), Cp(row.english));
}

// The two spaces after Found in WrongAnswerScientific are meant: one belongs to the sentence, the
// other is the first character of the number. NotANumberWithQuotes holds quotes inside the part,
// so the first quote after the opening one does not mark where the part ends.
INSTANTIATE_TEST_SUITE_P(
    Comments, CommentTest,
    testing::Values(
        CommentRow{"Empty", Of(Message::kFree), "", ""},
        CommentRow{"FreeTextIsKept", Of(Message::kFree, "что-то другое"), "что-то другое",
                   "что-то другое"},
        CommentRow{"WrongAnswer", Of(Message::kWrongAnswer, "1.5000000000", "2.0000000000"),
                   "Вместо 1.5000000000 должно быть 2.0000000000",
                   "Found 1.5000000000, expected 2.0000000000"},
        CommentRow{"WrongAnswerScientific",
                   Of(Message::kWrongAnswer, " 1.00000000000000000E+0040", "-2.0000000000"),
                   "Вместо  1.00000000000000000E+0040 должно быть -2.0000000000",
                   "Found  1.00000000000000000E+0040, expected -2.0000000000"},
        CommentRow{"ExtraOutput", Of(Message::kExtraOutput), "Лишняя информация в выходном файле",
                   "Extra data in the output file"},
        CommentRow{"UnexpectedEnd", Of(Message::kUnexpectedEnd), "PE Неожиданный конец файла",
                   "PE Unexpected end of file"},
        CommentRow{"UnexpectedEndOfAnswer", Named(Message::kUnexpectedEnd, "", "answer.txt"),
                   "PE Неожиданный конец файла (answer.txt)",
                   "PE Unexpected end of file (answer.txt)"},
        CommentRow{"TooLong", Of(Message::kTokenTooLong),
                   "PE Слишком длинная строка во входном файле",
                   "PE A token longer than 255 characters"},
        CommentRow{"MissingFile", Of(Message::kMissingFile, "выход.txt"),
                   "PE Отсутствует файл выход.txt", "PE Missing file выход.txt"},
        CommentRow{"ReadErrorOfAnswer", Named(Message::kReadError, "dir", "dir"),
                   "Ошибка чтения dir (dir)", "Cannot read dir (dir)"},
        CommentRow{"NoAccess", Of(Message::kOpenNoAccess, "out"),
                   "Ошибка открытия (нет доступа) out", "Cannot open (no access) out"},
        CommentRow{"TooManyFiles", Of(Message::kOpenTooManyFiles, "out"),
                   "Ошибка открытия (слишком много открытых файлов) out",
                   "Cannot open (too many open files) out"},
        CommentRow{"IoError", Of(Message::kOpenIoError, "out"),
                   "Ошибка открытия (ошибка ввода-вывода) out",
                   "Cannot open (input/output error) out"},
        CommentRow{"OtherOpenError", Of(Message::kOpenErrorCode, "19", "out"),
                   "Ошибка открытия (код ошибки 19) out", "Cannot open (error code 19) out"},
        CommentRow{"NotANumber", Of(Message::kNotANumber, "abc"),
                   "PE Вместо \"abc\" ожидалось вещественное",
                   "PE A real number expected instead of \"abc\""},
        CommentRow{"NotANumberWithQuotes", Of(Message::kNotANumber, "a\"b\""),
                   "PE Вместо \"a\"b\"\" ожидалось вещественное",
                   "PE A real number expected instead of \"a\"b\"\""},
        // A token holding the middle words' first character, or other words of the table, is
        // still only the part.
        CommentRow{"TokenLikeTheWords", Of(Message::kNotANumber, "\"должно"),
                   "PE Вместо \"\"должно\" ожидалось вещественное",
                   "PE A real number expected instead of \"\"должно\""},
        CommentRow{"NotANumberInAnswer", Named(Message::kNotANumber, "x", "ans"),
                   "PE Вместо \"x\" ожидалось вещественное (ans)",
                   "PE A real number expected instead of \"x\" (ans)"},
        CommentRow{"CannotWrite", Named(Message::kCannotCreateResult, "", "fb/judgemessage.txt"),
                   "Невозможно создать файл результатов (fb/judgemessage.txt)",
                   "Cannot write the result file (fb/judgemessage.txt)"},
        CommentRow{"UnknownCode", Of(Message::kUnknownCode), "Неизвестный код ???",
                   "Unknown verdict code ???"},
        CommentRow{"Usage", Of(Message::kUsage, "<A> <B>"),
                   "Программа должна запускаться с параметрами: <A> <B>", "Usage: <A> <B>"},
        CommentRow{"UnknownArgument", Of(Message::kUnknownArgument, "float_tolerance"),
                   "Неизвестный параметр float_tolerance", "Unknown argument float_tolerance"}),
    [](const auto& row) { return row.param.name; });

// A token long enough that the comment is cut before its middle words: the English keeps as much
// of it as the Russian did.
TEST(CommentTest, CutInThePart) {
  // The Russian text stops at 255 bytes. The words before the token and the opening quote take 11
  // of them, so 244 of the 250 sevens fit and nothing after the token is left.
  const std::string token(250, '7');
  const Comment comment = Of(Message::kNotANumber, token);
  ASSERT_EQ(RussianText(comment).view(), Cp("PE Вместо \"") + token.substr(0, 244));
  // The English lead-in is 38 characters long, so 282 are expected: the English text is not held
  // to the 255 bytes of the Russian and must not lose more of the token.
  EXPECT_EQ(EnglishText(comment).view(),
            "PE A real number expected instead of \"" + token.substr(0, 244));
}

// Middle words that the cut reached stay as the Russian had them.
TEST(CommentTest, CutInTheMiddleWords) {
  const std::string token(240, '7');
  const Comment comment = Of(Message::kNotANumber, token);
  // 255 bytes less 11 for the lead-in and 240 for the token leave 4: the closing quote, a space
  // and two letters of the next word.
  const std::string cut_middle = Cp("\" ож");
  ASSERT_EQ(RussianText(comment).view(), Cp("PE Вместо \"") + token + cut_middle);
  // With only a fragment of the middle words left, nothing is translated there: the 4 bytes are
  // carried over in code page 866 instead of becoming a lone closing quote.
  EXPECT_EQ(EnglishText(comment).view(),
            "PE A real number expected instead of \"" + token + cut_middle);
}

struct NameRow {
  std::string name;
  Message message;
  std::string russian;
  std::string english;
};

void PrintTo(const NameRow& row, std::ostream* os) { *os << row.name; }

class NameTest : public testing::TestWithParam<NameRow> {};

TEST_P(NameTest, InRussianAndInEnglish) {
  EXPECT_EQ(RussianText(GetParam().message).view(), Cp(GetParam().russian));
  // The overload for a bare message has no parts to keep, so its text is plain ASCII and is
  // compared without Cp.
  EXPECT_EQ(EnglishText(GetParam().message), GetParam().english);
}

INSTANTIATE_TEST_SUITE_P(
    Names, NameTest,
    testing::Values(NameRow{"Ok", Message::kNameOk, "ok", "ok"},
                    NameRow{"Partial", Message::kNamePartial, "PC Частично-верный ответ",
                            "PC Partially correct answer"},
                    NameRow{"WrongAnswer", Message::kNameWrongAnswer, "WA Неверный ответ",
                            "WA Wrong answer"},
                    NameRow{"Presentation", Message::kNamePresentation, "PE Неверный формат вывода",
                            "PE Presentation error"},
                    NameRow{"Fail", Message::kNameFail, "Облом", "Failure on the jury's side"}),
    [](const auto& row) { return row.param.name; });

TEST(EnglishLineTest, NameAloneWithoutComment) {
  // A default Comment adds nothing, not even the colon.
  EXPECT_EQ(EnglishLine(Message::kNameOk, Comment{}).view(), "ok");
}

TEST(EnglishLineTest, NameThenComment) {
  // The two texts are joined by a colon and a space and otherwise left alone, so PE appears twice.
  EXPECT_EQ(EnglishLine(Message::kNamePresentation, Of(Message::kUnexpectedEnd)).view(),
            "PE Presentation error: PE Unexpected end of file");
}

}  // namespace
}  // namespace realcheck
