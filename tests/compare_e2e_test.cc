// realcheck-compare as the judges run it: the package format's validator with the output on
// standard input and its arguments after the feedback folder, and the CMS checker that its
// --write-cms-checker writes, each on real files in a fresh folder. Every run is held to what it
// leaves: the exit status, which files it wrote, standard output and error. The comparison's
// wording is the engine's; here each message is held to what any message must be (UTF-8 lines
// without control bytes) and to the words it must name. REALCHECK_COMPARE in the environment
// points the suite at another build, REALCHECK_LAUNCHER runs it under an emulator.
#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/compare_texts.h"
#include "tests/support/processes/launcher.h"
#include "tests/support/processes/scenario.h"
#include "tests/support/processes/temp_dir.h"
#include "tests/support/processes/terminal.h"
#include "tests/support/texts/protocols.h"

namespace realcheck::support {
namespace {

using namespace std::string_literals;

// The path is settled at the first call and kept in a function-local static, so one test process
// launches the same program throughout, even if the environment changes later.
const std::string& ComparePath() {
  static const std::string path = ProgramPath("REALCHECK_COMPARE", REALCHECK_COMPARE_PATH);
  return path;
}

// Only for realcheck-compare itself. The CMS tests below hand CommandOf the path of the checker
// they have just written, so both kinds of program are started the same way.
std::vector<std::string> CompareCommand(const std::vector<std::string>& args) {
  return CommandOf(ComparePath(), args);
}

// The longest token the comparison takes, and one byte more.
constexpr size_t kMaxToken = size_t{1} << 20;

// Whether `text` is well-formed UTF-8 whose only control byte is the line feed ending each line.
::testing::AssertionResult IsMessage(const std::string& text) {
  // Empty text is refused as well. Check reads the judge message with value_or(""), so a message
  // that cannot be read fails here instead of passing as one without faults.
  if (text.empty() || text.back() != '\n') {
    return ::testing::AssertionFailure() << "not lines ended by a line feed: " << text;
  }
  for (size_t i = 0; i < text.size();) {
    // The cast comes before the comparisons: where char is signed, a byte from 0x80 up would be
    // negative and count as less than 0x20, so each non-ASCII letter would look like a control
    // byte.
    const auto byte = static_cast<uint8_t>(text[i]);
    // A carriage return is refused too, which is why Check takes them out of the console's text
    // before it calls this.
    if ((byte < 0x20 && byte != '\n') || byte == 0x7F) {
      return ::testing::AssertionFailure() << "control byte " << int{byte} << " at " << i;
    }
    // The lead byte gives the length of the sequence: 0xCE, which starts the epsilon of the
    // tolerance messages, gives 2. Bytes 0x80 to 0xC1 give 0, because they are either continuation
    // bytes or could only start an overlong form of an ASCII character.
    size_t length = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC2 ? 2 : 0;
    // The length test must come before the loop below, which reads text[i + k] without a check of
    // its own. A sequence cut off by the end of the text fails here. Lead bytes above 0xF4 would
    // stand for code points past U+10FFFF.
    if (length == 0 || byte > 0xF4 || i + length > text.size()) {
      return ::testing::AssertionFailure() << "not UTF-8 at " << i;
    }
    for (size_t k = 1; k < length; ++k) {
      // A continuation byte has 10 as its top two bits: 0xB5 & 0xC0 is 0x80 and passes, while an
      // ASCII letter such as 0x41 gives 0x40 and fails.
      if ((static_cast<uint8_t>(text[i + k]) & 0xC0) != 0x80) {
        return ::testing::AssertionFailure() << "not UTF-8 at " << i;
      }
    }
    i += length;
  }
  return ::testing::AssertionSuccess();
}

// ---- The package format's validator.

enum class Image { kNone, kWritten, kEither };

// One run of the validator and what it must leave behind. The rows fill it by position and stop
// early where the defaults serve, so the order of the fields matters, and a new field belongs at
// the end with a default.
struct CompareRun {
  std::string name;
  std::vector<Entry> entries;
  std::vector<std::string> args;  // the whole command line
  int status;
  // With kNone a picture in the folder fails the run, because the listing then holds a name that
  // was not expected. With kWritten its absence fails the run. With kEither both are accepted, but
  // a picture that is there must still look like one.
  Image image = Image::kNone;
  // Each is searched for as a substring, so their order and the text between them are free. An
  // empty list leaves only the form of the message to be checked.
  std::vector<std::string> mentions = {};  // what the judge message must hold
  // Where the judge message must be; none when the feedback folder cannot take it.
  std::optional<std::string> judge_message = "fb/judgemessage.txt";
  Stream in = FromFile("out.txt");
  // When this is set, `in` is ignored: Check replaces it with a pipe and needs an out.txt among
  // the entries to feed from.
  std::optional<size_t> piece = std::nullopt;  // out.txt's bytes through a pipe, so many a write
  bool posix_only = false;
};

// GoogleTest finds this by argument lookup and shows the row's name in a failure. Without it the
// row would be printed as raw bytes.
void PrintTo(const CompareRun& run, std::ostream* os) { *os << run.name; }

// The usual folder of a run. The input comes first, and ProtocolRuns relies on that when it erases
// the first entry to get a run without an input. The feedback folder is made here because the
// validator is expected to find it, not to create it.
std::vector<Entry> Files(std::string answer, std::string output) {
  return {File("in.txt", "3\n"), File("ans.txt", std::move(answer)),
          File("out.txt", std::move(output)), Folder("fb")};
}

// Puts the three positional arguments before the optional ones. The feedback folder is at index 2,
// which the row FeedbackFolderWithoutSeparator overwrites with a bare "fb".
std::vector<std::string> With(std::vector<std::string> arguments) {
  std::vector<std::string> args = {"in.txt", "ans.txt", "fb/"};
  args.insert(args.end(), arguments.begin(), arguments.end());
  return args;
}

// The judge message, standard input, piece and posix_only keep their defaults, so the row reads
// out.txt from a file. Piped, Given and PosixOnly change a finished row where something else is
// wanted.
CompareRun Accepted(std::string name, std::string answer, std::string output,
                    std::vector<std::string> arguments, Image image,
                    std::vector<std::string> mentions = {}) {
  return {std::move(name),
          Files(std::move(answer), std::move(output)),
          With(std::move(arguments)),
          kValidatorAccepted,
          image,
          std::move(mentions)};
}
// The same row as Accepted makes, but for the status. A rejection may still ask for a picture, as
// numbers past their tolerance are drawn too.
CompareRun Rejected(std::string name, std::string answer, std::string output,
                    std::vector<std::string> arguments, Image image,
                    std::vector<std::string> mentions = {}) {
  return {std::move(name),
          Files(std::move(answer), std::move(output)),
          With(std::move(arguments)),
          kValidatorRejected,
          image,
          std::move(mentions)};
}
// A failure on the jury's side that the judge message names.
CompareRun JuryFails(std::string name, std::vector<Entry> entries,
                     std::vector<std::string> arguments, std::vector<std::string> mentions) {
  // Takes the entries themselves, not two texts, because some of these rows leave out the answer
  // or put a folder in its place. Image::kNone means that a failed run must not leave a picture
  // behind.
  return {std::move(name), std::move(entries), With(std::move(arguments)),
          kFailure,        Image::kNone,       std::move(mentions)};
}

// Lays out the entries in a fresh folder, runs the command there and compares everything left with
// what the row expects. The set of expected names starts from the entries and gains the program's
// own files only when the row allows them, so a stray file fails the run as a missing one does.
void Check(const CompareRun& row) {
  if (row.posix_only && TargetIsWindows()) GTEST_SKIP() << "a POSIX file-system case";
  // The program may end before it has read all that FeedInPieces writes. On POSIX systems a write
  // to such a pipe raises SIGPIPE, which by default would kill the whole test process, so this
  // comes before the child starts.
  IgnoreBrokenPipes();
  TempDir dir("compare");
  ASSERT_TRUE(dir.ok());
  std::set<std::string> expected;
  ASSERT_TRUE(MakeEntries(dir, row.entries, expected));
  Launch launch;
  launch.folder = dir.path();
  launch.in = row.in;
  RunResult run;
  if (row.piece) {
    launch.in = Pipe();
    Child child;
    child.Start(CompareCommand(row.args), launch);
    // A child that did not start has no input to feed. Wait is called either way, so that `run`
    // has a result for the Ended assertion below to judge. The dereference needs out.txt to exist,
    // which holds for the rows with a piece, as they are built on Files.
    if (child.started()) FeedInPieces(child.input(), *dir.ReadFile("out.txt"), *row.piece);
    run = child.Wait();
  } else {
    run = RunProgram(CompareCommand(row.args), launch);
  }

  ASSERT_TRUE(Ended(run));
  EXPECT_EQ(run.status, row.status);
  EXPECT_EQ(run.out, "");
  // Every file the run was given is as it was, a team message among them; only the judge
  // message is replaced.
  for (const Entry& entry : row.entries) {
    // Entries without bytes have no content to compare. When the row has no judge message the
    // optional is empty and differs from every path, so all the given files are compared.
    if (entry.bytes && entry.path != row.judge_message) {
      EXPECT_EQ(dir.ReadFile(entry.path), entry.bytes) << entry.path;
    }
  }
  std::set<std::string> left = dir.List();
  if (!row.judge_message) {
    // Nowhere else to go: the reason is on standard error, in the console's line ends.
    EXPECT_EQ(left, expected);
    std::string err = run.err;
    // IsMessage takes the line feed as the only control byte, so the carriage returns of a console
    // that ends lines with both are dropped from this copy first.
    if (ConsoleEndsLinesWithCrLf()) err.erase(std::remove(err.begin(), err.end(), '\r'), err.end());
    EXPECT_TRUE(IsMessage(err));
    for (const std::string& mention : row.mentions) {
      // The search is in the raw text, not in the copy without carriage returns, so a mention in a
      // row without a judge message must stay within one line.
      EXPECT_NE(run.err.find(mention), std::string::npos) << mention << " in " << run.err;
    }
    return;
  }
  // Once the message is in its file, standard error stays empty. The coloured line that
  // CompareTerminalTest expects belongs to a terminal alone.
  EXPECT_EQ(run.err, "");
  const std::string image = "fb/judgeimage.svg";
  if (row.image == Image::kWritten) {
    expected.insert(image);
  } else if (row.image == Image::kEither && left.count(image) != 0) {
    // The name is expected only because it was found, so the comparison of the listings holds
    // whether or not the program drew anything.
    expected.insert(image);
  }
  // The expected names are a set, so this changes nothing when the row had already put an old
  // judge message there, as JudgeMessageReplaced does.
  expected.insert(*row.judge_message);
  EXPECT_EQ(left, expected);
  const std::string message = dir.ReadFile(*row.judge_message).value_or("");
  EXPECT_TRUE(IsMessage(message));
  for (const std::string& mention : row.mentions) {
    EXPECT_NE(message.find(mention), std::string::npos) << mention << " in " << message;
  }
  // The test for kNone is needed by ImageCannotBeWritten: there the picture's name is in the
  // expected set because a folder has taken it, and there is no SVG to read.
  if (row.image != Image::kNone && expected.count(image) != 0) {
    const std::string svg = dir.ReadFile(image).value_or("");
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    // The bound is 4 MiB, or 4,194,304 bytes. It matters most for ManyNumbers, whose 10,000 pairs
    // of numbers must not make the picture grow without limit.
    EXPECT_LT(svg.size(), size_t{4} << 20) << "the picture's size is bounded";
  }
}

// The rows of the table of what double-based validators get wrong, and the rules' main paths.
std::vector<CompareRun> DecisionRuns() {
  // 1,048,576 digits, just the longest token allowed. The rows past the limit append one more
  // digit, so the two sides of the limit differ by a single byte.
  const std::string long_token(kMaxToken, '7');
  std::string many_answer;
  std::string many_output;
  for (int i = 0; i < 10000; ++i) {
    // Each pair differs by 0.0000001, a tenth of the row's tolerance of 1e-6. The answer puts its
    // numbers on separate lines and the output puts spaces between them, so the row also shows
    // that the kind of whitespace does not count.
    many_answer += std::to_string(i) + ".5\n";
    many_output += std::to_string(i) + ".5000001 ";
  }
  // The limits are decimal and inclusive: 0.8 - 0.7 is exactly 0.1 and passes, while in doubles it
  // comes out slightly larger. The relative tolerance scales with the answer: 1000 * 1e-3 allows
  // 1, so -1001.000001 against -1000 is off by 1.000001 and fails, though 1e-3 of the output would
  // have allowed it. An exponent of 2^64 would wrap to 0 in 64 bits and make
  // 1e18446744073709551616 equal to 1, which is why such exponents must end in a rejection with
  // the true difference.
  return {
      // The table.
      Accepted("DifferenceExactlyTheTolerance", "0.7\n", "0.8\n",
               {"float_absolute_tolerance", "0.1"}, Image::kWritten,
               {compare_texts::AcceptedNumbers(1, 1),
                compare_texts::Arguments("float_absolute_tolerance 0.1")}),
      Accepted("OnTheAbsoluteLimit", "1\n", "1.000001\n", {"float_absolute_tolerance", "1e-6"},
               Image::kWritten),
      Rejected("HexadecimalFloat", "1\n", "0x1p0\n", {"float_tolerance", "1e-6"}, Image::kEither,
               {compare_texts::NotANumber(1), "0x1p0"}),
      // Numbers.
      Rejected("JustPastTheLimit", "1\n", "1.0000010000000000000000001\n",
               {"float_absolute_tolerance", "1e-6"}, Image::kWritten, {compare_texts::Beyond(1)}),
      Accepted("RelativeOnItsLimit", "1000\n", "1001\n", {"float_relative_tolerance", "1e-3"},
               Image::kWritten),
      Rejected("RelativePastItsLimit", "-1000\n", "-1001.000001\n",
               {"float_relative_tolerance", "1e-3"}, Image::kWritten),
      Accepted("EitherToleranceAccepts", "1e9\n", "1000000000.5\n",
               {"float_absolute_tolerance", "1e-9", "float_relative_tolerance", "1e-9"},
               Image::kWritten),
      Accepted("GrammarsOddForms", "1. .5 +3 1e-0009 -0\n", "1.0 0.5 3 1e-9 0\n",
               {"float_tolerance", "0"}, Image::kWritten),
      Accepted("HugeAndTinyExponents", "1e400 1e-99999 1e+999999999999\n",
               "10e399 0 1e+999999999999\n", {"float_absolute_tolerance", "1e-6"}, Image::kWritten),
      // Exponents of any length: 2^64 apart, and of 19 and 20 digits; the difference and the
      // allowed difference in one notation.
      Rejected("TenToTheTwoToThe64AgainstOne", "1\n", "1e18446744073709551616\n",
               {"float_absolute_tolerance", "1e-6"}, Image::kWritten,
               {compare_texts::Beyond(1), "  difference 9.99999",
                compare_texts::NumbersAfterCut("e+18446744073709551615", "1e-6", "absolute")}),
      Rejected("EightyAgainstItsPowerOfTwoToThe64", "8e1\n", "8e18446744073709551617\n",
               {"float_absolute_tolerance", "1e-6"}, Image::kWritten,
               {compare_texts::Beyond(1), "  difference 7.99999",
                compare_texts::NumbersAfterCut("e+18446744073709551617", "1e-6", "absolute")}),
      Rejected("ExponentsTwoToThe64Apart", "337e9223372036854775807\n",
               "337e-9223372036854775809\n", {"float_absolute_tolerance", "0"}, Image::kWritten,
               {compare_texts::Beyond(1), "  difference 3.369999",
                compare_texts::NumbersAfterCut("e+9223372036854775809", "0", "absolute")}),
      Accepted("EpsilonOfTenToTheTwoToThe64", "4074.57\n", "407458\n",
               {"float_absolute_tolerance", "1e18446744073709551616"}, Image::kWritten,
               {compare_texts::Numbers("4.0338343e+5", "1e+18446744073709551616", "absolute")}),
      Rejected("EpsilonOfTenToTheMinusTwoToThe64", "1\n", "2\n",
               {"float_absolute_tolerance", "1e-18446744073709551616"}, Image::kWritten,
               {compare_texts::Beyond(1),
                compare_texts::Numbers("1e+0", "1e-18446744073709551616", "absolute")}),
      Accepted("EpsilonAndOutputOfTenToTheTwoToThe64", "5\n", "1e18446744073709551616\n",
               {"float_absolute_tolerance", "1e18446744073709551616"}, Image::kWritten,
               {"  difference 9.99999",
                compare_texts::NumbersAfterCut("e+18446744073709551615", "1e+18446744073709551616",
                                               "absolute")}),
      Accepted("AbsoluteAgainstRelativeOfTinyNumbers",
               "89558888888000019186e-18446744073709551635\n",
               "089558888798441130297999980814E-018446744073709551644\n",
               {"float_tolerance", "1e-9"}, Image::kWritten,
               {compare_texts::Numbers("8.9558888888000019186e-18446744073709551625", "1e-9",
                                       "absolute")}),
      Rejected("DifferenceOfAHugeOutput", "45871\n", "68307e18446744073709551617\n",
               {"float_absolute_tolerance", "1e-6"}, Image::kWritten,
               {compare_texts::Beyond(1), "  difference 6.830699999",
                compare_texts::NumbersAfterCut("e+18446744073709551621", "1e-6", "absolute")}),
      Rejected("DifferenceOfATinyAnswer", "1e-18446744073709551616\n", "1\n",
               {"float_absolute_tolerance", "1e-6"}, Image::kWritten,
               {compare_texts::Beyond(1), "  difference 9.99999",
                compare_texts::NumbersAfterCut("e-1", "1e-6", "absolute")}),
      Rejected("NineteenDigitExponentsApart", "2e9999999999999999999\n", "1e9999999999999999999\n",
               {"float_absolute_tolerance", "1"}, Image::kWritten,
               {compare_texts::Beyond(1),
                compare_texts::Numbers("1e+9999999999999999999", "1e+0", "absolute")}),
      Rejected("TwentyDigitExponentsApart", "2e99999999999999999999\n", "1e99999999999999999999\n",
               {"float_absolute_tolerance", "1"}, Image::kWritten,
               {compare_texts::Beyond(1),
                compare_texts::Numbers("1e+99999999999999999999", "1e+0", "absolute")}),
      Rejected("OutputNotANumber", "1.5\n", "1.5x\n", {"float_tolerance", "1e-6"}, Image::kEither,
               {"1.5x"}),
      Accepted("AnswerWordsAsStrings", "nan inf Yes\n", "NaN INF yes\n",
               {"float_tolerance", "1e-6"}, Image::kNone),
      Accepted("ManyNumbers", many_answer, many_output, {"float_tolerance", "1e-6"},
               Image::kWritten),
      // Strings, case and whitespace.
      Accepted("CaseFolded", "Hello World\n", "hELLO wORLD", {}, Image::kNone,
               {compare_texts::AcceptedStrings(2)}),
      Rejected("CaseSensitive", "Hello\n", "hello\n", {"case_sensitive"}, Image::kNone,
               {"Hello", "hello"}),
      Rejected("OnlyAsciiFolded", "\xc3\x89t\xc3\xa9\n", "\xc3\xa9t\xc3\xa9\n", {}, Image::kNone),
      Accepted("NumbersAsStringsWithoutTolerance", "1.0\n", "1.0\n", {}, Image::kNone),
      Rejected("NumbersAsStringsDiffer", "1.0\n", "1.00\n", {}, Image::kNone,
               {compare_texts::kNoTolerance, compare_texts::Arguments("")}),
      Accepted("TokenBytesAreAnyBytes", "a\0b \x1a\xff\n"s, "a\0b \x1a\xff"s, {"case_sensitive"},
               Image::kNone),
      Rejected("ControlBytesShownSafely", "x\n", "\x1b[31mx\x07\n", {}, Image::kNone, {"^["}),
      Accepted("WhitespaceOnlySeparates", "1 2\n3\n", "\f\v1\t\r\n2 3", {}, Image::kNone),
      Rejected("WhitespaceChanged", "1 2\n", "1  2\n", {"space_change_sensitive"}, Image::kNone,
               {"Rejected: the whitespace after token 1 differs from that of the answer.\n"}),
      Rejected("TrailingWhitespaceChanged", "1 2\n", "1 2", {"space_change_sensitive"},
               Image::kNone,
               {"Rejected: the whitespace after token 2 differs from that of the answer.\n"}),
      Accepted("WhitespaceKept", " 1\t2\r\n", " 1\t2\r\n", {"space_change_sensitive"},
               Image::kNone),
      Accepted("BothEmpty", "", " \n", {}, Image::kNone),
      // Token counts.
      Rejected("OutputEndsFirst", "1 2 3\n", "1 2\n", {}, Image::kNone,
               {compare_texts::EndedBefore("output", 3, {1, 5}), compare_texts::TokenCounts(2, 3)}),
      Rejected("AnswerEndsFirst", "1 2\n", "1 2 3\n", {}, Image::kNone,
               {compare_texts::EndedBefore("answer", 3, {1, 5})}),
      Rejected("EmptyOutput", "1\n", "", {"float_tolerance", "1e-6"}, Image::kEither),
      // The longest token, and one byte more.
      Accepted("TokenOfTheLimit", long_token, long_token, {}, Image::kNone),
      Rejected("OutputTokenPastTheLimit", "7\n", long_token + "7", {}, Image::kNone,
               {compare_texts::OutputTooLong(1, {1, 1})}),
      JuryFails("AnswerTokenPastTheLimit", Files(long_token + "7", "7\n"), {},
                {compare_texts::AnswerTooLong(1, {1, 1})}),
  };
}

// Both tests below take the same rows, so a decision or message that depended on how the output
// arrives would pass in one and fail in the other.
class CompareDecisionTest : public ::testing::TestWithParam<CompareRun> {};

TEST_P(CompareDecisionTest, OutputFromFile) { Check(GetParam()); }

TEST_P(CompareDecisionTest, OutputThroughPipe) {
  CompareRun row = GetParam();
  // 4093 is not a power of two, so the ends of the writes drift against buffers of such sizes and
  // fall inside tokens. The longest token alone, 1,048,576 bytes, arrives in 257 writes.
  row.piece = 4093;
  Check(row);
}

// The row's name becomes part of the test's name, so it must be unique within the table and made
// of letters and digits only. GoogleTest refuses duplicates and other characters.
INSTANTIATE_TEST_SUITE_P(Compare, CompareDecisionTest, ::testing::ValuesIn(DecisionRuns()),
                         [](const auto& row) { return row.param.name; });

// Takes the row by value and gives back the changed copy, so it can wrap a row in the middle of a
// table. The piece has precedence over whatever stream the row names.
CompareRun Piped(CompareRun row, size_t piece) {
  row.piece = piece;
  return row;
}

// The row's out.txt stays in the folder, and Check still compares its bytes afterwards, but the
// program reads the stream given here instead.
CompareRun Given(CompareRun row, Stream in) {
  row.in = std::move(in);
  return row;
}

// The jury's side, the feedback folder and the command line.
std::vector<CompareRun> ProtocolRuns() {
  // The answer and the output agree, so a failure in the rows that use these files comes from
  // their arguments or their standard input and not from the comparison.
  const std::vector<Entry> good = Files("1.5\n", "1.5\n");
  std::vector<Entry> no_answer = {File("in.txt", "3\n"), File("out.txt", "1\n"), Folder("fb")};
  std::vector<Entry> no_folder = {File("in.txt", "3\n"), File("ans.txt", "1\n"),
                                  File("out.txt", "1\n")};
  // The name of the feedback folder exists here but is a plain file, so no judge message can be
  // put under it. This is a different case from a name that does not exist at all.
  std::vector<Entry> folder_is_file = no_folder;
  folder_is_file.push_back(File("fb", ""));
  // The empty judge message at the end sends Check to standard error for the reason. As the
  // listing must equal the entries, the program may not create the missing folder either.
  CompareRun missing_folder = {"MissingFeedbackFolder",
                               no_folder,
                               {"in.txt", "ans.txt", "nofb/"},
                               kFailure,
                               Image::kNone,
                               {"nofb/judgemessage.txt"},
                               std::nullopt};
  // Only the name and the arguments change. The expected words still hold "nofb/judgemessage.txt",
  // so the program must put in the separator that the argument lacks.
  CompareRun missing_folder_bare = missing_folder;
  missing_folder_bare.name = "MissingFeedbackFolderWithoutSeparator";
  missing_folder_bare.args = {"in.txt", "ans.txt", "nofb", "float_tolerance", "1e-6"};
  CompareRun folder_file = {"FeedbackFolderIsFile", folder_is_file,          With({}),    kFailure,
                            Image::kNone,           {"fb/judgemessage.txt"}, std::nullopt};
  // The mention has no folder before it, as the name is empty. The unchanged listing shows that
  // the program does not fall back to the current folder and write its message there.
  CompareRun empty_folder = {
      "EmptyFeedbackFolderName", no_folder,   {"in.txt", "ans.txt", ""}, kFailure, Image::kNone,
      {"judgemessage.txt"},      std::nullopt};
  // A folder occupies the picture's name, so writing the picture fails although the numbers are
  // equal. The run must then end as a failure and not as accepted, and the judge message, which
  // can still be written, names the picture.
  CompareRun image_unwritable = {
      "ImageCannotBeWritten",
      {File("in.txt", "3\n"), File("ans.txt", "1\n"), File("out.txt", "1\n"), Folder("fb"),
       Folder("fb/judgeimage.svg")},
      With({"float_tolerance", "1e-6"}),
      kFailure,
      Image::kNone,
      {"fb/judgeimage.svg"}};
  CompareRun without_separator = Accepted("FeedbackFolderWithoutSeparator", "1.5\n", "1.5\n",
                                          {"float_tolerance", "1e-6"}, Image::kWritten);
  without_separator.args[2] = "fb";
  CompareRun old_message = Accepted("JudgeMessageReplaced", "2\n", "2\n", {}, Image::kNone);
  // The old message is long and has no line feed. Were it overwritten without being cut, the rest
  // of its x's would end the file, and IsMessage refuses text that does not end with a line feed.
  old_message.entries.push_back(File("fb/judgemessage.txt", std::string(5000, 'x')));
  CompareRun team_message = Rejected("TeamMessageLeftAlone", "2\n", "3\n", {}, Image::kNone);
  // The program must leave this file alone: Check compares its bytes with "old" after the run.
  team_message.entries.push_back(File("fb/teammessage.txt", "old"));
  CompareRun no_input = Accepted("MissingInputChangesNothing", "2\n", "2\n", {}, Image::kNone);
  // Relies on Files putting in.txt first. In another order this would remove the answer or the
  // output and test something else.
  no_input.entries.erase(no_input.entries.begin());
  // The misspelt float_tolerence is the input under test, and correcting it would make the command
  // valid. BothFormsOfTolerance fails because float_tolerance already sets the relative tolerance.
  // MiBOfWhitespace sends 2,097,152 spaces after its token, twice the longest token, so blanks
  // must not count towards that limit. ClosedStandardInput reads as empty and is accepted, as the
  // answer is empty too.
  return {
      // Each argument error, named.
      JuryFails("UnknownArgument", good, {"float_tolerence", "1e-6"}, {"float_tolerence"}),
      JuryFails("EmptyArgument", good, {""}, {}),
      JuryFails("MissingEpsilon", good, {"float_tolerance"}, {"float_tolerance"}),
      JuryFails("NegativeEpsilon", good, {"float_absolute_tolerance", "-1e-6"},
                {"float_absolute_tolerance"}),
      JuryFails("EpsilonNotANumber", good, {"float_relative_tolerance", "0x1p-20"},
                {"float_relative_tolerance"}),
      JuryFails("ToleranceTwice", good,
                {"float_absolute_tolerance", "1", "float_absolute_tolerance", "2"},
                {"float_absolute_tolerance"}),
      JuryFails("BothFormsOfTolerance", good,
                {"float_tolerance", "1e-6", "float_relative_tolerance", "1e-6"},
                {"float_tolerance"}),
      // The answer.
      JuryFails("MissingAnswer", no_answer, {}, {"ans.txt"}),
      // A failure before the comparison ran names the arguments too.
      JuryFails("MissingAnswerNamesTheArguments", no_answer, {"float_tolerance", "1e-6"},
                {"ans.txt: there is no such file.\nArguments: float_tolerance 1e-6\n"}),
      PosixOnly(JuryFails(
          "AnswerIsFolder",
          {File("in.txt", "3\n"), Folder("ans.txt"), File("out.txt", "1\n"), Folder("fb")}, {},
          {compare_texts::Unreadable("answer", 0)})),
      no_input,
      // The feedback folder.
      without_separator,
      old_message,
      team_message,
      missing_folder,
      missing_folder_bare,
      folder_file,
      empty_folder,
      image_unwritable,
      // Standard input.
      Piped(Accepted("OneByteAtATime", "1 2.5\n", " 1\r\n2.5000001 \t", {"float_tolerance", "1e-6"},
                     Image::kWritten),
            1),
      Piped(Accepted("MiBOfWhitespace", "1\n", "1" + std::string(kMaxToken * 2, ' '), {},
                     Image::kNone),
            size_t{64} << 10),
      Given(Rejected("EmptyStandardInput", "1\n", "", {}, Image::kNone), Null()),
      PosixOnly(Given(Accepted("ClosedStandardInput", "", "", {}, Image::kNone), Closed())),
      PosixOnly(
          Given(JuryFails("OutputIsFolder", good, {}, {compare_texts::Unreadable("output", 0)}),
                FromFile("fb"))),
  };
}

class CompareProtocolTest : public ::testing::TestWithParam<CompareRun> {};

TEST_P(CompareProtocolTest, Run) { Check(GetParam()); }

// The prefix is the same as that of the decision rows, but the suite differs, so a name may occur
// in both tables without a clash.
INSTANTIATE_TEST_SUITE_P(Compare, CompareProtocolTest, ::testing::ValuesIn(ProtocolRuns()),
                         [](const auto& row) { return row.param.name; });

// Command lines that name no run: the usage on standard error, status 4, no file.
struct UsageRun {
  std::string name;
  std::vector<std::string> args;
  int status;
  std::string out_holds;  // what standard output holds at its start
  std::string err_holds;  // and standard error
};

void PrintTo(const UsageRun& run, std::ostream* os) { *os << run.name; }

class CompareUsageTest : public ::testing::TestWithParam<UsageRun> {};

TEST_P(CompareUsageTest, Run) {
  const UsageRun& row = GetParam();
  TempDir dir("compare");
  ASSERT_TRUE(dir.ok());
  Launch launch;
  launch.folder = dir.path();
  const RunResult run = RunProgram(CompareCommand(row.args), launch);
  ASSERT_TRUE(Ended(run));
  EXPECT_EQ(run.status, row.status);
  // Compares only the start. If the output is shorter than expected, substr gives what there is
  // and the comparison fails without an exception. An empty expectation accepts any output, as the
  // failing rows need.
  EXPECT_EQ(run.out.substr(0, row.out_holds.size()), row.out_holds);
  EXPECT_NE(run.err.find(row.err_holds), std::string::npos) << run.err;
  // No entries were made, so the folder must still be empty: a command line that names no run may
  // not leave a message, a picture or a checker.
  EXPECT_EQ(dir.List(), std::set<std::string>{});
}

// The line end is the console's because the rows search the raw bytes of standard error. The text
// is searched for, not compared whole, so more may stand around it.
const std::string kUsageLine = WithConsoleLineEnds(
    "Usage: realcheck-compare INPUT ANSWER FEEDBACK_DIR [ARGUMENTS...] < OUTPUT\n");

// UnknownOption has three arguments, the number a run needs, so it must be refused for its leading
// dashes and not for the count. The rows for --help and --version are the ones that end with 0 and
// write to standard output.
INSTANTIATE_TEST_SUITE_P(
    Compare, CompareUsageTest,
    ::testing::Values(
        UsageRun{"NoArguments", {}, kFailure, "", kUsageLine},
        UsageRun{"TwoArguments", {"in.txt", "ans.txt"}, kFailure, "", kUsageLine},
        UsageRun{"UnknownOption",
                 {"--frobnicate", "a", "b"},
                 kFailure,
                 "",
                 "unknown option --frobnicate"},
        UsageRun{"WriterWithoutChecker", {"--write-cms-checker"}, kFailure, "", kUsageLine},
        UsageRun{"Help", {"--help"}, 0, "Usage: realcheck-compare", ""},
        // The generated folder's compile carries the same version as the build.
        UsageRun{"Version", {"--version"}, 0, "realcheck-compare " REALCHECK_VERSION "\n", ""},
        UsageRun{"VersionWithMore",
                 {"--version", "x"},
                 kFailure,
                 "",
                 "--version takes no other argument"}),
    [](const auto& row) { return row.param.name; });

// ---- On a terminal: one coloured line, the verdict and the message's first line.

struct TerminalRun {
  std::string name;
  std::string answer;
  std::vector<std::string> args;
  int status;
  std::string word;       // the verdict's word that starts the line
  // Also decides the environment: when it is empty the test sets NO_COLOR, so such a row expects
  // the bare word.
  std::string color;      // its colour's sequence; empty without colours
  std::string line = {};  // the whole line; empty: the judge message's first line
};

void PrintTo(const TerminalRun& run, std::ostream* os) { *os << run.name; }

class CompareTerminalTest : public ::testing::TestWithParam<TerminalRun> {};

// The output is 1.5 in each row, and the answer and the arguments decide the verdict. The expected
// line is taken from the judge message of the same run, so the terminal and the file cannot drift
// apart in wording.
TEST_P(CompareTerminalTest, Line) {
  if (TargetIsWindows()) GTEST_SKIP() << "a Windows console does not pass its bytes through";
  const TerminalRun& r = GetParam();
  TempDir dir("compare-pty");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(dir.WriteFile("ans.txt", r.answer) && dir.WriteFile("out.txt", "1.5\n") &&
              dir.MakeDir("fb"));
  Launch launch;
  launch.folder = dir.path();
  // TERM is fixed so that the result does not depend on the terminal the suite itself is started
  // from. NO_COLOR gets a value only in a row without a colour.
  launch.env = {{"TERM", "xterm"},
                {"NO_COLOR", r.color.empty() ? std::optional<std::string>("1") : std::nullopt}};
  launch.in = FromFile("out.txt");
  const std::optional<RunResult> run = RunOnTerminal(CompareCommand(r.args), launch);
  // A system without pseudo-terminals skips the test, since nothing was run and there is no result
  // to judge.
  if (!run) GTEST_SKIP() << "no pseudo-terminal available";
  ASSERT_TRUE(Ended(*run));
  EXPECT_EQ(run->status, r.status);
  EXPECT_EQ(run->out, "");
  std::string line = r.line;
  if (line.empty()) {
    const std::string message = dir.ReadFile("fb/judgemessage.txt").value_or("");
    // If the message has no line feed, find gives npos and the whole text is taken. A missing
    // message gives an empty line, which the next assertion refuses.
    line = message.substr(0, message.find('\n'));
  }
  // This must be an assertion that ends the test: the substr below starts at the word's length and
  // would throw on a shorter line.
  ASSERT_EQ(line.substr(0, r.word.size() + 1), r.word + ":");
  // Only the word is coloured, and the reset comes before the colon: an accepted run starts with
  // "\x1b[92mAccepted\x1b[0m:". The comparison below is of the whole output, so a second line
  // would fail it.
  const std::string word = r.color.empty() ? r.word : r.color + r.word + "\x1b[0m";
  EXPECT_EQ(run->drained, word + line.substr(r.word.size()) + "\n");
}

// The sequences are the bright green, red and yellow of ANSI terminals. FeedbackFolderMissing
// types its whole line because that run has no judge message to take it from: the test makes fb,
// but the arguments name nofb.
INSTANTIATE_TEST_SUITE_P(
    Console, CompareTerminalTest,
    ::testing::Values(TerminalRun{"Accepted", "1.5000001\n", With({"float_tolerance", "1e-6"}),
                                  kValidatorAccepted, "Accepted", "\x1b[92m"},
                      TerminalRun{"AcceptedWithoutColour", "1.5\n", With({}), kValidatorAccepted,
                                  "Accepted", ""},
                      TerminalRun{"Rejected", "2.5\n", With({"float_tolerance", "1e-6"}),
                                  kValidatorRejected, "Rejected", "\x1b[91m"},
                      TerminalRun{"JuryFailure", "1.5\n", With({"float_tolerance"}), kFailure,
                                  "Failure", "\x1b[93m"},
                      TerminalRun{"FeedbackFolderMissing",
                                  "1.5\n",
                                  {"in.txt", "ans.txt", "nofb"},
                                  kFailure,
                                  "Failure",
                                  "\x1b[93m",
                                  "Failure: cannot write nofb/judgemessage.txt: there is no such "
                                  "folder."}),
    [](const auto& row) { return row.param.name; });

// ---- The CMS checker with its arguments built in.

// Writes `checker` in the folder with the arguments; gives the writer's run.
RunResult WriteChecker(const TempDir& dir, const std::vector<std::string>& arguments,
                       const std::string& checker = "checker") {
  std::vector<std::string> args = {"--write-cms-checker", checker};
  args.insert(args.end(), arguments.begin(), arguments.end());
  Launch launch;
  launch.folder = dir.path();
  // The status is left to the caller, as CompareCmsTest needs the writer to succeed and the
  // refusal tests need it to fail.
  return RunProgram(CompareCommand(args), launch);
}

// A row has two command lines: built_in goes to the writer and is fixed in the checker, and args
// is what that checker is given when it runs.
struct CmsRun {
  std::string name;
  std::vector<std::string> built_in;
  std::vector<Entry> entries;
  std::vector<std::string> args;
  int status;
  std::string outcome;          // standard output
  std::string contestant_line;  // the first line of standard error; empty on a failure
  // Searched for as a substring. A text that ends with a line feed also ties the words to the end
  // of the line, because the test allows just one line feed there.
  std::string admin_holds;      // what the administrators' line holds
};

void PrintTo(const CmsRun& run, std::ostream* os) { *os << run.name; }

// Every line that CMS reads passes its rule.
void ExpectCmsAccepts(const std::string& text) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // A last line without a line feed is checked too, and the step below then moves past the end
    // and stops the loop. The line feeds themselves are left out of the pieces, as only the text
    // between them has to pass.
    if (end == std::string::npos) end = text.size();
    EXPECT_TRUE(CmsAcceptsLine(std::string_view(text).substr(start, end - start)))
        << "line at byte " << start << ": " << text;
    start = end + 1;
  }
}

