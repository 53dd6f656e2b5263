// The faults a testing system meets, each ending in the verdict it must give, with nothing lost:
// outputs that are pipes or standard input, endless streams, files over 4 GiB, files that change
// while they are read, signals during a read, tight limits on memory, file size and open files,
// unreadable and unwritable files as an unprivileged user, odd file names.
#include <dirent.h>
#include <elf.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/check_stream.h"
#include "tests/support/processes/launcher.h"
#include "tests/support/processes/scenario.h"
#include "tests/support/processes/temp_dir.h"
#include "tests/support/sweep.h"
#include "tests/support/texts/texts.h"

namespace realcheck::support {
namespace {

using namespace std::string_literals;

constexpr uint64_t kMiB = uint64_t{1} << 20;
constexpr uint64_t kGiB = uint64_t{1} << 30;

bool MakeFifo(const TempDir& dir, std::string_view name) {
  return mkfifo(dir.Path(name).c_str(), 0644) == 0;
}

// ---------------------------------------------------------------------------------------------
// The output a pipe: a FIFO fed by the test in pieces of odd sizes, each taken by the checker
// before the next is written, so that tokens and blank runs are split across short reads.

struct PipeCase {
  std::string name;
  std::string answer;
  std::string output;
  ExpectedVerdict verdict;
};

std::vector<PipeCase> PipeContents() {
  // Past the end of the read buffer, whatever its size.
  const std::string blanks(2 * CheckStream::kBufferSize + 3, ' ');
  return {
      {"Accepted", "2.5", " \t2.5 \r\n\t ", Accepted()},
      {"TokenAcrossReads", "2.5", "2.50009", Accepted()},
      {"WrongAnswer", "2", "1.5", Wrong("1.5000000000", "2.0000000000")},
      {"ExtraData", "2", "2 \t 3", Presentation(kExtraOutput)},
      {"Empty", "2", "", Presentation(kUnexpectedEnd)},
      {"EndMarker", "2", "2 \x1a 3", Accepted()},
      {"BlanksPastTheBuffer", "7", blanks + "7" + blanks, Accepted()},
      {"ExtraPastTheBuffer", "7", "7" + blanks + "x", Presentation(kExtraOutput)},
      {"TooLongAcrossReads", "1", std::string(256, '1'), Presentation(kTooLong)},
  };
}

struct PipeRow {
  PipeCase contents;
  size_t piece;
};

std::vector<PipeRow> PipeRows() {
  std::vector<PipeRow> rows;
  for (const PipeCase& c : PipeContents()) {
    for (size_t piece :
         {size_t{1}, size_t{3}, size_t{4095}, size_t{4097}, size_t{65537}, size_t{131073}}) {
      // Byte by byte only where the text is short: each piece waits for the reader.
      if (c.output.size() / piece > 2000) continue;
      rows.push_back({c, piece});
    }
  }
  return rows;
}

class PipeOutputTest : public ::testing::TestWithParam<PipeRow> {};

TEST_P(PipeOutputTest, Fifo) {
  IgnoreBrokenPipes();
  const PipeRow& row = GetParam();
  TempDir dir("fault");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(dir.WriteFile("in.txt", "1") && dir.WriteFile("ans.txt", row.contents.answer));
  ASSERT_TRUE(MakeFifo(dir, "out.fifo"));
  FifoWriter writer(dir.Path("out.fifo"));
  Child child;
  child.Start(Checker({"in.txt", "out.fifo", "ans.txt"}), {.folder = dir.path()});
  ASSERT_TRUE(child.started());
  ASSERT_TRUE(writer.AwaitReader(child));
  // The reader may stop early (extra data, the end marker): the rest is simply not taken.
  FeedInPieces(writer.fd(), row.contents.output, row.piece);
  writer.Close();
  ExpectOnConsole(child.Wait(), row.contents.verdict);
}

INSTANTIATE_TEST_SUITE_P(Pieces, PipeOutputTest, ::testing::ValuesIn(PipeRows()),
                         [](const auto& row) {
                           return row.param.contents.name + "_" + std::to_string(row.param.piece);
                         });

// A FIFO that no writer holds, as each of the three files: it opens without waiting and reads as
// the data it holds, which a writer gone may have left while the test kept a reading end. What
// the checker leaves in it shows how much it took: its first read of the output or the answer
// takes at most 4 KiB, as most files are tiny, and a verdict that needs only the first bytes
// takes no more.
struct LoneFifoCase {
  std::string name;
  std::string fifo;  // "in", "out" or "ans"
  std::string left;  // written and left there before the checker starts
  ExpectedVerdict verdict;
  std::optional<size_t> taken_at_most = std::nullopt;
};

class LoneFifoTest : public ::testing::TestWithParam<LoneFifoCase> {};

TEST_P(LoneFifoTest, VerdictAtOnce) {
  const LoneFifoCase& row = GetParam();
  TempDir dir("fault");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(dir.WriteFile("in", "1") && dir.WriteFile("out", "2") && dir.WriteFile("ans", "2"));
  ASSERT_EQ(unlink(dir.Path(row.fifo).c_str()), 0);
  ASSERT_TRUE(MakeFifo(dir, row.fifo));
  int reader = -1;
  if (!row.left.empty()) {
    reader = open(dir.Path(row.fifo).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    const int writer = open(dir.Path(row.fifo).c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    ASSERT_TRUE(WriteAll(writer, row.left));
    close(writer);
  }
  const RunResult run = RunProgram(Checker({"in", "out", "ans"}), {.folder = dir.path()});
  std::string not_taken;
  char chunk[4096];
  ssize_t count;
  while (reader >= 0 && (count = read(reader, chunk, sizeof chunk)) > 0) {
    not_taken.append(chunk, static_cast<size_t>(count));
  }
  if (reader >= 0) close(reader);
  ASSERT_FALSE(run.timed_out) << "the checker waited for a writer";
  ExpectOnConsole(run, row.verdict);
  if (row.taken_at_most) {
    EXPECT_GE(not_taken.size() + *row.taken_at_most, row.left.size())
        << "the checker took " << row.left.size() - not_taken.size() << " bytes";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pipes, LoneFifoTest,
    ::testing::Values(LoneFifoCase{"Output", "out", "", Presentation(kUnexpectedEnd)},
                      LoneFifoCase{"Answer", "ans", "", Failure(WithName(kUnexpectedEnd, "ans"))},
                      LoneFifoCase{"Input", "in", "", Accepted()},
                      LoneFifoCase{"OutputLeftByAWriter", "out", " 2.00001\n", Accepted()},
                      LoneFifoCase{"AnswerLeftByAWriter", "ans", "3",
                                   Wrong("2.0000000000", "3.0000000000")},
                      // Well inside a pipe's 64 KiB, so that the test's writes never wait.
                      LoneFifoCase{"OutputFirstReadAtMost4KiB", "out",
                                   "2\x1a" + std::string(60000, 'x'), Accepted(), 4096},
                      LoneFifoCase{"AnswerFirstReadAtMost4KiB", "ans",
                                   "2 " + std::string(60000, 'y'), Accepted(), 4096}),
    [](const auto& row) { return row.param.name; });

// /dev/stdin as the output file, standard input a pipe the test feeds.
TEST(StdinOutput, PipeFedInPieces) {
  IgnoreBrokenPipes();
  TempDir dir("fault");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(dir.WriteFile("in.txt", "1") && dir.WriteFile("ans.txt", "2.5"));
  for (const auto& [output, verdict] : std::vector<std::pair<std::string, ExpectedVerdict>>{
           {"  2.5\r\n", Accepted()},
           {"2.5 \n x", Presentation(kExtraOutput)},
           {"", Presentation(kUnexpectedEnd)}}) {
    Child child;
    child.Start(Checker({"in.txt", "/dev/stdin", "ans.txt", "res.txt"}),
                {.folder = dir.path(), .in = Pipe()});
    ASSERT_TRUE(child.started());
    FeedInPieces(child.input(), output, 3);
    ExpectInResult(child.Wait(), verdict, dir, "res.txt");
  }
}

// Standard input closed by the testing system: the null device takes its place, so /dev/stdin
// reads as empty.
TEST(StdinOutput, ClosedOrNullReadsAsEmpty) {
  for (Handle handle : {Handle::kClosed, Handle::kNull}) {
    RunScenario({.name = "stdin",
                 .entries = {File("in.txt", "1"), File("ans.txt", "2")},
                 .args = {"in.txt", "/dev/stdin", "ans.txt"},
                 .status = 3,
                 .console = ConsoleLine(Presentation(kUnexpectedEnd)),
                 .stdin_handle = handle});
  }
}

TEST(StdinOutput, RegularFile) {
  TempDir dir("fault");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(dir.WriteFile("in.txt", "1") && dir.WriteFile("ans.txt", "2") &&
              dir.WriteFile("out.txt", "\n1.99995\n"));
  const int fd = open(dir.Path("out.txt").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  const RunResult run = RunProgram(Checker({"in.txt", "/dev/stdin", "ans.txt"}),
                                   {.folder = dir.path(), .in = Given(fd)});
  close(fd);
  ExpectOnConsole(run, Accepted());
}

// ---------------------------------------------------------------------------------------------
// Endless streams: whatever follows what the verdict needs is never read, so a file without end
// still ends in a verdict. The role of the endless FIFO and what it carries:

struct EndlessCase {
  std::string name;
  std::string role;  // "in", "out" or "ans": which of the three is the endless FIFO
  std::string prefix;
  std::string block;
  std::string output;  // the output file's bytes, when it is not the FIFO
  ExpectedVerdict verdict;
};

class EndlessTest : public ::testing::TestWithParam<EndlessCase> {};

TEST_P(EndlessTest, EndsInAVerdict) {
  IgnoreBrokenPipes();
  const EndlessCase& row = GetParam();
  TempDir dir("fault");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(dir.WriteFile("in", "1") && dir.WriteFile("ans", "2") &&
              dir.WriteFile("out", row.output));
  ASSERT_EQ(unlink(dir.Path(row.role).c_str()), 0);
  ASSERT_TRUE(MakeFifo(dir, row.role));
  FifoWriter writer(dir.Path(row.role));
  Child child;
  child.Start(Checker({"in", "out", "ans"}), {.folder = dir.path()});
  ASSERT_TRUE(child.started());
  ASSERT_TRUE(writer.AwaitReader(child));
  EXPECT_TRUE(FeedEndlessly(writer.fd(), row.prefix, row.block)) << "the checker kept reading";
  writer.Close();
  ExpectOnConsole(child.Wait(), row.verdict);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, EndlessTest,
    ::testing::Values(
        // A zero byte is no blank: it joins the number's token.
        EndlessCase{"ZerosJoinTheNumber", "out", "2", std::string(65536, '\0'), "",
                    Presentation(kTooLong)},
        EndlessCase{"ZerosAfterABlank", "out", "2\n", std::string(65536, '\0'), "",
                    Presentation(kExtraOutput)},
        EndlessCase{"WordsAfterNumber", "out", "2 ", std::string(65536, 'x'), "",
                    Presentation(kExtraOutput)},
        EndlessCase{"EndMarkerThenMore", "out", "2 \x1a", std::string(65536, '\x1a'), "",
                    Accepted()},
        EndlessCase{"WrongThenMore", "out", "3 ", std::string(65536, ' '), "",
                    Wrong("3.0000000000", "2.0000000000")},
        EndlessCase{"EndlessToken", "out", "", std::string(65536, '1'), "", Presentation(kTooLong)},
        EndlessCase{"AnswerGoesOn", "ans", "2 ", std::string(65536, '9'), "2", Accepted()},
        EndlessCase{"EndlessAnswerToken", "ans", "", std::string(65536, '2'), "2",
                    Failure(WithName(kTooLong, "ans"))},
        EndlessCase{"InputGoesOn", "in", "", std::string(65536, '5'), "2", Accepted()}),
    [](const auto& row) { return row.param.name; });

// ---------------------------------------------------------------------------------------------
// Files over 4 GiB.

// Room for `bytes` in the temporary folder, with a margin.
bool HasRoom(const TempDir& dir, uint64_t bytes) {
  struct statvfs fs;
  if (statvfs(dir.path().c_str(), &fs) != 0) return false;
  return static_cast<uint64_t>(fs.f_bavail) * fs.f_frsize > bytes + kGiB;
}

// Sparse files: the holes read as zero bytes, which are not blanks; a file is read only as far
// as its verdict needs, so a hole after that costs nothing.
struct SparseCase {
  std::string name;
  std::string input, output, answer;                // the bytes at the start of each file
  bool input_sparse, output_sparse, answer_sparse;  // grown to 5 GiB by a hole
  ExpectedVerdict verdict;
};

class SparseTest : public ::testing::TestWithParam<SparseCase> {};

TEST_P(SparseTest, FiveGiB) {
  const SparseCase& row = GetParam();
  TempDir dir("fault");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(dir.WriteFile("in", row.input) && dir.WriteFile("out", row.output) &&
              dir.WriteFile("ans", row.answer));
  const std::pair<const char*, bool> files[] = {
      {"in", row.input_sparse}, {"out", row.output_sparse}, {"ans", row.answer_sparse}};
  for (const auto& [name, sparse] : files) {
    if (!sparse) continue;
    if (truncate(dir.Path(name).c_str(), static_cast<off_t>(5 * kGiB)) != 0)
      GTEST_SKIP() << "the temporary folder holds no 5 GiB files";
  }
  ExpectOnConsole(RunProgram(Checker({"in", "out", "ans"}), {.folder = dir.path()}), row.verdict);
}

INSTANTIATE_TEST_SUITE_P(
    Holes, SparseTest,
    ::testing::Values(
        // The hole's zero bytes are no blanks: they join the number's token.
        SparseCase{"OutputNumberThenHole", "1", "2", "2", false, true, false,
                   Presentation(kTooLong)},
        SparseCase{"OutputBlanksThenHole", "1", "2 \r\n", "2", false, true, false,
                   Presentation(kExtraOutput)},
        SparseCase{"OutputAllHole", "1", "", "2", false, true, false, Presentation(kTooLong)},
        SparseCase{"AnswerNumberThenHole", "1", "2", "2 ", false, false, true, Accepted()},
        SparseCase{"InputAllHole", "", "2", "2", true, false, false, Accepted()},
        SparseCase{"AllThree", "1", "2 \x1a", "2\n", true, true, true, Accepted()}),
    [](const auto& row) { return row.param.name; });

// Blanks written for real up to past the 4 GiB offset, with the number across it: every byte is
// read, through offsets that do not fit in 32 bits. About 4 GiB of disk for a few seconds.
TEST(LargeFile, NumberAcrossTheFourGiBOffset) {
  // 64-bit offsets stay covered in every run by the sparse 5 GiB files above.
  if (!LongSweeps()) GTEST_SKIP() << "writes 4 GiB: runs with REALCHECK_SWEEP_SCALE above 1";
  TempDir dir("fault");
  ASSERT_TRUE(dir.ok());
  if (!HasRoom(dir, 4 * kGiB + kMiB)) GTEST_SKIP() << "no 5 GiB free in " << dir.path();
  ASSERT_TRUE(dir.WriteFile("in", "1") && dir.WriteFile("two", "2.6"));
  {
    // "2.5" at offsets 2^32 - 2 to 2^32, then a line end.
    const int fd = open(dir.Path("big").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    const std::string block(kMiB, ' ');
    uint64_t left = 4 * kGiB - 2;
    while (left > 0) {
      const size_t n = static_cast<size_t>(std::min<uint64_t>(left, block.size()));
      ASSERT_TRUE(WriteAll(fd, std::string_view(block).substr(0, n)));
      left -= n;
    }
    ASSERT_TRUE(WriteAll(fd, "2.5\n"));
    ASSERT_EQ(close(fd), 0);
  }
  ASSERT_TRUE(dir.WriteFile("jury", "2.5"));
  // As the output, against 2.5: accepted.
  ExpectOnConsole(RunProgram(Checker({"in", "big", "jury"}), {.folder = dir.path()}), Accepted());
  // As the answer, against 2.6: its value shows in the comment.
  ExpectOnConsole(RunProgram(Checker({"in", "two", "big"}), {.folder = dir.path()}),
                  Wrong("2.6000000000", "2.5000000000"));
  // A word past the offset after the number: found.
  {
    const int fd = open(dir.Path("big").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(WriteAll(fd, "\t\tx"));
    ASSERT_EQ(close(fd), 0);
  }
  ExpectOnConsole(RunProgram(Checker({"in", "big", "jury", ""}), {.folder = dir.path()}),
                  Presentation(kExtraOutput));
}

// ---------------------------------------------------------------------------------------------
// A file that changes while it is read. The answer is a FIFO that the test feeds: the checker
// opens it only after it has opened the output and loaded its first block, and reads the output
// further only after the answer's number, so the test changes the output in between. The first
// block is far below the 1 MiB where the changes happen.
static_assert(CheckStream::kBufferSize < kMiB);

struct ChangeCase {
  std::string name;
  std::string output;
  void (*change)(const TempDir& dir);
  ExpectedVerdict verdict;
};

void TruncateOutput(const TempDir& dir, uint64_t size) {
  ASSERT_EQ(truncate(dir.Path("out").c_str(), static_cast<off_t>(size)), 0);
}

void AppendToOutput(const TempDir& dir, std::string_view bytes) {
  const int fd = open(dir.Path("out").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(WriteAll(fd, bytes));
  ASSERT_EQ(close(fd), 0);
}

class ChangingFileTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ChangingFileTest, ReadsWhatIsThere) {
  IgnoreBrokenPipes();
  const ChangeCase& row = GetParam();
  TempDir dir("fault");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(dir.WriteFile("in", "1") && dir.WriteFile("out", row.output));
  ASSERT_TRUE(MakeFifo(dir, "ans"));
  FifoWriter writer(dir.Path("ans"));
  Child child;
  child.Start(Checker({"in", "out", "ans", "res"}), {.folder = dir.path()});
  ASSERT_TRUE(child.started());
  ASSERT_TRUE(writer.AwaitReader(child));
  row.change(dir);
  ASSERT_TRUE(WriteAll(writer.fd(), "2 \n"));
  writer.Close();
  ExpectInResult(child.Wait(), row.verdict, dir, "res");
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangingFileTest,
    ::testing::Values(
        ChangeCase{"ShrinkCutsExtraData", "2" + std::string(2 * kMiB, ' ') + "x",
                   [](const TempDir& d) { TruncateOutput(d, kMiB); }, Accepted()},
        ChangeCase{"ShrinkBelowWhatWasRead", "2" + std::string(2 * kMiB, ' ') + "x",
                   [](const TempDir& d) { TruncateOutput(d, 0); }, Accepted()},
        ChangeCase{"ShrinkLosesTheNumber", std::string(2 * kMiB, ' ') + "2",
                   [](const TempDir& d) { TruncateOutput(d, kMiB); }, Presentation(kUnexpectedEnd)},
        ChangeCase{"GrowAddsExtraData", "2" + std::string(kMiB, ' '),
                   [](const TempDir& d) { AppendToOutput(d, "\nx"); }, Presentation(kExtraOutput)},
        ChangeCase{"GrowAddsTheNumber", std::string(kMiB, '\n'),
                   [](const TempDir& d) { AppendToOutput(d, "2\n"); }, Accepted()},
        ChangeCase{"GrowAddsEndMarker", "2" + std::string(kMiB, ' '),
                   [](const TempDir& d) { AppendToOutput(d, "\x1ax"); }, Accepted()},
        // The open file is read on; the new one under its name is never seen.
        ChangeCase{"ReplacedUnderItsName", "2" + std::string(2 * kMiB, ' '),
                   [](const TempDir& d) {
                     ASSERT_TRUE(d.WriteFile("new", "x"));
                     ASSERT_EQ(rename(d.Path("new").c_str(), d.Path("out").c_str()), 0);
                   },
                   Accepted()},
        ChangeCase{"Removed", "2" + std::string(2 * kMiB, ' ') + "\t",
                   [](const TempDir& d) { ASSERT_EQ(unlink(d.Path("out").c_str()), 0); },
                   Accepted()}),
    [](const auto& row) { return row.param.name; });

// ---------------------------------------------------------------------------------------------
// Signals while the checker waits in a read of its output (a FIFO): stopping and continuing, and
// signals whose default is to be ignored, change nothing; the read goes on where it was.

struct SignalCase {
  std::string name;
  std::vector<int> signals;  // sent in order; after a stop, the test waits until it took hold
};

class SignalTest : public ::testing::TestWithParam<SignalCase> {};

TEST_P(SignalTest, VerdictUnchanged) {
  IgnoreBrokenPipes();
  TempDir dir("fault");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(dir.WriteFile("in", "1") && dir.WriteFile("ans", "2.5"));
  ASSERT_TRUE(MakeFifo(dir, "out"));
  FifoWriter writer(dir.Path("out"));
  Child child;
  child.Start(Checker({"in", "out", "ans", "res"}), {.folder = dir.path(), .process_group = true});
  ASSERT_TRUE(child.started());
  ASSERT_TRUE(writer.AwaitReader(child));
  // Half the number, taken; then the checker sleeps in its next read.
  ASSERT_TRUE(FeedInPieces(writer.fd(), " 2.", 3));
  const auto deadline = Clock::now() + kPatience;
  while (child.State() != 'S' && Clock::now() < deadline) usleep(100);
  ASSERT_EQ(child.State(), 'S');
  for (int sig : GetParam().signals) {
    ASSERT_EQ(kill(child.pid(), sig), 0);
    if (sig == SIGSTOP || sig == SIGTSTP || sig == SIGTTIN) {
      while (child.State() != 'T' && Clock::now() < deadline) usleep(100);
      ASSERT_EQ(child.State(), 'T') << "did not stop";
    }
  }
  ASSERT_TRUE(WriteAll(writer.fd(), "5\n \t"));
  writer.Close();
  ExpectInResult(child.Wait(), Accepted(), dir, "res");
}

INSTANTIATE_TEST_SUITE_P(
    Signals, SignalTest,
    ::testing::Values(SignalCase{"StopContinue", {SIGSTOP, SIGCONT}},
                      SignalCase{"TerminalStopContinue", {SIGTSTP, SIGCONT}},
                      SignalCase{"BackgroundReadStopContinue", {SIGTTIN, SIGCONT}},
                      SignalCase{"StoppedTwice", {SIGSTOP, SIGCONT, SIGSTOP, SIGCONT}},
                      SignalCase{"ContinueAlone", {SIGCONT}},
                      SignalCase{"WindowChange", {SIGWINCH}}, SignalCase{"ChildEnded", {SIGCHLD}},
                      SignalCase{"Urgent", {SIGURG}},
                      SignalCase{"Many", std::vector<int>(200, SIGWINCH)},
                      SignalCase{"SignalsWhileStopped", {SIGSTOP, SIGWINCH, SIGCHLD, SIGCONT}}),
    [](const auto& row) { return row.param.name; });

// ---------------------------------------------------------------------------------------------
// Tight limits set by the testing system before it starts the checker.

// Whether the program is a static executable (no interpreter): only then does a few MiB of
// address space say something about the checker rather than about the dynamic loader.
bool IsStaticExecutable(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  Elf64_Ehdr header;
  bool is_static = false;
  if (std::fread(&header, sizeof(header), 1, file) == 1 &&
      std::string_view(reinterpret_cast<const char*>(header.e_ident), 4) == ELFMAG &&
      header.e_ident[EI_CLASS] == ELFCLASS64) {
    is_static = true;
    for (unsigned i = 0; i < header.e_phnum; ++i) {
      Elf64_Phdr program_header;
      if (std::fseek(file, static_cast<long>(header.e_phoff + i * header.e_phentsize), SEEK_SET) !=
              0 ||
          std::fread(&program_header, sizeof(program_header), 1, file) != 1 ||
          program_header.p_type == PT_INTERP) {
        is_static = false;
        break;
      }
    }
  }
  std::fclose(file);
  return is_static;
}

struct LimitCase {
  std::string name;
  std::string output;
  std::string answer;
  ExpectedVerdict verdict;
};

std::vector<LimitCase> LimitCases() {
  return {
      {"Accepted", "2.5", "2.5", Accepted()},
      {"WrongAnswer", "1.5", "2", Wrong("1.5000000000", "2.0000000000")},
      {"ExtraAfterBlanks", "2" + std::string(3 * kMiB, ' ') + "x", "2", Presentation(kExtraOutput)},
      {"TooLong", std::string(300, '9'), "2", Presentation(kTooLong)},
      {"Failure", "2", "", Failure(WithName(kUnexpectedEnd, "ans"))},
  };
}

class MemoryLimitTest : public ::testing::TestWithParam<LimitCase> {};

// 16 MiB of address space, as `ulimit -v 16384` gives it.
TEST_P(MemoryLimitTest, SixteenMiB) {
  if (!LauncherWords().empty()) GTEST_SKIP() << "the limit would apply to the launcher";
  if (!IsStaticExecutable(CheckerPath()))
    GTEST_SKIP() << CheckerPath() << " is not a static executable";
  const LimitCase& row = GetParam();
  TempDir dir("fault");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(dir.WriteFile("in", "1") && dir.WriteFile("out", row.output) &&
              dir.WriteFile("ans", row.answer));
  const Launch setup = {.folder = dir.path(), .address_space = 16 * kMiB};
  ExpectOnConsole(RunProgram(Checker({"in", "out", "ans"}), setup), row.verdict);
  ExpectInResult(RunProgram(Checker({"in", "out", "ans", "res"}), setup), row.verdict, dir, "res");
}

INSTANTIATE_TEST_SUITE_P(Limits, MemoryLimitTest, ::testing::ValuesIn(LimitCases()),
                         [](const auto& row) { return row.param.name; });

// A limit on file size (`ulimit -f`), as a testing system sets it for the contestant and may pass
// on to the checker: writing past it must fail the write, not kill the process, so the result
// file's failure is reported like a full disk.
TEST(FileSizeLimit, ResultFileOverTheLimitIsAFailure) {
  TempDir dir("fault");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(dir.WriteFile("in", "1") && dir.WriteFile("out", "1.5") && dir.WriteFile("ans", "2"));
  for (rlim_t limit : {rlim_t{0}, rlim_t{40}}) {
    SCOPED_TRACE(limit);
    ExpectResultFailure(RunProgram(Checker({"in", "out", "ans", "res"}),
                                   {.folder = dir.path(), .file_size = limit}));
  }
}

TEST(FileSizeLimit, ConsoleFileOverTheLimitKeepsTheVerdict) {
  TempDir dir("fault");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(dir.WriteFile("in", "1") && dir.WriteFile("out", "1.5") &&
              dir.WriteFile("ans", "2") && dir.WriteFile("log", ""));
  const int log = open(dir.Path("log").c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(log, 0);
  const RunResult run = RunProgram(Checker({"in", "out", "ans"}),
                                   {.folder = dir.path(), .err = Given(log), .file_size = 0});
  close(log);
  ASSERT_TRUE(run.exited) << "ended by signal " << run.signal;
  EXPECT_EQ(run.status, 2);
  // With the limit below the file's size nothing of the console line gets in.
  EXPECT_EQ(dir.ReadFile("log"), "");
}

// Few open files allowed (`ulimit -n`): standard input, output and error take three, the three
// streams one each, the result file one more. Each missing descriptor turns into the failure of
// that file's open, with its consequence.
TEST(OpenFilesLimit, EachFileItsFault) {
  TempDir dir("fault");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(dir.WriteFile("in", "1") && dir.WriteFile("out", "1.5") && dir.WriteFile("ans", "2"));
  const std::vector<std::string> with_result = {"in", "out", "ans", "res"};
  const ExpectedVerdict wrong = Wrong("1.5000000000", "2.0000000000");
  // All seven: the verdict.
  ExpectInResult(RunProgram(Checker(with_result), {.folder = dir.path(), .open_files = 7}), wrong,
                 dir, "res");
  ASSERT_EQ(unlink(dir.Path("res").c_str()), 0);
  // No room for the result file: its failure.
  ExpectResultFailure(RunProgram(Checker(with_result), {.folder = dir.path(), .open_files = 6}));
  EXPECT_FALSE(dir.ReadFile("res"));
  // No room for the answer file: it reads as empty, a fault on the jury's side.
  ExpectOnConsole(
      RunProgram(Checker({"in", "out", "ans"}), {.folder = dir.path(), .open_files = 5}),
      Failure(WithName(kUnexpectedEnd, "ans")));
  // No room for the output file: the jury's side failed, not the contestant.
  ExpectOnConsole(
      RunProgram(Checker({"in", "out", "ans"}), {.folder = dir.path(), .open_files = 4}),
      Failure(OpenError("слишком много открытых файлов", "out")));
}

// ---------------------------------------------------------------------------------------------
// Permissions, as an unprivileged user: as root the tests run as `nobody`, since root reads and
// writes whatever it likes.

class PermissionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.ok());
    if (!LauncherWords().empty()) GTEST_SKIP() << "the user change would hit the launcher";
    if (geteuid() == 0) {
      const passwd* nobody = getpwnam("nobody");
      if (nobody == nullptr) GTEST_SKIP() << "no user nobody to drop to";
      setup_.uid = nobody->pw_uid;
      setup_.gid = nobody->pw_gid;
    }
    setup_.folder = dir_.path();
    // The folder is the test's own; the user may create the result file in it.
    ASSERT_EQ(chmod(dir_.path().c_str(), 0777), 0);
    ASSERT_TRUE(dir_.WriteFile("in", "1") && dir_.WriteFile("out", "2") &&
                dir_.WriteFile("ans", "2"));
    // The checker must be within the user's reach at all.
    const RunResult probe = RunProgram(Checker({"in", "out", "ans"}), setup_);
    if (!probe.exited || probe.status != 0)
      GTEST_SKIP() << CheckerPath() << " cannot be run as the unprivileged user";
  }

  void Chmod(std::string_view name, mode_t mode) {
    ASSERT_EQ(chmod(dir_.Path(name).c_str(), mode), 0);
  }

  TempDir dir_{"fault"};
  Launch setup_;
};

TEST_F(PermissionTest, ResultInReadOnlyFolder) {
  ASSERT_TRUE(dir_.MakeDir("ro"));
  Chmod("ro", 0555);
  ExpectResultFailure(RunProgram(Checker({"in", "out", "ans", "ro/res"}), setup_));
  EXPECT_EQ(dir_.List(), (std::set<std::string>{"ans", "in", "out", "ro"}));
}

TEST_F(PermissionTest, ReadOnlyResultFileKeepsItsBytes) {
  ASSERT_TRUE(dir_.WriteFile("res", "old"));
  Chmod("res", 0444);
  ExpectResultFailure(RunProgram(Checker({"in", "out", "ans", "res"}), setup_));
  EXPECT_EQ(dir_.ReadFile("res"), "old");
}

// An output that is there but denied to the checker is the jury's fault, not the contestant's.
TEST_F(PermissionTest, UnreadableOutputFailsNamingIt) {
  Chmod("out", 0);
  ExpectOnConsole(RunProgram(Checker({"in", "out", "ans"}), setup_),
                  Failure(OpenError("нет доступа", "out")));
  ExpectInResult(RunProgram(Checker({"in", "out", "ans", "res"}), setup_),
                 Failure(OpenError("нет доступа", "out")), dir_, "res");
}

TEST_F(PermissionTest, OutputInUnsearchableFolderFailsNamingIt) {
  ASSERT_TRUE(dir_.MakeDir("sub") && dir_.WriteFile("sub/out", "2"));
  Chmod("sub", 0666);
  ExpectOnConsole(RunProgram(Checker({"in", "sub/out", "ans"}), setup_),
                  Failure(OpenError("нет доступа", "sub/out")));
}

TEST_F(PermissionTest, UnreadableAnswerReadsAsEmpty) {
  Chmod("ans", 0);
  ExpectOnConsole(RunProgram(Checker({"in", "out", "ans"}), setup_),
                  Failure(WithName(kUnexpectedEnd, "ans")));
}

TEST_F(PermissionTest, UnreadableInputChangesNothing) {
  Chmod("in", 0);
  ExpectOnConsole(RunProgram(Checker({"in", "out", "ans"}), setup_), Accepted());
}

// ---------------------------------------------------------------------------------------------
// File names: each word is a name as it stands, never an option and never standard input, with
// its control bytes raw in the result file and in caret notation on the console.

std::vector<Scenario> NameScenarios() {
  const std::vector<Entry> two = {File("in", "1"), File("ans", "2")};
  auto with = [&](std::vector<Entry> more) {
    std::vector<Entry> all = two;
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  const std::string crlf_name = "a\tb\r\nc";
  return {
      {.name = "DashOutput",
       .entries = with({File("-", "2")}),
       .args = {"in", "-", "ans"},
       .console = "ok  \n"},
      {.name = "OptionLikeNames",
       .entries = {File("--", "1"), File("-h", "2"), File("--help", "2")},
       .args = {"--", "-h", "--help"},
       .console = "ok  \n"},
      {.name = "DashOutputMissing",
       .entries = two,
       .args = {"in", "-o", "ans"},
       .status = 3,
       .console = ConsoleLine(Presentation(Missing("-o")))},
      {.name = "DashResultFile",
       .entries = with({File("out", "2")}),
       .args = {"in", "out", "ans", "-"},
       .console = "\n",
       .result_path = "-",
       .result = ResultFileBytes(Accepted())},
      {.name = "BlankName",
       .entries = with({File(" ", "2")}),
       .args = {"in", " ", "ans"},
       .console = "ok  \n"},
      {.name = "BlankNameMissing",
       .entries = two,
       .args = {"in", "  ", "ans"},
       .status = 3,
       .console = ConsoleLine(Presentation(Missing("  ")))},
      {.name = "LineBreaksInNameOnConsole",
       .entries = two,
       .args = {"in", crlf_name, "ans"},
       .status = 3,
       .console =
           std::string(NameShown(kPresentation)) + Shown(" " + Missing("")) + "a^Ib^M^Jc \n"},
      {.name = "LineBreaksInNameRawInResult",
       .entries = two,
       .args = {"in", crlf_name, "ans", "res"},
       .console = "\n",
       .result_path = "res",
       .result = ResultFileBytes(Presentation(Missing(crlf_name)))},
      {.name = "EmptyAnswerName",
       .entries = with({File("out", "2")}),
       .args = {"in", "out", ""},
       .status = 4,
       .console = ConsoleLine(Failure(WithName(kUnexpectedEnd, "")))},
      {.name = "EmptyInputName",
       .entries = with({File("out", "2")}),
       .args = {"", "out", "ans"},
       .console = "ok  \n"},
      {.name = "ResultFileIsTheOutputFile",
       .entries = with({File("out", "2")}),
       .args = {"in", "out", "ans", "out"},
       .console = "\n",
       .result_path = "out",
       .result = ResultFileBytes(Accepted())},
  };
}

class NameTest : public ::testing::TestWithParam<Scenario> {};

TEST_P(NameTest, Run) { RunScenario(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Names, NameTest, ::testing::ValuesIn(NameScenarios()),
                         [](const auto& row) { return row.param.name; });

// "-" names a file, even where standard input holds a number.
TEST(Arguments, DashIsNotStandardInput) {
  TempDir dir("fault");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(dir.WriteFile("in", "1") && dir.WriteFile("out", "2") && dir.WriteFile("two", "2"));
  const int fd = open(dir.Path("two").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  const RunResult run =
      RunProgram(Checker({"in", "out", "-"}), {.folder = dir.path(), .in = Given(fd)});
  close(fd);
  ExpectOnConsole(run, Failure(WithName(kUnexpectedEnd, "-")));
}

// No arguments at all, not even the program's name.
TEST(Arguments, EmptyArgumentVector) {
  if (!LauncherWords().empty()) GTEST_SKIP() << "the launcher needs its arguments";
  TempDir dir("fault");
  ASSERT_TRUE(dir.ok());
  const RunResult run = RunProgram(Checker({}), {.folder = dir.path(), .no_arguments = true});
  ASSERT_TRUE(run.exited) << "ended by signal " << run.signal;
  EXPECT_EQ(run.status, 4);
  EXPECT_EQ(run.err, ConsoleLine(Failure(kUsage)));
}

// Devices and links in place of files.
TEST(SpecialFiles, DevicesAndLinks) {
  TempDir dir("fault");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(dir.WriteFile("in", "1") && dir.WriteFile("out", "2") && dir.WriteFile("ans", "2"));
  ASSERT_EQ(symlink("loop", dir.Path("loop").c_str()), 0);
  ASSERT_EQ(symlink("nowhere", dir.Path("dangling").c_str()), 0);
  ASSERT_EQ(symlink("out", dir.Path("link").c_str()), 0);
  const struct {
    std::vector<std::string> args;
    ExpectedVerdict verdict;
  } rows[] = {
      {{"in", "/dev/zero", "ans"}, Presentation(kTooLong)},
      {{"in", "out", "/dev/zero"}, Failure(WithName(kTooLong, "/dev/zero"))},
      {{"/dev/zero", "out", "ans"}, Accepted()},
      {{"in", "/dev/null", "ans"}, Presentation(kUnexpectedEnd)},
      {{"in", "loop", "ans"}, Presentation(Missing("loop"))},
      {{"in", "dangling", "ans"}, Presentation(Missing("dangling"))},
      {{"in", "link", "link"}, Accepted()},
      {{"in", "out", "out"}, Accepted()},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.args[0] + " " + row.args[1] + " " + row.args[2]);
    ExpectOnConsole(RunProgram(Checker(row.args), {.folder = dir.path()}), row.verdict);
  }
}

}  // namespace
}  // namespace realcheck::support
