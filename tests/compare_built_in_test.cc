// The block of built-in arguments: its contents both ways, and filling it in a program's bytes.
#include "library/protocols/compare_built_in.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace realcheck {
namespace {

using namespace std::string_literals;

// The tests need this text to find the block: the arguments' contents start at the byte just after
// it, so kBuiltInBlockBytes - kMarker.size() bytes are left for them.
const std::string kMarker = "realcheck-compare built-in args:";

// A program's bytes with one empty block in them.
std::string ProgramWithBlock() {
  // "\x7f" stands apart because a hexadecimal escape takes in all hex digits after it, and the E
  // of ELF is one. Zero bytes bring the marker up to kBuiltInBlockBytes, and the text behind shows
  // whether a filling runs past the block.
  return "\x7f" + std::string("ELF code") + kMarker +
         std::string(kBuiltInBlockBytes - kMarker.size(), '\0') + "more data";
}

TEST(BuiltInTest, ThisProgramsBlockIsEmpty) {
  std::vector<std::string> arguments;
  EXPECT_FALSE(BuiltInArgumentsFilled(arguments));
}

TEST(BuiltInTest, ContentsRoundTrip) {
  const std::vector<std::vector<std::string>> cases = {
      {}, {"float_tolerance", "1e-6"}, {"case_sensitive", "space_change_sensitive"}};
  // The empty list must decode with success too: a block filled with no arguments is not the same
  // as an empty block.
  for (const std::vector<std::string>& arguments : cases) {
    std::string contents;
    ASSERT_TRUE(EncodeBuiltInArguments(arguments, contents));
    std::vector<std::string> decoded;
    EXPECT_TRUE(DecodeBuiltInArguments(contents, decoded));
    EXPECT_EQ(decoded, arguments);
  }
}

TEST(BuiltInTest, WhatFitsAndWhatDoesNot) {
  std::string contents;
  // The longest single argument is one byte shorter than kBuiltInArgumentBytes. It is accepted
  // here and refused at the full length below.
  EXPECT_TRUE(EncodeBuiltInArguments({std::string(kBuiltInArgumentBytes - 1, '1')}, contents));
  EXPECT_EQ(contents.size(), kBuiltInBlockBytes - kMarker.size());
  EXPECT_FALSE(EncodeBuiltInArguments({std::string(kBuiltInArgumentBytes, '1')}, contents));
  // The s suffix keeps the zero byte inside the string; without it the argument would be just "a",
  // which fits.
  EXPECT_FALSE(EncodeBuiltInArguments({"a\0b"s}, contents));
}

TEST(BuiltInTest, EmptyOrBrokenContentsAreNotFilled) {
  std::vector<std::string> arguments;
  EXPECT_FALSE(DecodeBuiltInArguments(std::string(64, '\0'), arguments));
  // These contents start like filled ones but have no zero byte after the text.
  EXPECT_FALSE(DecodeBuiltInArguments("\1no end", arguments));
  EXPECT_FALSE(DecodeBuiltInArguments("", arguments));
}

TEST(BuiltInTest, FillsTheOneBlock) {
  std::string program = ProgramWithBlock();
  // FillBuiltInBlock changes `program` in place, so the comparisons below need this copy.
  const std::string before = program;
  std::string contents;
  ASSERT_TRUE(EncodeBuiltInArguments({"float_tolerance", "1e-6"}, contents));
  std::string error;
  ASSERT_TRUE(FillBuiltInBlock(program, contents, error)) << error;
  EXPECT_EQ(program.size(), before.size());
  const size_t at = before.find(kMarker) + kMarker.size();
  // Together the three ranges cover the whole program: up to the marker's end, the contents, and
  // the rest.
  EXPECT_EQ(program.substr(0, at), before.substr(0, at));
  EXPECT_EQ(program.substr(at, contents.size()), contents);
  EXPECT_EQ(program.substr(at + contents.size()), before.substr(at + contents.size()));
  // Filled once: a second filling is refused.
  EXPECT_FALSE(FillBuiltInBlock(program, contents, error));
  EXPECT_NE(error.find("filled already"), std::string::npos);
}

TEST(BuiltInTest, RefusesProgramsWithoutOneWholeBlock) {
  std::string contents;
  // Contents for no arguments are valid, so the refusals below come from the programs alone.
  ASSERT_TRUE(EncodeBuiltInArguments({}, contents));
  std::string error;
  std::string none = "no block here";
  EXPECT_FALSE(FillBuiltInBlock(none, contents, error));
  std::string two = ProgramWithBlock() + ProgramWithBlock();
  EXPECT_FALSE(FillBuiltInBlock(two, contents, error));
  EXPECT_NE(error.find("more than one"), std::string::npos);
  // The marker is whole, but the program ends 16 bytes after it.
  std::string cut = kMarker + std::string(16, '\0');
  EXPECT_FALSE(FillBuiltInBlock(cut, contents, error));
}

}  // namespace
}  // namespace realcheck
