// The shown forms of realcheck-compare's texts: what a terminal and CMS get of any bytes.
#include "library/protocols/compare_text.h"

#include <string>

#include <gtest/gtest.h>

namespace realcheck {
namespace {

using namespace std::string_literals;

// One input and the text expected for each of the two forms, kept apart because they differ for
// U+00A0 to U+00BF.
struct ShownRow {
  const char* name;
  // A std::string can hold a zero byte. The ControlBytes row needs the s suffix for this, since a
  // plain literal would end at its leading \0 and give an empty text.
  std::string text;
  std::string console;
  std::string cms;
};

class ShownTextTest : public ::testing::TestWithParam<ShownRow> {};

TEST_P(ShownTextTest, BothForms) {
  const ShownRow& row = GetParam();
  EXPECT_EQ(ShownText(row.text, ShownForm::kConsole), row.console);
  EXPECT_EQ(ShownText(row.text, ShownForm::kCms), row.cms);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ShownTextTest,
    ::testing::Values(
        ShownRow{"Ascii", "token 3 of the output", "token 3 of the output",
                 "token 3 of the output"},
        ShownRow{"ControlBytes", "\0\x01\x1b[31m\x1f\x7f"s, "^@^A^[[31m^_^?", "^@^A^[[31m^_^?"},
        // U+0085 and U+009B are C1 controls: a terminal may obey the one-byte CSI.
        ShownRow{"C1Controls", "\xc2\x85\xc2\x9b", "\\u0085\\u009B", "\\u0085\\u009B"},
        // CMS refuses U+00A0 to U+00BF too; a terminal shows them, but for the no-break space,
        // which would look like a plain one.
        ShownRow{"LatinOneBelowC0", "\xc2\xa0\xc2\xb0\xc2\xbf", "\\u00A0\xc2\xb0\xc2\xbf",
                 "\\u00A0\\u00B0\\u00BF"},
        // Invisible characters, escaped in both forms, as the comparison's messages show them.
        ShownRow{"ByteOrderMark",
                 "\xef\xbb\xbf"
                 "3.14",
                 "\\uFEFF3.14", "\\uFEFF3.14"},
        ShownRow{"ZeroWidthAndSpaces", "a\xe2\x80\x8b\xe2\x80\x83\xe3\x80\x80\xe2\x80\xa8",
                 "a\\u200B\\u2003\\u3000\\u2028", "a\\u200B\\u2003\\u3000\\u2028"},
        ShownRow{"TagCharacter", "\xf3\xa0\x80\x81", "\\U000E0001", "\\U000E0001"},
        ShownRow{"FromC0On", "\xc3\x80\xc3\xa9\xd0\x96\xe2\x88\x9e\xf0\x9f\x99\x82",
                 "\xc3\x80\xc3\xa9\xd0\x96\xe2\x88\x9e\xf0\x9f\x99\x82",
                 "\xc3\x80\xc3\xa9\xd0\x96\xe2\x88\x9e\xf0\x9f\x99\x82"},
        ShownRow{"NotUtf8", "\xff\xc0\xaf\xed\xa0\x80", "\\xFF\\xC0\\xAF\\xED\\xA0\\x80",
                 "\\xFF\\xC0\\xAF\\xED\\xA0\\x80"},
        ShownRow{"CutSequence", "a\xe2\x88", "a\\xE2\\x88", "a\\xE2\\x88"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(CmsLineTest, LinesJoinedWithoutIndent) {
  // The inner line feed and its two-space indent become " | ", both closing line feeds vanish, and
  // the degree sign takes its CMS escape.
  EXPECT_EQ(CmsLine("Rejected: token 1 differs.\n  the output has \"\xc2\xb0\"\n\n"),
            "Rejected: token 1 differs. | the output has \"\\u00B0\"");
  EXPECT_EQ(CmsLine("Accepted: 1 token compared as strings.\n"),
            "Accepted: 1 token compared as strings.");
  EXPECT_EQ(CmsLine("no line feed"), "no line feed");
  EXPECT_EQ(CmsLine(""), "");
}

TEST(ArgumentUtf8Test, PosixBytesAsTheyAre) {
  if constexpr (sizeof(platform::NativeChar) == 1) {
    EXPECT_EQ(ArgumentUtf8("float_tolerance"), "float_tolerance");
    // FF can't occur in UTF-8, yet it must pass through unescaped and unreplaced.
    EXPECT_EQ(ArgumentUtf8("\xff\xd0\x96"), "\xff\xd0\x96");
  } else {
    GTEST_SKIP() << "the Windows side decodes UTF-16";
  }
}

}  // namespace
}  // namespace realcheck
