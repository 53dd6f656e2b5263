// The checker as a testing system runs it: real files in a fresh folder, the real executable (or a
// probe that ends the run through Finish with any verdict), and every byte it leaves behind.
#include <unistd.h>

#include <chrono>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/cases/judged_cases.h"
#include "tests/support/processes/probe_pattern.h"
#include "tests/support/processes/scenario.h"
#include "tests/support/texts/texts.h"

namespace realcheck::support {
namespace {

using namespace std::string_literals;

// The names that Files gives its three entries, in the order input, output, answer. With just
// these three arguments the verdict goes to the console and the exit status is the verdict's code.
// Rows that want a result file write out all four names instead.
const std::vector<std::string> kArgs = {"in.txt", "out.txt", "ans.txt"};

// The input is fixed at "3\n", since the rows built on this differ only in the output and the
// answer. A row that needs an absent file, a folder or another name lists its entries itself.
std::vector<Entry> Files(std::string output, std::string answer) {
  return {File("in.txt", "3\n"), File("out.txt", std::move(output)),
          File("ans.txt", std::move(answer))};
}

// Takes a string piece rather than a char because a Cyrillic letter is two bytes in UTF-8:
// Repeat("ж", 40) gives 40 characters in 80 bytes. A count of zero gives an empty string.
std::string Repeat(std::string_view piece, size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) text += piece;
  return text;
}

// Folders nested past 255 characters, which a file must still be opened through.
std::string DeepFolder(std::string_view name, size_t levels) {
  std::string path;
  // Each level ends in a slash, the last one too, so a file name can be appended directly and the
  // path can also stand alone as a folder entry.
  for (size_t i = 0; i < levels; ++i) path += std::string(name) + "/";
  return path;
}
// Six levels of 60 letters and a slash make 6 * 61 = 366. Each single name stays far below what
// one folder entry may hold, so it is the length of the whole path that is tried.
const std::string kDeepLatin = DeepFolder(std::string(60, 'd'), 6);  // 366 chars
// Eight levels of 40 letters and a slash make 8 * 41 = 328 characters, but 8 * 81 = 648 bytes in
// UTF-8, so the lengths in characters and in bytes differ widely here.
const std::string kDeepCyrillic = DeepFolder(Repeat("ж", 40), 8);    // 328 chars
// Built from the constant above it, so it must stay below it: namespace-scope objects of one
// source file are initialized in the order of their definitions.
const std::string kDeepLatinOut = kDeepLatin + "out.txt";
const std::string kDeepCyrillicAns = kDeepCyrillic + "ans.txt";

// "выход" in code page 866: a name that is not UTF-8 and enters messages byte for byte.
const std::string kRawName = "\xA2\xEB\xE5\xAE\xA4.txt";

// Verdicts settled by comparing the two numbers: the whole-run table.
std::vector<Outcome> ComparisonOutcomes() {
  std::vector<Outcome> outcomes;
  for (JudgedCase& row : JudgedCases()) {
    JudgedFiles& files = row.files;
    // The entries carry the same three names as kArgs and must stay in step with it. Program and
    // environment are left out, so these rows keep Outcome's defaults.
    outcomes.push_back({files.name,
                        {File("in.txt", files.input), File("out.txt", files.output),
                         File("ans.txt", files.answer)},
                        kArgs,
                        row.verdict});
  }
  return outcomes;
}

// The output file named `path` is not there; the message names it as `shown`.
Outcome OutputMissing(std::string name, const std::string& path, const std::string& shown,
                      std::vector<Entry> entries = {File("in.txt", "3"), File("ans.txt", "2")}) {
  return {std::move(name),
          std::move(entries),
          {"in.txt", path, "ans.txt"},
          Presentation(Missing(shown))};
}

// The output file named `path` holds `bytes`.
Outcome OutputNamed(std::string name, const std::string& path, std::string bytes,
                    ExpectedVerdict verdict) {
  // The same `path` serves as entry and as argument. With "2" the output equals the answer and is
  // accepted. With "2 x" the verdict is extra output, which can only be reached after the file was
  // opened and its number read, so that row too proves that the name opens.
  return {std::move(name),
          {File("in.txt", "3"), File(path, std::move(bytes)), File("ans.txt", "2")},
          {"in.txt", path, "ans.txt"},
          std::move(verdict)};
}

// The answer file named `path` holds no number; the message names it as `shown`.
Outcome AnswerNamed(std::string name, const std::string& path, const std::string& shown) {
  // The output holds a good number, so that no fault of its own settles the verdict before the
  // answer is looked at. The "x" then forces a failure whose message must carry the file's name,
  // which shows how the name is converted.
  return {std::move(name),
          {File("in.txt", "3"), File("out.txt", "2"), File(path, "x")},
          {"in.txt", "out.txt", path},
          Failure(WithName(NotReal("x"), shown))};
}

// Verdicts settled by the files themselves: missing, unreadable, oddly named.
std::vector<Outcome> FileOutcomes() {
  // The three files are not treated alike. A missing or empty input changes nothing, a missing
  // output is a presentation verdict, and a missing answer is a failure that reads as an
  // unexpected end. A folder in any of the three places is a failure, and for the input and the
  // answer the message also has the name added by WithName. Each row is run in both forms, so its
  // verdict must hold on the console and in a result file. PosixOnly serves Outcome and Scenario
  // rows alike, so a braced row inside it names its type.
  return {
      OutputMissing("MissingOutput", "out.txt", "out.txt"),
      OutputMissing("MissingOutputBeforeMissingAnswer", "out.txt", "out.txt",
                    {File("in.txt", "3")}),
      {"MissingAnswer",
       {File("in.txt", "3"), File("out.txt", "2")},
       kArgs,
       Failure(WithName(kUnexpectedEnd, "ans.txt"))},
      {"MissingInputChangesNothing",
       {File("out.txt", "2"), File("ans.txt", "2")},
       kArgs,
       Accepted()},
      {"EmptyInput",
       {File("in.txt", ""), File("out.txt", "2"), File("ans.txt", "2")},
       kArgs,
       Accepted()},
      PosixOnly(Outcome{"InputIsFolder",
                        {Folder("sub"), File("out.txt", "2"), File("ans.txt", "2")},
                        {"sub", "out.txt", "ans.txt"},
                        Failure(WithName(ReadError("sub"), "sub"))}),
      PosixOnly(Outcome{"OutputIsFolder",
                        {File("in.txt", "3"), Folder("sub"), File("ans.txt", "2")},
                        {"in.txt", "sub", "ans.txt"},
                        Failure(ReadError("sub"))}),
      PosixOnly(Outcome{"AnswerIsFolder",
                        {File("in.txt", "3"), File("out.txt", "2"), Folder("sub")},
                        {"in.txt", "out.txt", "sub"},
                        Failure(WithName(ReadError("sub"), "sub"))}),
      PosixOnly(Outcome{"OutputIsFolderAnswerMissing",
                        {File("in.txt", "3"), Folder("sub")},
                        {"in.txt", "sub", "ans.txt"},
                        Failure(ReadError("sub"))}),
      // A name longer than a folder's entry may be: a reason without words of its own is named
      // by the system's code (ENAMETOOLONG).
      PosixOnly(Outcome{"OutputNameTooLongByCode",
                        {File("in.txt", "3"), File("ans.txt", "2")},
                        {"in.txt", std::string(300, 'n'), "ans.txt"},
                        Failure(OpenError("код ошибки 36", std::string(300, 'n')))}),
      OutputMissing("EmptyOutputName", "", ""),
      OutputNamed("NameWithBlankOpens", "out put.txt", "2", Accepted()),
      OutputMissing("NameWithBlankMissing", "out put.txt", "out put.txt"),
      OutputMissing("CyrillicNameMissing", "выход.txt", Cp("выход.txt")),
      {"CyrillicNamesRead",
       {File("вход.txt", "3"), File("выход.txt", "2 x"), File("ответ.txt", "2")},
       {"вход.txt", "выход.txt", "ответ.txt"},
       Presentation(kExtraOutput)},
      {"CyrillicAnswerNameInMessage",
       {File("вход.txt", "3"), File("выход.txt", "2"), File("ответ.txt", "x")},
       {"вход.txt", "выход.txt", "ответ.txt"},
       Failure(WithName(NotReal("x"), Cp("ответ.txt")))},
      PosixOnly(OutputMissing("RawNameMissing", kRawName, kRawName)),
      PosixOnly(AnswerNamed("RawNameRead", kRawName, kRawName)),
      OutputMissing("NameOutsideCodePage", "résumé€.txt", "r?sum??.txt"),
      OutputNamed("NameOutsideCodePageOpens", "résumé€.txt", "2 x", Presentation(kExtraOutput)),
      OutputMissing("ControlByteInName", "a\x01\x1b.txt", "a\x01\x1b.txt"),
      OutputNamed("DeepOutputOpens", kDeepLatinOut, "2 x", Presentation(kExtraOutput)),
      OutputMissing("DeepOutputMissing", kDeepLatinOut, kDeepLatinOut,
                    {File("in.txt", "3"), Folder(kDeepLatin), File("ans.txt", "2")}),
      AnswerNamed("DeepCyrillicAnswerNameCut", kDeepCyrillicAns, Cp(kDeepCyrillicAns)),
  };
}

// Finish driven by the probe with the verdict code and comment of `env`. The probe reads no
// number, so an accepted run must find only blanks in the output.
Outcome Probe(std::string name, ExpectedVerdict verdict, std::vector<EnvSetting> env,
              std::vector<Entry> files = Files(" \r\n", "2")) {
  // `verdict` is what the run must end in and need not match the code in `env`: code 0 over the
  // output "2 3" is expected to end as extra output, because the probe has consumed nothing and
  // the "2" is already left over. The default output " \r\n" is all blanks, so it lets code 0
  // stand.
  return {std::move(name),    std::move(files), kArgs,
          std::move(verdict), Program::kProbe,  std::move(env)};
}

// Finish driven directly: every verdict code and comments the checker itself never makes.
std::vector<Outcome> ProbeOutcomes() {
  // Codes 0 to 4 are the verdicts themselves. Code 5 gives a presentation verdict with the
  // extra-output text in place of the comment, and 6 and 255 become failures with the unknown-code
  // text. In "\t\x1a 3" the byte 0x1A ends the data, so the 3 behind it is not extra. The byte
  // rows start at 1 because a zero byte would end the environment string. A comment of 253 is the
  // longest that keeps both of its blanks on the console: 1 + 253 + 1 = 255.
  return {
      Probe("Accepted", Accepted(), ProbeEnv(0, "")),
      Probe("AcceptedKeepsComment", {kAccepted, "c"}, ProbeEnv(0, "c")),
      Probe("AcceptedThenExtra", Presentation(kExtraOutput), ProbeEnv(0, "c"), Files("2 3", "2")),
      Probe("AcceptedThenEndMarker", Accepted(), ProbeEnv(0, ""), Files("\t\x1a 3", "2")),
      Probe("Partial", {kPartial, "c"}, ProbeEnv(1, "c")),
      Probe("WrongAnswer", {kWrongAnswer, "c"}, ProbeEnv(2, "c")),
      Probe("Presentation", Presentation("c"), ProbeEnv(3, "c")),
      Probe("Fail", Failure("c"), ProbeEnv(4, "c")),
      Probe("ExtraOutputReplacesComment", Presentation(kExtraOutput), ProbeEnv(5, "c")),
      Probe("UnknownCode6", Failure(kUnknownCode), ProbeEnv(6, "c")),
      Probe("UnknownCode255", Failure(kUnknownCode), ProbeEnv(255, "c")),
      Probe("ControlAndAsciiBytes", {kWrongAnswer, Bytes(1, 127)}, ProbeEnv(2, Bytes(1, 127))),
      // The environment carries these bytes unchanged only on POSIX.
      PosixOnly(
          Probe("UpperHalfBytes", {kWrongAnswer, Bytes(128, 255)}, ProbeEnv(2, Bytes(128, 255)))),
      Probe("Comment253", {kWrongAnswer, ProbePattern(253)}, ProbeLengthEnv(2, 253)),
  };
}

std::vector<Outcome> AllOutcomes() {
  std::vector<Outcome> all;
  // The two tables are plain functions of one type, so they can be walked as pointers. The probe's
  // table has its own loop because its names are changed on the way.
  for (auto* table : {&ComparisonOutcomes, &FileOutcomes}) {
    // The vector returned by the call lives until the loop ends, and nothing else refers to it, so
    // its rows can be moved out.
    for (Outcome& o : table()) all.push_back(std::move(o));
  }
  for (Outcome& o : ProbeOutcomes()) {
    // GoogleTest requires the names within one instantiation to be unique. The prefix keeps a
    // short name such as "Accepted" from meeting the same name in another table.
    o.name = "Probe" + o.name;
    all.push_back(std::move(o));
  }
  return all;
}

// Holds no state of its own. Every outcome is handed to both tests below, so a row added to a
// table is checked in two separate runs.
class OutcomeTest : public ::testing::TestWithParam<Outcome> {};

// Three arguments: the verdict and its comment form one console line, and the exit status is the
// verdict's code, e.g. 2 for a wrong answer.
TEST_P(OutcomeTest, OnTheConsole) { RunScenario(ConsoleForm(GetParam())); }
// A fourth argument moves the verdict into res.txt. The console then gets only a line end, and the
// status is 0 even for a wrong answer; a failure alone keeps its 4.
TEST_P(OutcomeTest, InTheResultFile) { RunScenario(ResultForm(GetParam())); }

// Without the last argument the tests would be numbered, and adding a row would renumber those
// after it. GoogleTest accepts only letters, digits and underscores in such names, so a row's name
// must keep to these.
INSTANTIATE_TEST_SUITE_P(Runs, OutcomeTest, ::testing::ValuesIn(AllOutcomes()),
                         [](const auto& row) { return row.param.name; });

// Runs whose every byte is written out here, including the cases the outcome table derives.
std::vector<Scenario> Scenarios() {
  // Expected for any number of arguments other than three or four; the rows try zero, one, two,
  // five and six. The blank before the line end is the one that closes every console comment.
  const std::string usage_line =
      "Облом Программа должна запускаться с параметрами: "
      "<INPUT-FILE> <OUTPUT-FILE> <ANSWER-FILE> [<Result_File>] \n";
  // Output and answer agree, so the checker itself would accept. Rows that use this expect another
  // result only because of the command line, the result path or the probe's code.
  const auto files = Files("2", "2");
  // Both numbers are printed with ten decimals however they stood in the files, so "1.5" and "2"
  // do not appear as written.
  const std::string wrong_line =
      "WA Неверный ответ Вместо 1.5000000000 должно быть 2.0000000000 \n";
  // Designated initializers must follow the order of Scenario's members, and members left out keep
  // their defaults. `console` is UTF-8 as shown, while `result` is raw code page 866. "ok  \n" has
  // two blanks because an empty comment still stands between its own. The token "€" is the bytes
  // E2 82 AC, which code page 866 shows as "тВм". The cut rows rely on a shorter ProbePattern
  // being the beginning of a longer one: after the leading blank there is room for 254 characters,
  // so comments of 254 and 255 print the same line.
  std::vector<Scenario> rows = {
      // The command line.
      {.name = "NoArguments", .args = {}, .status = 4, .console = usage_line},
      {.name = "OneArgument",
       .entries = files,
       .args = {"in.txt"},
       .status = 4,
       .console = usage_line},
      {.name = "TwoArguments",
       .entries = files,
       .args = {"in.txt", "out.txt"},
       .status = 4,
       .console = usage_line},
      {.name = "FiveArgumentsWriteNoResult",
       .entries = files,
       .args = {"in.txt", "out.txt", "ans.txt", "res.txt", "more"},
       .status = 4,
       .console = usage_line},
      {.name = "SixArguments",
       .entries = files,
       .args = {"in.txt", "out.txt", "ans.txt", "res.txt", "a", "b"},
       .status = 4,
       .console = usage_line},
      {.name = "Accepted", .entries = files, .args = kArgs, .status = 0, .console = "ok  \n"},
      {.name = "AcceptedWithResult",
       .entries = files,
       .args = {"in.txt", "out.txt", "ans.txt", "res.txt"},
       .status = 0,
       .console = "\n",
       .result_path = "res.txt",
       .result = ".Quorvex Result Number = 0\r\n.Result name (optinal) = ok\r\n"
                 ".Check Comments = \r\n"},
      {.name = "WrongAnswerWithResult",
       .entries = Files("1.5", "2"),
       .args = {"in.txt", "out.txt", "ans.txt", "res.txt"},
       .status = 0,
       .console = "\n",
       .result_path = "res.txt",
       .result = ".Quorvex Result Number = 2\r\n.Result name (optinal) = WA \x8d\xa5\xa2\xa5\xe0"
                 "\xad\xeb\xa9 \xae\xe2\xa2\xa5\xe2\r\n.Check Comments = \x82\xac\xa5\xe1\xe2\xae"
                 " 1.5000000000 \xa4\xae\xab\xa6\xad\xae \xa1\xeb\xe2\xec 2.0000000000\r\n"},
      {.name = "ExistingResultTruncated",
       .entries = {File("in.txt", "3"), File("out.txt", "2"), File("ans.txt", "2"),
                   File("res.txt", std::string(5000, 'z'))},
       .args = {"in.txt", "out.txt", "ans.txt", "res.txt"},
       .status = 0,
       .console = "\n",
       .result_path = "res.txt",
       .result = ResultFileBytes(Accepted())},
      {.name = "MissingOutputLine",
       .entries = {File("in.txt", "3"), File("ans.txt", "2")},
       .args = kArgs,
       .status = 3,
       .console = "PE Неверный формат вывода PE Отсутствует файл out.txt \n"},
      {.name = "MissingAnswerLine",
       .entries = {File("in.txt", "3"), File("out.txt", "2")},
       .args = kArgs,
       .status = 4,
       .console = "Облом PE Неожиданный конец файла (ans.txt) \n"},
      {.name = "ExtraOutputLine",
       .entries = Files("2 3", "2"),
       .args = kArgs,
       .status = 3,
       .console = "PE Неверный формат вывода Лишняя информация в выходном файле \n"},
      PosixOnly(Scenario{.name = "ReadErrorLine",
                         .entries = {File("in.txt", "3"), Folder("sub")},
                         .args = {"in.txt", "sub", "ans.txt"},
                         .status = 4,
                         .console = "Облом Ошибка чтения sub \n"}),
      {.name = "ControlBytesShownInCaretNotation",
       .entries = Files("a\x01\x1b\x7f"
                        "b",
                        "2"),
       .args = kArgs,
       .status = 3,
       .console = "PE Неверный формат вывода PE Вместо \"a^A^[^?b\" ожидалось вещественное \n"},
      {.name = "ControlBytesRawInResult",
       .entries = Files("a\x01\x1b\x7f"
                        "b",
                        "2"),
       .args = {"in.txt", "out.txt", "ans.txt", "res.txt"},
       .status = 0,
       .console = "\n",
       .result_path = "res.txt",
       .result = ResultFileBytes(kPresentation, NameBytes(kPresentation),
                                 NotReal("a\x01\x1b\x7f"
                                         "b"))},
      {.name = "Utf8TokenShownAsCp866",
       .entries = Files("€", "2"),
       .args = kArgs,
       .status = 3,
       .console = "PE Неверный формат вывода PE Вместо \"тВм\" ожидалось вещественное \n"},
      {.name = "CyrillicNameOnConsole",
       .entries = {File("in.txt", "3"), File("ans.txt", "2")},
       .args = {"in.txt", "выход.txt", "ans.txt"},
       .status = 3,
       .console = "PE Неверный формат вывода PE Отсутствует файл выход.txt \n"},
      {.name = "CyrillicNameInResult",
       .entries = {File("in.txt", "3"), File("ans.txt", "2")},
       .args = {"in.txt", "выход.txt", "ans.txt", "res.txt"},
       .status = 0,
       .console = "\n",
       .result_path = "res.txt",
       .result = ResultFileBytes(kPresentation, NameBytes(kPresentation),
                                 "PE \x8e\xe2\xe1\xe3\xe2\xe1\xe2\xa2\xe3\xa5\xe2 \xe4\xa0\xa9\xab "
                                 "\xa2\xeb\xe5\xae\xa4.txt")},
      PosixOnly(Scenario{.name = "RawNameOnConsole",
                         .entries = {File("in.txt", "3"), File("ans.txt", "2")},
                         .args = {"in.txt", kRawName, "ans.txt"},
                         .status = 3,
                         .console = "PE Неверный формат вывода PE Отсутствует файл выход.txt \n"}),

      // An empty fourth argument names no result file.
      {.name = "EmptyFourthWrongAnswer",
       .entries = Files("1.5", "2"),
       .args = {"in.txt", "out.txt", "ans.txt", ""},
       .status = 2,
       .console = wrong_line},
      {.name = "EmptyFourthAccepted",
       .entries = files,
       .args = {"in.txt", "out.txt", "ans.txt", ""},
       .status = 0,
       .console = "ok  \n"},
      {.name = "EmptyFourthMissingOutput",
       .entries = {File("in.txt", "3"), File("ans.txt", "2")},
       .args = {"in.txt", "out.txt", "ans.txt", ""},
       .status = 3,
       .console = "PE Неверный формат вывода PE Отсутствует файл out.txt \n"},
      {.name = "EmptyFourthFail",
       .entries = {File("in.txt", "3"), File("out.txt", "2")},
       .args = {"in.txt", "out.txt", "ans.txt", ""},
       .status = 4,
       .console = "Облом PE Неожиданный конец файла (ans.txt) \n"},

      // A result file that cannot be written: one line end on the console, status 4.
      {.name = "ResultInMissingFolderAccepted",
       .entries = files,
       .args = {"in.txt", "out.txt", "ans.txt", "nodir/res.txt"},
       .status = 4,
       .console = "\n"},
      {.name = "ResultInMissingFolderWrongAnswer",
       .entries = Files("1.5", "2"),
       .args = {"in.txt", "out.txt", "ans.txt", "nodir/res.txt"},
       .status = 4,
       .console = "\n"},
      {.name = "ResultInMissingFolderFail",
       .entries = {File("in.txt", "3"), File("out.txt", "2")},
       .args = {"in.txt", "out.txt", "ans.txt", "nodir/res.txt"},
       .status = 4,
       .console = "\n"},
      {.name = "ResultIsFolder",
       .entries = {File("in.txt", "3"), File("out.txt", "2"), File("ans.txt", "2"), Folder("sub")},
       .args = {"in.txt", "out.txt", "ans.txt", "sub"},
       .status = 4,
       .console = "\n"},
      {.name = "ResultIsWorkingFolder",
       .entries = files,
       .args = {"in.txt", "out.txt", "ans.txt", "."},
       .status = 4,
       .console = "\n"},
      {.name = "ResultDeep",
       .entries = {File("in.txt", "3"), File("out.txt", "2"), File("ans.txt", "2"),
                   Folder(kDeepCyrillic)},
       .args = {"in.txt", "out.txt", "ans.txt", kDeepCyrillic + "рез.txt"},
       .status = 0,
       .console = "\n",
       .result_path = kDeepCyrillic + "рез.txt",
       .result = ResultFileBytes(Accepted())},

      // The console text is cut at 255 characters; the result file keeps the whole comment.
      {.name = "Comment254LosesClosingBlank",
       .entries = files,
       .args = kArgs,
       .status = 2,
       .console = "WA Неверный ответ " + ProbePattern(254) + "\n",
       .program = Program::kProbe,
       .env = ProbeLengthEnv(2, 254)},
      {.name = "Comment255LosesLastCharacter",
       .entries = files,
       .args = kArgs,
       .status = 2,
       .console = "WA Неверный ответ " + ProbePattern(254) + "\n",
       .program = Program::kProbe,
       .env = ProbeLengthEnv(2, 255)},
      {.name = "Comment300IsCutAt255",
       .entries = files,
       .args = {"in.txt", "out.txt", "ans.txt", "res.txt"},
       .status = 0,
       .console = "\n",
       .result_path = "res.txt",
       .result = ResultFileBytes(kWrongAnswer, NameBytes(kWrongAnswer), ProbePattern(255)),
       .program = Program::kProbe,
       .env = ProbeLengthEnv(2, 300)},
      {.name = "Comment254WholeInResult",
       .entries = files,
       .args = {"in.txt", "out.txt", "ans.txt", "res.txt"},
       .status = 0,
       .console = "\n",
       .result_path = "res.txt",
       .result = ResultFileBytes(kWrongAnswer, NameBytes(kWrongAnswer), ProbePattern(254)),
       .program = Program::kProbe,
       .env = ProbeLengthEnv(2, 254)},
      {.name = "Comment255WholeInResult",
       .entries = files,
       .args = {"in.txt", "out.txt", "ans.txt", "res.txt"},
       .status = 0,
       .console = "\n",
       .result_path = "res.txt",
       .result = ResultFileBytes(kWrongAnswer, NameBytes(kWrongAnswer), ProbePattern(255)),
       .program = Program::kProbe,
       .env = ProbeLengthEnv(2, 255)},
      {.name = "UnknownCodeLine",
       .entries = files,
       .args = kArgs,
       .status = 4,
       .console = "Облом Неизвестный код ??? \n",
       .program = Program::kProbe,
       .env = ProbeEnv(17, "c")},
      {.name = "UnknownCodeWithResult",
       .entries = files,
       .args = {"in.txt", "out.txt", "ans.txt", "res.txt"},
       .status = 4,
       .console = "\n",
       .result_path = "res.txt",
       .result = ResultFileBytes(kFailure, NameBytes(kFailure), kUnknownCode),
       .program = Program::kProbe,
       .env = ProbeEnv(6, "c")},
      {.name = "ProbeResultInMissingFolder",
       .entries = files,
       .args = {"in.txt", "out.txt", "ans.txt", "nodir/res.txt"},
       .status = 4,
       .console = "\n",
       .program = Program::kProbe,
       .env = ProbeEnv(2, "c")},
  };
  // A device that takes no data: a POSIX fact.
  if (access("/dev/full", W_OK) == 0) {
    // Unlike a path in a missing folder, this device opens normally and refuses the data only when
    // it is written, so the checker must notice a failed write as well as a failed open. The
    // device is looked for on this machine, and PosixOnly covers a build for another platform. No
    // result path is given, as nothing new appears in the folder.
    rows.push_back(PosixOnly(Scenario{.name = "ResultOnFullDevice",
                                      .entries = files,
                                      .args = {"in.txt", "out.txt", "ans.txt", "/dev/full"},
                                      .status = 4,
                                      .console = "\n"}));
    // An empty output leaves nothing behind for the extra-output check, so code 0 would be
    // accepted with status 0. The 4 can therefore come only from the result that could not be
    // written.
    rows.push_back(PosixOnly(Scenario{.name = "ProbeResultOnFullDevice",
                                      .entries = Files("", "2"),
                                      .args = {"in.txt", "out.txt", "ans.txt", "/dev/full"},
                                      .status = 4,
                                      .console = "\n",
                                      .program = Program::kProbe,
                                      .env = ProbeEnv(0, "")}));
  }
  return rows;
}

// Kept apart from OutcomeTest because each row here describes one complete run with its own
// arguments and status, and is not turned into two forms.
class ScenarioTest : public ::testing::TestWithParam<Scenario> {};

TEST_P(ScenarioTest, Run) { RunScenario(GetParam()); }

// Names need to be unique only within this suite, so a row here may share its name with an
// outcome.
INSTANTIATE_TEST_SUITE_P(Runs, ScenarioTest, ::testing::ValuesIn(Scenarios()),
                         [](const auto& row) { return row.param.name; });

// Standard handles that are closed or broken at start change neither the status nor the result
// file; the null device takes a closed handle's place, so no file the checker opens lands there.
struct HandleCase {
  // Ends up in the test's name, so it may hold only letters, digits and underscores and must
  // differ from the other rows.
  std::string name;
  Handle stdin_handle;
  // The checker writes nothing here in any case, so closing or breaking it must leave every
  // expectation as it was.
  Handle stdout_handle;
  // This is where the console text goes. It can be read back only from a pipe; with any other
  // handle, the exit status and the files are what is left to compare.
  Handle stderr_handle;
  // Under Wine, the emulator's own connection to its server takes the numbers of closed
  // descriptors before the program starts, so the program cannot tell them from real handles.
  bool posix_only = false;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// HandleCase. Without it, a failing test would print the object as raw bytes.
void PrintTo(const HandleCase& c, std::ostream* os) { *os << c.name; }

class HandleTest : public ::testing::TestWithParam<HandleCase> {
 protected:
  // A skip issued in SetUp keeps the test body from running, so the program is never started for
  // such a row.
  void SetUp() override {
    const HandleCase& c = GetParam();
    // Tests the handles themselves rather than the row's name, so another row with all three
    // closed would be skipped as well. Rows with one closed handle go on.
    if (TargetIsWindows() && c.stdin_handle == Handle::kClosed &&
        c.stdout_handle == Handle::kClosed && c.stderr_handle == Handle::kClosed) {
      // Wine itself (any program under it) hangs at start with no standard descriptor at all.
      GTEST_SKIP() << "no standard descriptor at all is a POSIX case that Wine cannot start";
    }
  }
  // The tests below state the files and what is expected, and this adds the row's handles. It
  // works on its own copy, so one scenario can be written in place and run under every row.
  Scenario With(Scenario s) const {
    s.stdin_handle = GetParam().stdin_handle;
    s.stdout_handle = GetParam().stdout_handle;
    s.stderr_handle = GetParam().stderr_handle;
    // Joined with "or", so a row without the flag cannot clear one that the scenario set for its
    // own reasons.
    s.posix_only = s.posix_only || GetParam().posix_only;
    return s;
  }
};

// The status 2 must come through even where the line has nowhere to go. With the broken pipe,
// writing raises SIGPIPE, whose default action ends the process, so a normal exit also shows that
// the checker outlives it.
TEST_P(HandleTest, WrongAnswerOnConsole) {
  RunScenario(With({.entries = Files("1.5", "2"),
                    .args = kArgs,
                    .status = 2,
                    .console = ConsoleLine(Wrong("1.5000000000", "2.0000000000"))}));
}

// A newly opened file takes the lowest free descriptor. With standard error closed, that could be
// number 2, and the line end meant for the console would land in that file. Comparing res.txt byte
// for byte would show such a stray line end.
TEST_P(HandleTest, WrongAnswerInResult) {
  RunScenario(With({.entries = Files("1.5", "2"),
                    .args = {"in.txt", "out.txt", "ans.txt", "res.txt"},
                    .status = 0,
                    .console = "\n",
                    .result_path = "res.txt",
                    .result = ResultFileBytes(Wrong("1.5000000000", "2.0000000000"))}));
}

// The answer file is left out, which leads through the failure path and its tone as well as the
// console line. The status must still be 4 under each set of handles.
TEST_P(HandleTest, FailOnConsole) {
  RunScenario(With({.entries = {File("in.txt", "3"), File("out.txt", "2")},
                    .args = kArgs,
                    .status = 4,
                    .console = ConsoleLine(Failure(WithName(kUnexpectedEnd, "ans.txt")))}));
}

// A result file that cannot be written gives status 4 too, so the status alone would not tell the
// two apart. The expected bytes of res.txt show that the failure was recorded there.
TEST_P(HandleTest, ProbeFailInResult) {
  RunScenario(With({.entries = Files("2", "2"),
                    .args = {"in.txt", "out.txt", "ans.txt", "res.txt"},
                    .status = 4,
                    .console = "\n",
                    .result_path = "res.txt",
                    .result = ResultFileBytes(Failure("c")),
                    .program = Program::kProbe,
                    .env = ProbeEnv(4, "c")}));
}

// The probe asks for code 0, but the unread "2 3" turns it into a presentation verdict. For that
// the output file must still be readable under the changed handles. The status is 0 because the
// verdict reached the result file.
TEST_P(HandleTest, ProbeExtraOutputInResult) {
  RunScenario(With({.entries = Files("2 3", "2"),
                    .args = {"in.txt", "out.txt", "ans.txt", "res.txt"},
                    .status = 0,
                    .console = "\n",
                    .result_path = "res.txt",
                    .result = ResultFileBytes(Presentation(kExtraOutput)),
                    .program = Program::kProbe,
                    .env = ProbeEnv(0, "")}));
}

// Each row but the last changes one handle from the usual null input and piped output and error,
// so a failing test points at that handle. The last closes all three and sets posix_only. Every
// row runs all the tests of HandleTest.
INSTANTIATE_TEST_SUITE_P(
    Handles, HandleTest,
    ::testing::Values(
        HandleCase{"StderrClosed", Handle::kNull, Handle::kPipe, Handle::kClosed},
        HandleCase{"StderrBrokenPipe", Handle::kNull, Handle::kPipe, Handle::kBrokenPipe},
        HandleCase{"StderrNull", Handle::kNull, Handle::kPipe, Handle::kNull},
        HandleCase{"StdoutClosed", Handle::kNull, Handle::kClosed, Handle::kPipe},
        HandleCase{"StdoutBrokenPipe", Handle::kNull, Handle::kBrokenPipe, Handle::kPipe},
        HandleCase{"StdinClosed", Handle::kClosed, Handle::kPipe, Handle::kPipe},
        HandleCase{"AllClosed", Handle::kClosed, Handle::kClosed, Handle::kClosed, true}),
    [](const auto& row) { return row.param.name; });

// The failure verdict's tone waits 30 ms, terminal or not, so a run that ends in it lasts at least
// that long: a lower bound, which no load on the machine can break.
TEST(FailureTone, WaitsAtLeastThirtyMilliseconds) {
  // Both forms are timed, since the wait belongs to the verdict and not to where it is reported.
  for (const std::vector<std::string>& args :
       {kArgs, std::vector<std::string>{"in.txt", "out.txt", "ans.txt", "res.txt"}}) {
    // Adds 3 or 4 to a failure message, which tells the two passes apart.
    SCOPED_TRACE(args.size());
    TempDir dir("e2e");
    ASSERT_TRUE(dir.ok());
    // ans.txt is left out on purpose: the missing answer is what makes the verdict a failure and
    // so brings on the tone.
    ASSERT_TRUE(dir.WriteFile("in.txt", "3") && dir.WriteFile("out.txt", "2"));
    // A steady clock cannot be set back during the run. Starting it before the launch means that
    // the measured time covers the program's whole life, so a loaded machine can only lengthen it.
    const auto start = std::chrono::steady_clock::now();
    const RunResult run = RunProgram(Checker(args), {.folder = dir.path()});
    const auto elapsed = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(Ended(run));
    // Shows that the run took the failure path, without which the time below would say nothing
    // about the tone.
    EXPECT_EQ(run.status, kFailure);
    EXPECT_GE(elapsed, std::chrono::milliseconds(30));
  }
}

}  // namespace
}  // namespace realcheck::support