class CompareCmsTest : public ::testing::TestWithParam<CmsRun> {};

// Two programs run here: the writer makes the checker in an empty folder, then that checker judges
// the row's files. The writer must succeed before anything else is worth checking, so its status
// is an assertion that ends the test.
TEST_P(CompareCmsTest, Run) {
  if (TargetIsWindows()) GTEST_SKIP() << "CMS checkers are Linux programs";
  const CmsRun& row = GetParam();
  TempDir dir("compare-cms");
  ASSERT_TRUE(dir.ok());
  const RunResult written = WriteChecker(dir, row.built_in);
  ASSERT_TRUE(Ended(written));
  ASSERT_EQ(written.status, 0) << written.err;
  EXPECT_EQ(written.out, "");
  EXPECT_EQ(written.err, "");
  struct stat st;
  ASSERT_EQ(stat(dir.Path("checker").c_str(), &st), 0);
  // The checker is launched as it was written, without a chmod by the test, so the writer itself
  // must have set the owner's execute bit.
  EXPECT_NE(st.st_mode & S_IXUSR, 0u);
  // Starts with the checker, which the writer has already left there, and MakeEntries adds the
  // row's files. The comparison at the end then shows that the checker wrote no file of its own.
  std::set<std::string> expected = {"checker"};
  ASSERT_TRUE(MakeEntries(dir, row.entries, expected));

  Launch launch;
  launch.folder = dir.path();
  const RunResult run = RunProgram(CommandOf(dir.Path("checker"), row.args), launch);
  ASSERT_TRUE(Ended(run));
  EXPECT_EQ(run.status, row.status);
  EXPECT_EQ(run.out, row.outcome);
  std::string admin = run.err;
  // An empty contestant line stands for a failure, where the administrators' line must be all
  // there is on standard error. The checks below then apply to the whole text.
  if (!row.contestant_line.empty()) {
    EXPECT_EQ(admin.substr(0, row.contestant_line.size() + 1), row.contestant_line + "\n");
    // The one more is for the line feed: "translate:success" takes away 18 bytes. The min keeps
    // substr within the text when standard error is shorter, so the checks below fail instead of
    // an exception being thrown.
    admin = admin.substr(std::min(admin.size(), row.contestant_line.size() + 1));
  }
  // 15 is the length of the label with its colon and space, and must change along with it.
  EXPECT_EQ(admin.substr(0, 15), "ADMIN_MESSAGE: ");
  // The validator's message may have several lines, but here they must be joined into one, as the
  // " | " in the expected texts shows. The count also catches a second message line.
  EXPECT_EQ(std::count(admin.begin(), admin.end(), '\n'), 1) << "one line: " << admin;
  EXPECT_NE(admin.find(row.admin_holds), std::string::npos) << admin;
  ExpectCmsAccepts(run.out);
  ExpectCmsAccepts(run.err);
  EXPECT_EQ(dir.List(), expected);
}

