// ShortText keeps at most 255 characters, however it is built.
#include "library/text/short_text.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace realcheck {
namespace {

using namespace std::string_literals;

// Checks the limit along each way of filling a ShortText: repeated Append, construction from a
// long string, and Join. Expected values are plain std::string objects, and this helper copies the
// text's view into one so that the two can be compared. The append cases come from a table of
// piece lengths, while the remaining tests stand alone and also cover raw bytes and equality.
std::string Text(const ShortText& text) { return std::string(text.view()); }

// Pieces of the given lengths, each of its own letter, so that a cut shows where it fell.
std::vector<std::string> Pieces(const std::vector<size_t>& lengths) {
  std::vector<std::string> pieces;
  char letter = 'a';
  // A zero length still uses up a letter, and lengths {200, 100} give 200 of 'a' and then 100 of
  // 'b'.
  for (size_t length : lengths) pieces.emplace_back(length, letter++);
  return pieces;
}

struct AppendCase {
  const char* name;
  std::vector<size_t> lengths;
  std::string expected;
};

class ShortTextAppendTest : public ::testing::TestWithParam<AppendCase> {};

TEST_P(ShortTextAppendTest, KeepsFirst255) {
  ShortText text;
  // One text takes all the pieces in turn, so later ones meet whatever room is left: after 254 and
  // 1 there is none, and the third is dropped.
  for (const std::string& piece : Pieces(GetParam().lengths)) text.Append(piece);
  EXPECT_EQ(Text(text), GetParam().expected);
  // Checked apart from the content, so that a size counting dropped characters would fail.
  EXPECT_EQ(text.size(), GetParam().expected.size());
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, ShortTextAppendTest,
    ::testing::Values(
        AppendCase{"Nothing", {}, ""}, AppendCase{"EmptyPieces", {0, 0}, ""},
        AppendCase{"Exactly255", {255}, std::string(255, 'a')},
        AppendCase{"OnePast", {256}, std::string(255, 'a')},
        AppendCase{"Long", {1000}, std::string(255, 'a')},
        AppendCase{"SecondCut", {200, 100}, std::string(200, 'a') + std::string(55, 'b')},
        AppendCase{"SecondFillsExactly", {254, 1}, std::string(254, 'a') + "b"},
        AppendCase{"ThirdDropped", {254, 1, 1}, std::string(254, 'a') + "b"},
        AppendCase{"AfterFullNothing", {255, 10, 10}, std::string(255, 'a')},
        AppendCase{"ManySmall",
                   {100, 100, 100},
                   std::string(100, 'a') + std::string(100, 'b') + std::string(55, 'c')}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ShortTextTest, ConstructedFromLongTextKeepsFirst255) {
  // The tail differs from the x's, so a cut in the wrong place changes the content as well as the
  // length.
  const std::string bytes = std::string(255, 'x') + "yz";
  EXPECT_EQ(Text(ShortText(bytes)), std::string(255, 'x'));
}

TEST(ShortTextTest, BytesKeptAsTheyAre) {
  // The s suffix keeps all five bytes; without it the string would end at the leading zero byte
  // and be empty.
  const std::string bytes = "\0\x1a\xff\r\n"s;
  EXPECT_EQ(Text(ShortText(bytes)), bytes);
}

// Joins mix texts, views and characters; the name of a file after a long comment loses its end.
TEST(ShortTextTest, JoinCutsAt255) {
  const ShortText comment(std::string(250, 'c'));
  // 250 characters and the two of " (" leave room for three, so "nam" stays and the closing
  // bracket is lost.
  EXPECT_EQ(Text(Join(comment, " (", ShortText("name.txt"), ")")), std::string(250, 'c') + " (nam");
  EXPECT_EQ(Text(Join(ShortText(std::string(254, 'c')), " (", ShortText("n"), ")")),
            std::string(254, 'c') + " ");
  EXPECT_EQ(Text(Join(std::string_view(std::string(255, 'c')), '"')), std::string(255, 'c'));
  // Here the cut falls inside the middle argument: one blank, then 254 of its 255 characters, and
  // nothing of the last.
  EXPECT_EQ(Text(Join(" ", ShortText(std::string(255, 'c')), " ")), " " + std::string(254, 'c'));
  EXPECT_EQ(Text(Join('"', std::string_view("ab"), '"')), "\"ab\"");
}

TEST(ShortTextTest, AppendCharacterWhenFull) {
  ShortText text(std::string(255, 'a'));
  // The single character overload has to respect the limit as well.
  text.Append('b');
  EXPECT_EQ(Text(text), std::string(255, 'a'));
}

TEST(ShortTextTest, EqualityComparesContent) {
  EXPECT_EQ(ShortText("ab"), Join('a', 'b'));
  // A common beginning is not enough: the lengths differ here, and in the next check just the last
  // character does.
  EXPECT_FALSE(ShortText("ab") == ShortText("abc"));
  EXPECT_FALSE(ShortText("ab") == ShortText("ac"));
  EXPECT_TRUE(ShortText().empty());
}

}  // namespace
}  // namespace realcheck
