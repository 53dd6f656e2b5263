// The file stream over real files: what it delivers through buffers of every size, and how each
// fault of each file ends the run (in a child process, whose console text and status are checked).
#include "library/check_stream.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "library/protocols/classic_carrier.h"
#include "library/text/char_set.h"
#include "library/text/code_page.h"
#include "library/text/short_text.h"
#include "library/verdict.h"
#include "tests/support/texts/texts.h"

namespace realcheck {
namespace {

using namespace std::string_literals;
using ::testing::Eq;
using ::testing::ExitedWithCode;

// The tables expect this value from current() both for the byte 0x1A in a file and for the real
// end of the data.
constexpr uint8_t kEnd = EndMarker;
// Taken from the class, so that cases built on sizes such as kFirst - 3 or kFull + 3 keep
// straddling the boundaries when the sizes change.
constexpr size_t kFirst = CheckStream::kFirstReadSize;
constexpr size_t kFull = CheckStream::kBufferSize;

// A buffer and a stream reading through it; the buffer is as long as the test asks, from one byte
// to the library's own size.
class Reader {
 public:
  explicit Reader(size_t buffer_size)
      : buffer_(buffer_size), stream_(std::make_unique<CheckStream>(buffer_.data(), buffer_size)) {}
  CheckStream& operator*() { return *stream_; }
  CheckStream* operator->() { return stream_.get(); }

 private:
  // Declared before stream_, which is given a pointer into this memory: the buffer must exist
  // first and go last, and it must never be resized.
  std::vector<uint8_t> buffer_;
  std::unique_ptr<CheckStream> stream_;
};

// Every test gets its own folder. A death test's child reruns the test from its start in a fresh
// process and never comes back to clean up, so it works in the folder its parent made (named in the
// environment it inherits), and the parent removes it.
class StreamTest : public ::testing::Test {
 protected:
  static constexpr const char* kFolderVariable = "REALCHECK_STREAM_TEST_FOLDER";

  // In this style the child starts the test program afresh instead of going on from a fork, which
  // suits a program that also starts threads. It is also why a child needs to be told of the
  // folder.
  static void SetUpTestSuite() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

  void SetUp() override {
    // Runs that end in a child report through the classic checker's console line.
    StartClassicRun(CarryOutClassicVerdict);
    // Only a child finds the variable set. It leaves owner_ false, so its TearDown would not
    // remove files that the parent still needs.
    if (const char* inherited = std::getenv(kFolderVariable)) {
      folder_ = inherited;
      return;
    }
    const char* base = std::getenv("TMPDIR");
    std::string pattern = (base != nullptr && base[0] != '\0') ? base : "/tmp";
    pattern += "/realcheck_stream.XXXXXX";
    // mkdtemp replaces the X's in place, so the pattern has to be a writable string and holds the
    // real path only after the call. A failure leaves SetUp with owner_ still false, and nothing
    // is removed.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    owner_ = true;
    // Set only once the folder exists. Children started by the test's body inherit it from here.
    setenv(kFolderVariable, folder_.c_str(), 1);
  }

