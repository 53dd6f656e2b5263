// The long message buffer: pieces kept whole or dropped whole, and text shown as a reader sees it.
#include "library/text/message_text.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/support/texts/texts.h"

namespace realcheck {
namespace {

TEST(MessageTextTest, AppendsPieces) {
  MessageText text;
  text.Append("ab").Append(ShortText("cd"));
  EXPECT_EQ(text.view(), "abcd");
}

TEST(MessageTextTest, PieceThatNoLongerFitsIsDropped) {
  MessageText text;
  const std::string most(MessageText::kCapacity - 2, 'x');
  text.Append(most).Append("yyy").Append("zz");
  EXPECT_EQ(text.view(), most + "zz");
}

TEST(MessageTextTest, ShownAsTheConsoleShowsIt) {
  MessageText text;
  AppendShown(text, std::string("\x00\x1F\x7F", 3) + support::Cp("Ж°"));
  EXPECT_EQ(text.view(), "^@^_^?Ж°");
}

// For an English line: the no-break space (byte 0xFF) would pass for a plain space.
TEST(MessageTextTest, ShownVisiblyEscapesTheNoBreakSpace) {
  MessageText text;
  AppendShownVisibly(text, "1\xff" + std::string("\x01", 1) + support::Cp("Ж°"));
  EXPECT_EQ(text.view(), "1\\u00A0^AЖ°");
  MessageText console;
  AppendShown(console, "1\xff");
  EXPECT_EQ(console.view(), "1\xc2\xa0");
}

}  // namespace
}  // namespace realcheck