std::vector<CmsRun> CmsRuns() {
  const std::vector<std::string> tolerance = {"float_tolerance", "1e-6"};
  const std::vector<std::string> files = {"in.txt", "ans.txt", "out.txt"};
  auto entries = [](std::string answer, std::string output) {
    return std::vector<Entry>{File("in.txt", "3\n"), File("ans.txt", std::move(answer)),
                              File("out.txt", std::move(output))};
  };
  std::vector<std::string> batch = files;
  batch.push_back("batch");
  std::vector<std::string> output_only = files;
  output_only.push_back("outputonly");
  std::vector<std::string> other = files;
  other.push_back("other");
  // The whole line, from its label to the line feed, where the other rows name only a part. The
  // two escaped bytes are the epsilon in UTF-8, and the space after them ends the escape.
  const std::string usage =
      "ADMIN_MESSAGE: Failure: usage: checker INPUT CORRECT_OUTPUT CONTESTANT_OUTPUT "
      "[batch|outputonly] | Built-in arguments: float_tolerance 1e-6 (absolute and relative "
      "\xCE\xB5 = 1e-6).\n";
  // In Accepted the differences are 0.0000007 and 0.000001, the second just on the limit.
  // ArgumentsBuiltIn and NoArgumentsBuiltIn judge the same files and differ in outcome, so the
  // built-in arguments do take effect. OptionsAreFiles shows that a written checker takes
  // --write-cms-checker as a file name and fails on the count. A missing contestant's output
  // scores 0.0 with status 0, while a missing correct output is a failure with no outcome.
  return {
      // The administrators read the built-in arguments at the line's end.
      {"Accepted", tolerance, entries("0.7 1\n", "0.7000007 1.000001"), files, 0, "1.0\n",
       "translate:success",
       " | Built-in arguments: float_tolerance 1e-6 (absolute and relative \xCE\xB5 = 1e-6)\n"},
      {"Rejected", tolerance, entries("1\n", "0x1p0\n"), files, 0, "0.0\n", "translate:wrong",
       "0x1p0"},
      {"Batch", tolerance, entries("1\n", "1\n"), batch, 0, "1.0\n", "translate:success", ""},
      {"OutputOnly", tolerance, entries("1\n", "2\n"), output_only, 0, "0.0\n", "translate:wrong",
       ""},
      {"OtherTaskType", tolerance, entries("1\n", "1\n"), other, kFailure, "", "", usage},
      {"TwoArguments",
       tolerance,
       entries("1\n", "1\n"),
       {"in.txt", "ans.txt"},
       kFailure,
       "",
       "",
       usage},
      {"OptionsAreFiles",
       tolerance,
       entries("1\n", "1\n"),
       {"--write-cms-checker", "x"},
       kFailure,
       "",
       "",
       usage},
      {"ArgumentsBuiltIn",
       {"case_sensitive"},
       entries("Yes\n", "yes\n"),
       files,
       0,
       "0.0\n",
       "translate:wrong",
       ""},
      {"NoArgumentsBuiltIn",
       {},
       entries("Yes\n", "yes\n"),
       files,
       0,
       "1.0\n",
       "translate:success",
       ""},
      {"MissingCorrectOutput",
       tolerance,
       {File("out.txt", "1\n")},
       files,
       kFailure,
       "",
       "",
       "ans.txt: there is no such file. | Built-in arguments: float_tolerance 1e-6"},
      {"MissingContestantOutput",
       tolerance,
       {File("ans.txt", "1\n")},
       files,
       0,
       "0.0\n",
       "translate:wrong",
       "out.txt does not exist. | Built-in arguments: float_tolerance 1e-6"},
      {"WhatCmsRefusesIsShownSafely",
       {},
       entries("x\n", "\xc2\xb0\x01\x7f\xc2\x85\xff\n"),
       files,
       0,
       "0.0\n",
       "translate:wrong",
       ""},
  };
}