  void TearDown() override {
    if (!owner_) return;
    // Without this, the next test in the same process would take the removed folder for an
    // inherited one.
    unsetenv(kFolderVariable);
    // With an error code given, remove_all reports a failure there instead of throwing, so a
    // failed clean-up does not fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  std::string Path(const std::string& name) const { return folder_ + "/" + name; }

  // Binary mode and an explicit size bring NUL bytes, 0x1A and line ends to the disk unchanged.
  // The close is checked too, because buffered bytes may be written only then. A child runs this
  // again and rewrites the same contents.
  std::string Write(const std::string& name, const std::string& bytes) const {
    const std::string path = Path(name);
    FILE* file = std::fopen(path.c_str(), "wb");
    EXPECT_NE(file, nullptr);
    if (file == nullptr) return path;
    EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    EXPECT_EQ(std::fclose(file), 0);
    return path;
  }

  std::string MakeFolder(const std::string& name) const {
    const std::string path = Path(name);
    // When a child reruns the test the folder is already there; create_directory then returns
    // false and does not throw.
    std::filesystem::create_directory(path);
    return path;
  }

  // Opens the file `name` of the test's folder under that name.
  void Open(CheckStream& stream, const std::string& name, StreamRole role) const {
    // The bare name is given apart from the path because the expected console lines quote the
    // name. The folder's part of the path differs from run to run and could not be matched.
    stream.Open(ShortText(name), Path(name).c_str(), role);
  }

 private:
  std::string folder_;
  bool owner_ = false;
};

// Runs through the four blanks in turn, so that a long run holds them all: Blanks(5) is a space, a
// tab, a carriage return, a line feed and a space.
std::string Blanks(size_t count) {
  static constexpr char kCycle[4] = {' ', '\t', '\r', '\n'};
  std::string text(count, ' ');
  for (size_t i = 0; i < count; ++i) text[i] = kCycle[i % 4];
  return text;
}

std::string Text(const ShortText& text) { return std::string(text.view()); }

// Buffer sizes that put the boundaries between reads everywhere, up to the library's own.
const std::vector<size_t> kBufferSizes = {1, 2, 3, 5, 64, kFirst, kFull};

// One ReadToken call: leading characters of `before` are passed over, then everything up to the
// first character of `after` is the token. The stopping character is not consumed and must still
// be current().
struct TokenCase {
  std::string name;
  std::string bytes;
  CharSet before;
  CharSet after;
  std::string token;
  int current;  // what the character that stopped the token is; kEnd at the end of the data
};

// Keeps a failure message to the case's name; the bytes of some cases are longer than two whole
// buffers.
void PrintTo(const TokenCase& c, std::ostream* os) { *os << c.name; }

const CharSet kNone = {};
const CharSet kComma = {','};

// Literals are split after an escape such as \x1a because a hexadecimal escape swallows every hex
// digit that follows: "\x1a34" would be a single escape. The suffix s keeps the bytes after an
// embedded NUL. The cases of 255 characters are the longest token that a ShortText holds. The
// Across cases place a token over a read boundary: after kFirst - 3 blanks, "abc" lies within the
// first kFirst bytes and "def" beyond them.
std::vector<TokenCase> TokenCases() {
  return {
      {"EndMarkerEndsData",
       "12\x1a"
       "34",
       BlankChars, BlankChars, "12", kEnd},
      {"EndOfFile", "abc", BlankChars, BlankChars, "abc", kEnd},
      {"StopsAtSpace", "ab cd", BlankChars, BlankChars, "ab", ' '},
      {"StopsAtTab", "ab\tcd", BlankChars, BlankChars, "ab", '\t'},
      {"StopsAtLineFeed", "ab\ncd", BlankChars, BlankChars, "ab", '\n'},
      {"StopsAtCarriageReturn", "ab\r\ncd", BlankChars, BlankChars, "ab", '\r'},
      {"LeadingBlanksSkipped", " \t\r\n x y", BlankChars, BlankChars, "x", ' '},
      {"NulVerticalTabFormFeedAreNotBlanks",
       "a\0b\x0b"
       "c\x0c"
       "d e"s,
       BlankChars, BlankChars,
       "a\0b\x0b"
       "c\x0c"
       "d"s,
       ' '},
      {"HighAndControlBytesDelivered", "\x80\xff\x7f\x1b\x01\n", BlankChars, BlankChars,
       "\x80\xff\x7f\x1b\x01", '\n'},
      {"CarriageReturnKept", "a\r\nb", kNone, {'\n'}, "a\r", '\n'},
      {"EmptyWhenFirstIsInAfter", "  xabc", BlankChars, {'x'}, "", 'x'},
      {"AfterOtherThanBlanks", "a b,c", kNone, kComma, "a b", ','},
      {"BeforeOtherThanBlanks", "000120 ", {'0'}, BlankChars, "120", ' '},
      {"Exactly255", std::string(255, 'x') + " y", BlankChars, BlankChars, std::string(255, 'x'),
       ' '},
      {"Exactly255AtEnd", std::string(255, 'x'), BlankChars, BlankChars, std::string(255, 'x'),
       kEnd},
      {"Exactly255ThenEndMarker",
       std::string(255, 'x') + "\x1a"
                               "yy",
       BlankChars, BlankChars, std::string(255, 'x'), kEnd},
      {"Exactly255AfterLongBlankRun", Blanks(2 * kFull + 100) + std::string(255, 'x') + "\n",
       BlankChars, BlankChars, std::string(255, 'x'), '\n'},
      {"AcrossFirstRead", Blanks(kFirst - 3) + "abcdef ", BlankChars, BlankChars, "abcdef", ' '},
      {"AcrossSecondRead", Blanks(kFirst + kFull - 2) + "abcdef", BlankChars, BlankChars, "abcdef",
       kEnd},
      {"EndMarkerRightAfterFirstRead",
       Blanks(kFirst - 2) + "ab\x1a"
                            "cd",
       BlankChars, BlankChars, "ab", kEnd},
  };
}

class TokenTest : public StreamTest,
                  public ::testing::WithParamInterface<std::tuple<TokenCase, size_t>> {};

TEST_P(TokenTest, Token) {
  const auto& [c, buffer_size] = GetParam();
  Write("f", c.bytes);
  // A well-formed token must read the same in every role; the roles differ in how faults are
  // reported, which the tests further down check.
  for (StreamRole role : {RoleInput, RoleOutput, RoleAnswer}) {
    Reader stream(buffer_size);
    Open(*stream, "f", role);
    EXPECT_EQ(Text(stream->ReadToken(c.before, c.after)), c.token) << "role " << int{role};
    EXPECT_EQ(stream->current(), c.current) << "role " << int{role};
    // AtEnd and current() must agree, whether the data ended at a marker or at the end of the
    // file.
    EXPECT_EQ(stream->AtEnd(), c.current == kEnd);
    stream->Close();
  }
}

INSTANTIATE_TEST_SUITE_P(Tokens, TokenTest,
                         ::testing::Combine(::testing::ValuesIn(TokenCases()),
                                            ::testing::ValuesIn(kBufferSizes)),
                         [](const auto& row) {
                           // GoogleTest wants test names that are unique and made of letters,
                           // digits and underscores, so a new case needs such a name too. The
                           // buffer size tells apart the runs of one case.
                           return std::get<0>(row.param).name + "_Buffer" +
                                  std::to_string(std::get<1>(row.param));
                         });

// The rest is compared as well as the current character, because a skip could stop on the right
// byte and still lose or repeat what follows it.
struct SkipCase {
  std::string name;
  std::string bytes;
  CharSet set;
  int current;       // after the skip; kEnd at the end of the data
  std::string rest;  // what the stream delivers from there on
};

void PrintTo(const SkipCase& c, std::ostream* os) { *os << c.name; }

// At the end current() stays kEnd, so a loop that only asked whether the current character is in
// the set would never stop with such a set. The SetWithEndMarker cases expect the skip to stop
// there all the same.
CharSet WithEndMarker(CharSet set) {
  set.Add(kEnd);
  return set;
}

std::vector<SkipCase> SkipCases() {
  // More than three full buffers, so the run goes through several reads at every buffer size
  // tested, and the odd remainder keeps its end off a buffer boundary.
  const size_t kLong = 3 * kFull + 12345;
  return {
      {"NothingToSkip", "x y", BlankChars, 'x', "x y"},
      {"ShortRun", " \t\r\nxy", BlankChars, 'x', "xy"},
      {"LongRunOverManyReads", Blanks(kLong) + "XYZ", BlankChars, 'X', "XYZ"},
      {"LongRunToEnd", Blanks(kLong), BlankChars, kEnd, ""},
      {"LongRunThenEndMarker",
       Blanks(kLong) + "\x1a"
                       "X",
       BlankChars, kEnd, ""},
      {"RunEndsExactlyAtFirstRead", Blanks(kFirst) + "X", BlankChars, 'X', "X"},
      {"RunEndsOneBeforeFirstRead", Blanks(kFirst - 1) + "XY", BlankChars, 'X', "XY"},
      {"EndMarkerExactlyAtFirstRead",
       Blanks(kFirst) + "\x1a"
                        "X",
       BlankChars, kEnd, ""},
      {"StopsAtVerticalTab", "  \x0b ", BlankChars, 0x0b, "\x0b "},
      {"StopsAtNul", " \0 "s, BlankChars, 0, "\0 "s},
      {"StopsAtHighByte", "\t\xa0", BlankChars, 0xa0, "\xa0"},
      {"BlanksOutsideTheSet", " aa", {'a'}, ' ', " aa"},
      {"OtherSetLongRun", std::string(2 * kFull + 7, 'a') + "b", {'a'}, 'b', "b"},
      {"OtherSetEndMarker",
       std::string(kFull + 3, 'a') + "\x1a"
                                     "a",
       {'a'},
       kEnd,
       ""},
      {"SetWithEndMarkerStopsAtEnd", "   ", WithEndMarker(BlankChars), kEnd, ""},
      {"SetWithEndMarkerStopsAtEndMarker", "  \x1a  x", WithEndMarker({' '}), kEnd, ""},
      {"SetWithEndMarkerLongRun", Blanks(kLong), WithEndMarker(BlankChars), kEnd, ""},
  };
}

class SkipTest : public StreamTest,
                 public ::testing::WithParamInterface<std::tuple<SkipCase, size_t>> {};

TEST_P(SkipTest, Skip) {
  const auto& [c, buffer_size] = GetParam();
  Write("f", c.bytes);
  Reader stream(buffer_size);
  Open(*stream, "f", RoleOutput);
  stream->SkipChars(c.set);
  EXPECT_EQ(stream->current(), c.current);
  std::string rest;
  // Drains the stream one character at a time; a marker in the data ends this loop, so whatever
  // stands behind it must not appear in the rest.
  while (!stream->AtEnd()) {
    rest += static_cast<char>(stream->current());
    stream->Advance();
  }
  EXPECT_EQ(rest, c.rest);
}

INSTANTIATE_TEST_SUITE_P(Skips, SkipTest,
                         ::testing::Combine(::testing::ValuesIn(SkipCases()),
                                            ::testing::Values(size_t{7}, kFirst, kFull)),
                         [](const auto& row) {
                           return std::get<0>(row.param).name + "_Buffer" +
                                  std::to_string(std::get<1>(row.param));
                         });

class StreamBytesTest : public StreamTest, public ::testing::WithParamInterface<size_t> {};

// Every byte but 26 arrives as it is, with no line-end or code-page translation.
TEST_P(StreamBytesTest, EveryOtherByteDeliveredUnchanged) {
  std::string bytes;
  for (int round = 0; round < 3; ++round) {
    // The counter is an int because a uint8_t could never reach 256 and the loop would not end.
    // The byte kEnd is left out as it would end the data; the three rounds give 765 bytes.
    for (int b = 0; b < 256; ++b) {
      if (b != kEnd) bytes += static_cast<char>(b);
    }
  }
  Write("f", bytes);
  Reader stream(GetParam());
  Open(*stream, "f", RoleAnswer);
  std::string delivered;
  while (!stream->AtEnd()) {
    delivered += static_cast<char>(stream->current());
    stream->Advance();
  }
  EXPECT_EQ(delivered, bytes);
}

// Two steps pass over "ab" and reach the marker. Every further step must stay there and not go on
// to "cd", and neither may a skip whose set holds the marker.
TEST_P(StreamBytesTest, AtEndStaysAtEnd) {
  Write("f",
        "ab\x1a"
        "cd");
  Reader stream(GetParam());
  Open(*stream, "f", RoleOutput);
  stream->Advance();
  stream->Advance();
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(stream->AtEnd());
    stream->Advance();
  }
  stream->SkipChars(WithEndMarker(BlankChars));
  EXPECT_TRUE(stream->AtEnd());
}

INSTANTIATE_TEST_SUITE_P(Buffers, StreamBytesTest, ::testing::ValuesIn(kBufferSizes),
                         [](const auto& row) { return "Buffer" + std::to_string(row.param); });

// Nothing is read or advanced between Open and current(), so Open itself must have fetched the
// first character.
TEST_F(StreamTest, FirstCharacterLoadedByOpen) {
  Write("f", "\r\n");
  Reader stream(kFull);
  Open(*stream, "f", RoleOutput);
  EXPECT_EQ(stream->current(), '\r');
}

TEST_F(StreamTest, EmptyFileIsAtEnd) {
  Write("f", "");
  Reader stream(kFull);
  Open(*stream, "f", RoleOutput);
  EXPECT_TRUE(stream->AtEnd());
}

// A file that starts with the marker counts as empty, whatever follows: the "2" must not be seen.
TEST_F(StreamTest, EndMarkerFirstIsAtEnd) {
  Write("f",
        "\x1a"
        "2");
  Reader stream(kFull);
  Open(*stream, "f", RoleAnswer);
  EXPECT_TRUE(stream->AtEnd());
}

// Unlike a missing output file, which ends the run in MissingOutput, these give a stream that is
// at its end from the start. Advancing, skipping and closing must still work on it.
TEST_F(StreamTest, MissingJuryFilesReadAsEmpty) {
  for (StreamRole role : {RoleInput, RoleAnswer}) {
    Reader stream(kFull);
    Open(*stream, "absent", role);
    EXPECT_TRUE(stream->AtEnd());
    stream->Advance();
    stream->SkipChars(BlankChars);
    EXPECT_TRUE(stream->AtEnd());
    stream->Close();
  }
}

// Whatever opens is read, pipes included, however the data trickles in.
TEST_F(StreamTest, PipeReadInPieces) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  // Four writes carry the token "12345" in pieces, and the pauses make it likely that a read
  // returns less than it asked for. A short read must not be taken for the end of the data.
  std::thread writer([&] {
    for (const char* piece : {"  1", "2", "34", "5 x"}) {
      EXPECT_GT(write(ends[1], piece, std::char_traits<char>::length(piece)), 0);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A pipe's reader sees the end only when the writing side is closed; without this, reading the
    // last token would wait for ever.
    close(ends[1]);
  });
  Reader stream(kFull);
  // Open takes a path, and this one names the pipe's reading end.
  const std::string path = "/dev/fd/" + std::to_string(ends[0]);
  stream->Open(ShortText("pipe"), path.c_str(), RoleOutput);
  EXPECT_EQ(Text(stream->ReadToken(BlankChars, BlankChars)), "12345");
  EXPECT_EQ(Text(stream->ReadToken(BlankChars, BlankChars)), "x");
  EXPECT_TRUE(stream->AtEnd());
  // The writer must be finished before the reading end is closed, since a write to a pipe without
  // a reader raises SIGPIPE. Destroying a thread that was not joined would end the program.
  writer.join();
  stream->Close();
  close(ends[0]);
}

// The console lines of runs that end in a child, from the expected texts.
using support::ConsoleLine;
using support::kTooLong;
using support::kUnexpectedEnd;
using support::WithName;

// One character more than a ShortText holds. The block runs in a child, so the parent's stream is
// never opened. In the contestant's output this fault is a presentation error, status 3.
TEST_F(StreamTest, TokenOf256InOutput) {
  Write("out.txt", std::string(256, '7'));
  for (size_t buffer_size : {size_t{3}, kFull}) {
    Reader stream(buffer_size);
    EXPECT_EXIT(
        {
          Open(*stream, "out.txt", RoleOutput);
          stream->ReadToken(BlankChars, BlankChars);
        },
        ExitedWithCode(3), Eq(ConsoleLine(support::kPresentation, kTooLong)));
  }
}

// The same fault in a jury file ends with status 4 and names the file. The blanks leave 100 of the
// 300 digits within the first kFirst bytes, so the long token also crosses a read; the input's
// token has a blank after its 256th character and is still too long.
TEST_F(StreamTest, TokenOf256InJuryFiles) {
  Write("ans.txt", Blanks(kFirst - 100) + std::string(300, '7'));
  Write("in.txt", std::string(256, '7') + " ");
  Reader answer(kFull);
  EXPECT_EXIT(
      {
        Open(*answer, "ans.txt", RoleAnswer);
        answer->ReadToken(BlankChars, BlankChars);
      },
      ExitedWithCode(4), Eq(ConsoleLine(support::kFailure, WithName(kTooLong, "ans.txt"))));
  Reader input(kFull);
  EXPECT_EXIT(
      {
        Open(*input, "in.txt", RoleInput);
        input->ReadToken(BlankChars, BlankChars);
      },
      ExitedWithCode(4), Eq(ConsoleLine(support::kFailure, WithName(kTooLong, "in.txt"))));
}

TEST_F(StreamTest, NoTokenBeforeEnd) {
  Write("empty", "");
  // The "5" stands behind the marker and must not be found as a token.
  Write("blanks", Blanks(kFull + 10) +
                      "\x1a"
                      "5");
  for (const char* name : {"empty", "blanks", "absent"}) {
    Reader output(kFull);
    // A missing output file already ends the run in Open, with a comment of its own, so only the
    // jury's role is tried with "absent".
    if (std::string(name) != "absent") {
      EXPECT_EXIT(
          {
            Open(*output, name, RoleOutput);
            output->ReadToken(BlankChars, BlankChars);
          },
          ExitedWithCode(3), Eq(ConsoleLine(support::kPresentation, kUnexpectedEnd)))
          << name;
    }
    Reader answer(kFull);
    EXPECT_EXIT(
        {
          Open(*answer, name, RoleAnswer);
          answer->ReadToken(BlankChars, BlankChars);
        },
        ExitedWithCode(4), Eq(ConsoleLine(support::kFailure, WithName(kUnexpectedEnd, name))))
        << name;
  }
}

TEST_F(StreamTest, MissingOutput) {
  Reader stream(kFull);
  EXPECT_EXIT(Open(*stream, "out.txt", RoleOutput), ExitedWithCode(3),
              Eq(ConsoleLine(support::kPresentation, support::Missing("out.txt"))));
}

// A folder opens on Linux but cannot be read: a read error, blamed on the environment.
TEST_F(StreamTest, ReadErrorRoutedByRole) {
  MakeFolder("dir");
  Reader output(kFull);
  EXPECT_EXIT(Open(*output, "dir", RoleOutput), ExitedWithCode(4),
              Eq(ConsoleLine(support::kFailure, support::ReadError("dir"))));
  // For a jury file the name appears twice in the line: once as part of the read error and once in
  // the parentheses added for a file of the jury.
  Reader answer(kFull);
  EXPECT_EXIT(Open(*answer, "dir", RoleAnswer), ExitedWithCode(4),
              Eq(ConsoleLine(support::kFailure, WithName(support::ReadError("dir"), "dir"))));
  Reader input(kFull);
  EXPECT_EXIT(Open(*input, "dir", RoleInput), ExitedWithCode(4),
              Eq(ConsoleLine(support::kFailure, WithName(support::ReadError("dir"), "dir"))));
}

// A rejection of the output keeps the verdict it was given, 2 or 1 here. The same call on a jury
// file turns into the failure verdict, status 4, with the file's name after the comment.
TEST_F(StreamTest, RejectRoutedByRole) {
  Write("f", "x");
  Reader output(kFull);
  Open(*output, "f", RoleOutput);
  EXPECT_EXIT(output->Reject(VerdictWrongAnswer, Comment{Message::kFree, ShortText("why")}),
              ExitedWithCode(2), Eq(ConsoleLine(support::kWrongAnswer, "why")));
  EXPECT_EXIT(output->Reject(VerdictPartial, Comment{Message::kFree, ShortText("why")}),
              ExitedWithCode(1), Eq(ConsoleLine(support::kPartial, "why")));
  for (StreamRole role : {RoleInput, RoleAnswer}) {
    Reader jury(kFull);
    Open(*jury, "f", role);
    EXPECT_EXIT(jury->Reject(VerdictWrongAnswer, Comment{Message::kFree, ShortText("why")}),
                ExitedWithCode(4), Eq(ConsoleLine(support::kFailure, WithName("why", "f"))));
  }
}

// The name is added after the comment and the whole is cut to 255 characters; the console then
// cuts the blank-framed text again.
TEST_F(StreamTest, RejectCutsCommentWithName) {
  Write("f", "x");
  Reader jury(kFull);
  Open(*jury, "f", RoleAnswer);
  // With " (f)" the comment would be 258 characters; the cut to 255 leaves the 254 letters and a
  // blank. The console puts a blank in front and cuts again, so the line ends with the last letter
  // and the name is gone altogether.
  const std::string comment(254, 'c');
  EXPECT_EXIT(jury->Reject(VerdictPresentation, Comment{Message::kFree, ShortText(comment)}),
              ExitedWithCode(4), Eq(ConsoleLine(support::kFailure, WithName(comment, "f"))));
}

TEST_F(StreamTest, NameShownOnConsole) {
  Write("f", "x");
  Reader jury(kFull);
  // The name given differs from the file opened, which shows that messages take it from the first
  // argument. It joins Cyrillic letters in code page 866 with the control byte 0x01.
  jury->Open(Cp866(u8"ответ\x01"), Path("f").c_str(), RoleAnswer);
  EXPECT_EXIT(jury->Reject(VerdictPresentation, Comment{Message::kFree, ShortText("why")}),
              ExitedWithCode(4),
              Eq(ConsoleLine(support::kFailure, WithName("why", support::Cp("ответ\x01")))));
}

// The global output stream is the one Finish tests for data after an accepted answer.
TEST_F(StreamTest, GlobalOutputCheckedAfterAcceptance) {
  Write("clean", "2 \t\r\n");
  // A form feed is not one of the four blanks, so Finish stops at it while skipping and reports
  // extra output. The other file has only blanks after its token and stays accepted.
  Write("extra", "2 \t\r\n\x0c");
  EXPECT_EXIT(
      {
        Open(OutputStream, "clean", RoleOutput);
        OutputStream.ReadToken(BlankChars, BlankChars);
        Finish(VerdictOk, Comment{});
      },
      ExitedWithCode(0), Eq(ConsoleLine(support::Accepted())));
  EXPECT_EXIT(
      {
        Open(OutputStream, "extra", RoleOutput);
        OutputStream.ReadToken(BlankChars, BlankChars);
        Finish(VerdictOk, Comment{});
      },
      ExitedWithCode(3), Eq(ConsoleLine(support::kPresentation, support::kExtraOutput)));
}

// What ReadNumber says of a token that is not a number, by role.
TEST_F(StreamTest, ReadNumberRejects) {
  Write("out.txt", "  abc\n");
  // A comma does not pass as a decimal point, so the whole token "1,5" is refused and quoted.
  Write("ans.txt", "1,5");
  Reader output(kFull);
  EXPECT_EXIT(
      {
        Open(*output, "out.txt", RoleOutput);
        output->ReadNumber();
      },
      ExitedWithCode(3), Eq(ConsoleLine(support::kPresentation, support::NotReal("abc"))));
  Reader answer(kFull);
  EXPECT_EXIT(
      {
        Open(*answer, "ans.txt", RoleAnswer);
        answer->ReadNumber();
      },
      ExitedWithCode(4),
      Eq(ConsoleLine(support::kFailure, WithName(support::NotReal("1,5"), "ans.txt"))));
}

// The quoted token is cut with the rest of the comment at 255 characters.
TEST_F(StreamTest, ReadNumberCutsLongToken) {
  // Shorter than 255, so ReadToken delivers it whole and only the comment around it is cut. On the
  // console a blank, the 11 characters of the lead and 243 of the token make up the 255. The
  // helper's text is compared with a literal first, so that the exit check does not rest on the
  // helper alone.
  const std::string token(250, 'z');
  Write("out.txt", token);
  Reader output(kFull);
  // "PE Вместо \"" is 11 characters, so 244 of the token fit; the console keeps 254 of the 255.
  ASSERT_EQ(ConsoleLine(support::kPresentation, support::NotReal(token)),
            "PE Неверный формат вывода PE Вместо \"" + token.substr(0, 243) + "\n");
  EXPECT_EXIT(
      {
        Open(*output, "out.txt", RoleOutput);
        output->ReadNumber();
      },
      ExitedWithCode(3), Eq(ConsoleLine(support::kPresentation, support::NotReal(token))));
}

}  // namespace
}  // namespace realcheck
