// Code page 866: the library's table against two sources of its own (a table typed from another
// codec and, where installed, the system's iconv), and the conversions of names and messages.
#include "library/text/code_page.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "library/text/short_text.h"
#include "tests/support/processes/temp_dir.h"
#include "tests/support/texts/texts.h"

namespace realcheck {
namespace {

using namespace std::string_literals;

// Three bytes are enough because the widest characters here, such as the box-drawing ones, take
// three in UTF-8. The returned length bounds the string, so no terminator is needed and byte 0
// still gives a string of one character.
std::string Utf8Of(uint8_t byte) {
  char out[3];
  return std::string(out, Utf8FromCp866(byte, out));
}

// Both tables hold only the upper half, so index 0 stands for byte 0x80 and index 127 for 0xFF.
TEST(Cp866TableTest, MatchesTypedTable) {
  for (size_t i = 0; i < 128; ++i) {
    EXPECT_EQ(kCp866UpperHalf[i], support::kCp866High[i]) << "byte 0x" << std::hex << (0x80 + i);
  }
}

TEST(Cp866TableTest, MatchesIconv) {
  if (std::system("command -v iconv >/dev/null 2>&1") != 0) GTEST_SKIP() << "no iconv";
  support::TempDir dir("code_page");
  ASSERT_TRUE(dir.ok());
  std::string upper;
  // The counter is an int because a uint8_t could never exceed 0xFF and the loop would not end.
  for (int b = 0x80; b <= 0xFF; ++b) upper += static_cast<char>(b);
  ASSERT_TRUE(dir.WriteFile("upper", upper));
  // A pipe opened with popen for reading carries only the command's output, so the input bytes
  // reach iconv through a file. The quotes keep a folder name with spaces in one piece.
  const std::string command = "iconv -f CP866 -t UTF-8 < '" + dir.Path("upper") + "'";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string converted;
  char chunk[1024];
  size_t count;
  while ((count = std::fread(chunk, 1, sizeof(chunk), pipe)) > 0) converted.append(chunk, count);
  // pclose waits for the command and returns its status, so a failed conversion is reported here
  // and not as a puzzling difference in the text below.
  ASSERT_EQ(pclose(pipe), 0);

  std::string ours;
  for (int b = 0x80; b <= 0xFF; ++b) ours += Utf8Of(static_cast<uint8_t>(b));
  EXPECT_EQ(ours, converted);
}

TEST(Utf8FromCp866Test, EveryByte) {
  for (int b = 0; b < 256; ++b) {
    const std::string expected = b < 0x80 ? std::string(1, static_cast<char>(b))
                                          : support::Utf8Of(support::kCp866High[b - 0x80]);
    EXPECT_EQ(Utf8Of(static_cast<uint8_t>(b)), expected) << "byte " << b;
  }
}

// Every byte survives the trip to UTF-8 and back.
TEST(Utf8FromCp866Test, RoundTrip) {
  // The trip can only succeed for all 256 bytes if no two of them share a character.
  for (int b = 0; b < 256; ++b) {
    const ShortText back = Cp866FromUtf8(Utf8Of(static_cast<uint8_t>(b)));
    EXPECT_EQ(std::string(back.view()), std::string(1, static_cast<char>(b))) << "byte " << b;
  }
}

struct NameCase {
  const char* name;
  std::string utf8;
  std::string cp866;
};

class Cp866FromUtf8Test : public ::testing::TestWithParam<NameCase> {};

TEST_P(Cp866FromUtf8Test, Converts) {
  EXPECT_EQ(std::string(Cp866FromUtf8(GetParam().utf8).view()), GetParam().cp866);
}

// One malformed sequence changes how the whole name is read: in InvalidAfterCyrillic the letter
// before \xff is well formed, yet it stays as its two bytes D0 B6 and does not become A6.
// HighestCodePoint is U+10FFFF, still valid, so it turns into one '?', while BeyondUnicode is one
// past it and is kept raw. The literal in InvalidLeadByte is split because a, b and c would
// otherwise be read as more hex digits.
INSTANTIATE_TEST_SUITE_P(
    Names, Cp866FromUtf8Test,
    ::testing::Values(
        NameCase{"Empty", "", ""}, NameCase{"Ascii", "out put.txt", "out put.txt"},
        NameCase{"ControlBytesKept", "\x01\x1b\x7f", "\x01\x1b\x7f"},
        NameCase{"Cyrillic", "Привет", "\x8f\xe0\xa8\xa2\xa5\xe2"},
        NameCase{"Yo", "Ёё", "\xf0\xf1"}, NameCase{"BoxDrawing", "═╬▀", "\xcd\xce\xdf"},
        NameCase{"SignsOfTheLastRow", "°∙·√№¤■\u00a0", "\xf8\xf9\xfa\xfb\xfc\xfd\xfe\xff"},
        // Characters the code page lacks become one '?' each, however long their UTF-8 form.
        NameCase{"AccentMissing", "résumé", "r?sum?"}, NameCase{"EuroMissing", "a€б", "a?\xa1"},
        NameCase{"AstralMissing", "x\xf0\x9f\x98\x80y", "x?y"},
        NameCase{"UkrainianPresent", "ЄєЇїЎў", "\xf2\xf3\xf4\xf5\xf6\xf7"},
        // Anything that is not well-formed UTF-8 is taken byte for byte, the whole name.
        NameCase{"InvalidLeadByte",
                 "\xff"
                 "abc",
                 "\xff"
                 "abc"},
        NameCase{"InvalidAfterCyrillic", "ж\xff", "\xd0\xb6\xff"},
        NameCase{"LoneContinuation", "a\x80", "a\x80"},
        NameCase{"TruncatedTwoByte", "ab\xd0", "ab\xd0"},
        NameCase{"TruncatedThreeByte", "ab\xe2\x82", "ab\xe2\x82"},
        NameCase{"BadContinuation", "\xd0\x41", "\xd0\x41"},
        NameCase{"OverlongSlash", "\xc0\xaf", "\xc0\xaf"},
        NameCase{"OverlongC1", "\xc1\xbf", "\xc1\xbf"},
        NameCase{"OverlongThreeByte", "\xe0\x80\xaf", "\xe0\x80\xaf"},
        NameCase{"OverlongCyrillic", "\xe0\x90\xb6", "\xe0\x90\xb6"},
        NameCase{"OverlongFourByte", "\xf0\x80\x80\xaf", "\xf0\x80\x80\xaf"},
        NameCase{"Surrogate", "\xed\xa0\x80", "\xed\xa0\x80"},
        NameCase{"BeyondUnicode", "\xf4\x90\x80\x80", "\xf4\x90\x80\x80"},
        NameCase{"FiveByteForm", "\xf8\x88\x80\x80\x80", "\xf8\x88\x80\x80\x80"},
        NameCase{"HighestCodePoint", "\xf4\x8f\xbf\xbf", "?"},
        NameCase{"CodePage866Bytes", "\xa2\xeb\xe5\xae\xa4", "\xa2\xeb\xe5\xae\xa4"},
        // The cut counts code page 866 characters, not UTF-8 bytes.
        NameCase{"CyrillicCutAt255",
                 [] {
                   std::string s;
                   // The 300 letters take 600 bytes in UTF-8. A cut at 255 of those bytes would
                   // leave 127 whole letters, whereas the expected result has 255.
                   for (int i = 0; i < 300; ++i) s += "ж";
                   return s;
                 }(),
                 std::string(255, '\xa6')},
        NameCase{"RawCutAt255", std::string(300, '\xff'), std::string(255, '\xff')},
        NameCase{"NulKept", "a\0b"s, "a\0b"s}),
    [](const auto& row) { return std::string(row.param.name); });

// A constexpr variable forces the conversion to happen in the compiler, and the static_assert
// shows that the size counts converted characters: five, from ten bytes of UTF-8. The u8 prefix
// fixes the literal's encoding whatever the compiler's execution character set is.
TEST(Cp866Test, MessagesConvertedAtCompileTime) {
  static constexpr ShortText kName = Cp866(u8"Облом");
  static_assert(kName.size() == 5);
  EXPECT_EQ(std::string(kName.view()), "\x8e\xa1\xab\xae\xac");
  static constexpr ShortText kMixed = Cp866(u8"PE Вместо \"");
  EXPECT_EQ(std::string(kMixed.view()), "PE \x82\xac\xa5\xe1\xe2\xae \"");
}

}  // namespace
}  // namespace realcheck