INSTANTIATE_TEST_SUITE_P(Cms, CompareCmsTest, ::testing::ValuesIn(CmsRuns()),
                         [](const auto& row) { return row.param.name; });

// The writer refuses, and writes nothing, when the checker could not run as asked.
struct RefusalRun {
  std::string name;
  std::vector<std::string> built_in;
  // Relative to the test's folder. UnwritableChecker names a folder that does not exist, so the
  // file cannot be created.
  std::string checker;
  std::string err_holds;
  // Good arguments: the Windows program refuses them for want of a Linux executable instead.
  bool linux_only = false;
};

void PrintTo(const RefusalRun& run, std::ostream* os) { *os << run.name; }

class CompareWriterTest : public ::testing::TestWithParam<RefusalRun> {};

TEST_P(CompareWriterTest, Refuses) {
  const RefusalRun& row = GetParam();
  // The rows with bad arguments run on Windows as well and expect the same words there, so the
  // program must report its arguments before it reports the want of a Linux executable.
  if (row.linux_only && TargetIsWindows()) GTEST_SKIP() << "the Windows build refuses them all";
  TempDir dir("compare-cms");
  ASSERT_TRUE(dir.ok());
  const RunResult run = WriteChecker(dir, row.built_in, row.checker);
  ASSERT_TRUE(Ended(run));
  EXPECT_EQ(run.status, kFailure);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find(row.err_holds), std::string::npos) << run.err;
  // The folder was empty at the start, so a checker that was begun and then given up would show
  // here too.
  EXPECT_EQ(dir.List(), std::set<std::string>{});
}

