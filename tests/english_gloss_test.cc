// The English gloss of every verdict name and of every shape of comment the checker writes.
#include "library/protocols/english_gloss.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/support/texts/texts.h"

namespace realcheck {
namespace {

using support::Cp;

// One case of a gloss test. The name also becomes the googletest name of the row, so within a
// suite it has to be unique and made of letters, digits and underscores.
struct GlossRow {
  std::string name;
  std::string russian;  // UTF-8 here; the checker's texts are code page 866
  std::string english;  // what is kept from the comment is code page 866 too
};

// googletest finds this through the namespace of GlossRow and shows the row's name on a failure
// instead of its generic rendering of the struct.
void PrintTo(const GlossRow& row, std::ostream* os) { *os << row.name; }

// The gloss of the row's Russian is its English.
void ExpectGloss(MessageText (*gloss)(const ShortText&), const GlossRow& row) {
  // Cp is applied to both sides, so code page 866 bytes are compared, including any Cyrillic that
  // the gloss keeps, such as a file name.
  EXPECT_EQ(gloss(ShortText(Cp(row.russian))).view(), Cp(row.english));
}

// The instantiated rows run as Comments/CommentGlossTest, so the plain TEST further down can use
// the bare suite name without clashing with this fixture.
class CommentGlossTest : public testing::TestWithParam<GlossRow> {};

TEST_P(CommentGlossTest, Translates) { ExpectGloss(EnglishComment, GetParam()); }

// The rows fix what is carried over untouched: a leading PE, a file name in brackets, and the
// second blank before the number in WrongAnswerScientific. A text of no known shape, as in
// NotOurs, comes back as it is, and so does an empty one.
INSTANTIATE_TEST_SUITE_P(
    Comments, CommentGlossTest,
    testing::Values(
        GlossRow{"Empty", "", ""},
        GlossRow{"WrongAnswer", "Вместо 1.5000000000 должно быть 2.0000000000",
                 "Found 1.5000000000, expected 2.0000000000"},
        GlossRow{"WrongAnswerScientific",
                 "Вместо  1.00000000000000000E+0040 должно быть -2.0000000000",
                 "Found  1.00000000000000000E+0040, expected -2.0000000000"},
        GlossRow{"ExtraOutput", "Лишняя информация в выходном файле",
                 "Extra data in the output file"},
        GlossRow{"UnexpectedEnd", "PE Неожиданный конец файла", "PE Unexpected end of file"},
        GlossRow{"UnexpectedEndOfAnswer", "PE Неожиданный конец файла (answer.txt)",
                 "PE Unexpected end of file (answer.txt)"},
        GlossRow{"TooLong", "PE Слишком длинная строка во входном файле",
                 "PE A token longer than 255 characters"},
        GlossRow{"MissingFile", "PE Отсутствует файл выход.txt", "PE Missing file выход.txt"},
        GlossRow{"ReadErrorOfAnswer", "Ошибка чтения dir (dir)", "Cannot read dir (dir)"},
        GlossRow{"NoAccess", "Ошибка открытия (нет доступа) out", "Cannot open (no access) out"},
        GlossRow{"TooManyFiles", "Ошибка открытия (слишком много открытых файлов) out",
                 "Cannot open (too many open files) out"},
        GlossRow{"IoError", "Ошибка открытия (ошибка ввода-вывода) out",
                 "Cannot open (input/output error) out"},
        GlossRow{"OtherOpenError", "Ошибка открытия (код ошибки 19) out",
                 "Cannot open (error code 19) out"},
        GlossRow{"NotANumber", "PE Вместо \"abc\" ожидалось вещественное",
                 "PE A real number expected instead of \"abc\""},
        // The token may hold quotation marks, but never a blank: the first quotation mark and
        // blank after it close it.
        GlossRow{"NotANumberWithQuotes", "PE Вместо \"a\"b\"\" ожидалось вещественное",
                 "PE A real number expected instead of \"a\"b\"\""},
        GlossRow{"TokenLikeTheWords", "PE Вместо \"должно\" ожидалось вещественное",
                 "PE A real number expected instead of \"должно\""},
        GlossRow{"NotANumberInAnswer", "PE Вместо \"x\" ожидалось вещественное (ans)",
                 "PE A real number expected instead of \"x\" (ans)"},
        GlossRow{"CannotWrite", "Невозможно создать файл результатов (fb/judgemessage.txt)",
                 "Cannot write the result file (fb/judgemessage.txt)"},
        GlossRow{"UnknownCode", "Неизвестный код ???", "Unknown verdict code ???"},
        GlossRow{"Usage", "Программа должна запускаться с параметрами: <A> <B>", "Usage: <A> <B>"},
        GlossRow{"UnknownArgument", "Неизвестный параметр float_tolerance",
                 "Unknown argument float_tolerance"},
        GlossRow{"NotOurs", "что-то другое", "что-то другое"}),
    [](const auto& row) { return row.param.name; });

// A token long enough that the comment is cut before its closing words: the rest stays whole.
TEST(CommentGlossTest, CutComment) {
  // In code page 866 the opening words take 11 bytes, so only 244 of the 250 sevens fit in 255,
  // and the closing quotation mark is lost too.
  const std::string token(250, '7');
  const ShortText comment(Cp("PE Вместо \"" + token + "\" ожидалось вещественное"));
  // The expected text below is built from the cut comment, so the test stops here if the cut is
  // not where it is assumed to be.
  ASSERT_EQ(comment.size(), 255u);
  // The result outgrows its source: 38 characters of English and 244 sevens make 282, so a gloss
  // must hold more than 255. The prefix is measured after Cp because in UTF-8 its six Cyrillic
  // letters take two bytes each.
  EXPECT_EQ(EnglishComment(comment).view(),
            "PE A real number expected instead of \"" +
                std::string(comment.view().substr(Cp("PE Вместо \"").size())));
}

class NameGlossTest : public testing::TestWithParam<GlossRow> {};

TEST_P(NameGlossTest, Translates) { ExpectGloss(EnglishName, GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Names, NameGlossTest,
    testing::Values(GlossRow{"Ok", "ok", "ok"},
                    GlossRow{"Partial", "PC Частично-верный ответ", "PC Partially correct answer"},
                    GlossRow{"WrongAnswer", "WA Неверный ответ", "WA Wrong answer"},
                    GlossRow{"Presentation", "PE Неверный формат вывода", "PE Presentation error"},
                    GlossRow{"Fail", "Облом", "Failure on the jury's side"},
                    GlossRow{"NotOurs", "Имя", "Имя"}),
    [](const auto& row) { return row.param.name; });

// An empty comment must not leave a colon and a blank behind the name.
TEST(EnglishLineTest, NameAloneWithoutComment) {
  EXPECT_EQ(EnglishLine(ShortText("ok"), ShortText()).view(), "ok");
}

// Each half is glossed on its own and the two are joined by a colon and a blank; the comment keeps
// its PE although the name already has one.
TEST(EnglishLineTest, NameThenComment) {
  EXPECT_EQ(EnglishLine(ShortText(Cp("PE Неверный формат вывода")),
                        ShortText(Cp("PE Неожиданный конец файла")))
                .view(),
            "PE Presentation error: PE Unexpected end of file");
}

}  // namespace
}  // namespace realcheck
