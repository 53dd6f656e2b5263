// The form CMS is given text in: every one of the 256 bytes, and whole texts.
#include "library/protocols/cms_text.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/support/texts/texts.h"

namespace realcheck {
namespace {

// Each call starts a fresh line, so nothing carries over from an earlier one. The result is an
// owned copy because a view would not outlive the local line.
std::string CmsOf(std::string_view cp866) {
  MessageText line;
  AppendCmsText(line, cp866);
  return std::string(line.view());
}

// Whether UTF-8 text holds only what CMS accepts: no control character (U+0000 to U+001F, U+007F),
// nothing in U+0080..U+00BF.
bool CmsAccepts(const std::string& utf8) {
  for (char c : utf8) {
    // Where plain char is signed, every byte from 0x80 up would be negative, count as below 0x20
    // and make Cyrillic text fail, so the tests need the unsigned value.
    const auto byte = static_cast<uint8_t>(c);
    if (byte < 0x20 || byte == 0x7F) return false;
    // U+0080..U+00BF are the two-byte sequences C2 80 .. C2 BF.
    if (byte == 0xC2) return false;
  }
  return true;
}

TEST(CmsTextTest, EveryByteIsAccepted) {
  for (int b = 0; b < 256; ++b) {
    const std::string shown = CmsOf(std::string(1, static_cast<char>(b)));
    EXPECT_TRUE(CmsAccepts(shown)) << "byte " << b << " shown as " << shown;
  }
}

struct CmsRow {
  std::string name;
  int byte;
  std::string shown;
};

void PrintTo(const CmsRow& row, std::ostream* os) { *os << row.name; }

class CmsByteTest : public testing::TestWithParam<CmsRow> {};

TEST_P(CmsByteTest, Shown) {
  EXPECT_EQ(CmsOf(std::string(1, static_cast<char>(GetParam().byte))), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, CmsByteTest,
    testing::Values(CmsRow{"Nul", 0x00, "^@"}, CmsRow{"Tab", 0x09, "^I"},
                    CmsRow{"Escape", 0x1B, "^["}, CmsRow{"UnitSeparator", 0x1F, "^_"},
                    CmsRow{"Space", 0x20, " "}, CmsRow{"Tilde", 0x7E, "~"},
                    CmsRow{"Delete", 0x7F, "^?"}, CmsRow{"CyrillicA", 0x80, "А"},
                    CmsRow{"CyrillicYa", 0xEF, "я"}, CmsRow{"Degree", 0xF8, "\\u00B0"},
                    CmsRow{"BulletOperator", 0xF9, "∙"}, CmsRow{"MiddleDot", 0xFA, "\\u00B7"},
                    CmsRow{"SquareRoot", 0xFB, "√"}, CmsRow{"Numero", 0xFC, "№"},
                    CmsRow{"Currency", 0xFD, "\\u00A4"}, CmsRow{"BlackSquare", 0xFE, "■"},
                    CmsRow{"NoBreakSpace", 0xFF, "\\u00A0"}),
    [](const auto& row) { return row.param.name; });

TEST(CmsTextTest, MixedText) {
  EXPECT_EQ(CmsOf(support::Cp("Вместо 1") + "\xF8\x01"), "Вместо 1\\u00B0^A");
}

}  // namespace
}  // namespace realcheck