// The tolerance of TooLong is a well-formed number of 5,003 characters, so it can be refused only
// for its length: the message must say that the arguments do not fit, not that they are wrong.
INSTANTIATE_TEST_SUITE_P(
    Cms, CompareWriterTest,
    ::testing::Values(
        RefusalRun{"UnknownArgument", {"float_tolerence", "1e-6"}, "checker", "float_tolerence"},
        RefusalRun{"MissingEpsilon", {"float_tolerance"}, "checker", "float_tolerance"},
        RefusalRun{"TooLong",
                   {"float_tolerance", "0." + std::string(5000, '0') + "1"},
                   "checker",
                   "do not fit"},
        RefusalRun{"UnwritableChecker", {}, "nofolder/checker", "nofolder/checker", true}),
    [](const auto& row) { return row.param.name; });

// The Windows program cannot write a Linux checker, and says so.
TEST(CompareWriterOnWindowsTest, Refuses) {
  if (!TargetIsWindows()) GTEST_SKIP() << "the Windows build's case";
  TempDir dir("compare-cms");
  ASSERT_TRUE(dir.ok());
  // The arguments are good ones, so the refusal can come only from the platform, and the message
  // must name Linux.
  const RunResult run = WriteChecker(dir, {"float_tolerance", "1e-6"});
  ASSERT_TRUE(Ended(run));
  EXPECT_EQ(run.status, kFailure);
  EXPECT_NE(run.err.find("Linux"), std::string::npos) << run.err;
  EXPECT_EQ(dir.List(), std::set<std::string>{});
}

}  // namespace
}  // namespace realcheck::support
