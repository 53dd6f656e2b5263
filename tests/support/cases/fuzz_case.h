// One fuzz case for the whole checker: how an input of the fuzzer becomes the files and command
// lines of two runs, and what the two runs must show. Shared by the fuzzing harness, which runs
// the checker's own code in forked children, and by the regression test, which replays the same
// inputs through the real executable.
//
// Input format: byte 0 is the mode (below); the bytes after it up to the first 0xFF are the answer
// file, the bytes after that 0xFF the output file (empty when there is no 0xFF).
// Mode bits: 0, 1 and 2 take away the input, output and answer file (missing, or with bits 6-7
// equal to 1 a folder in its place); bits 3-4 pick the style of the file names (kNameStyles); bit
// 5 makes the fuzzing harness run the checker without a result file (a replay runs both ways);
// bits 6-7 equal to 2 or 3 give the checker five or two arguments instead of four or three.
#ifndef REALCHECK_TESTS_SUPPORT_CASES_FUZZ_CASE_H_
#define REALCHECK_TESTS_SUPPORT_CASES_FUZZ_CASE_H_

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/texts/texts.h"

namespace realcheck::support::fuzz {

inline constexpr uint8_t kInputMissing = 1;
inline constexpr uint8_t kOutputMissing = 2;
inline constexpr uint8_t kAnswerMissing = 4;
inline constexpr uint8_t kConsoleRun = 32;
inline constexpr char kSplitMarker = '\xFF';

struct FuzzCase {
  uint8_t mode = 0;
  std::string answer;
  std::string output;
};

inline FuzzCase SplitFuzzInput(std::string_view bytes) {
  FuzzCase c;
  if (bytes.empty()) return c;
  c.mode = static_cast<uint8_t>(bytes[0]);
  bytes.remove_prefix(1);
  const size_t marker = bytes.find(kSplitMarker);
  c.answer = std::string(bytes.substr(0, marker));
  if (marker != std::string_view::npos) c.output = std::string(bytes.substr(marker + 1));
  return c;
}

// The file names of one style, inside the case's folder: the names end up in comments (missing
// output, failures on the answer file), so they exercise the name conversion, the caret notation of
// the console and the 255-character cut. The names for the messages are what the checker must
// show: valid UTF-8 converted to code page 866, other bytes kept.
struct NameStyle {
  const char* input;
  const char* output;
  const char* answer;
  const char* result;
  bool utf8;  // the folder and the names are UTF-8 of code page 866 characters
};

inline constexpr NameStyle kNameStyles[4] = {
    {"in", "out", "ans", "res", false},
    {"-i n", "-o u\x01t\x7f", "-a n\x1b[31ms\t", "-r e s", false},
    {"вход", "вывод", "ответ", "результат", true},
    // Over 255 characters with the folder's path, and not UTF-8: taken byte for byte, then cut.
    {"i",
     "\x80\xFF\xFE"
     "ooooooooooooooooooooooooooooooooooooooooooooooooooooooooooooooooooooooooooooooooooooooooooooo"
     "ooooooooooooooooooooooooooooooooooooooooooooooooooooooooooooooooooooooooooooooooooooooooooooo"
     "ooooooooooooooooooooooooooooooooooooooooooooo\xC0",
     "\xC3\x28"
     "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
     "aaaaa"
     "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
     "aaaaa"
     "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
     "r", false},
};

inline const NameStyle& StyleOf(const FuzzCase& c) { return kNameStyles[(c.mode >> 3) & 3]; }

// The paths of one case inside `folder` (absolute, without a trailing slash).
struct CaseFiles {
  std::string input;
  std::string output;
  std::string answer;
  std::string result;
};

inline CaseFiles FilesOf(const FuzzCase& c, const std::string& folder) {
  const NameStyle& style = StyleOf(c);
  return {folder + "/" + style.input, folder + "/" + style.output, folder + "/" + style.answer,
          folder + "/" + style.result};
}

// The words after the program's name, with and without the result file; both runs see the same
// files. A wrong count is the same with and without.
inline std::vector<std::string> ArgumentsOf(const FuzzCase& c, const CaseFiles& files,
                                            bool with_result) {
  switch (c.mode >> 6) {
    case 2:
      return {files.input, files.output, files.answer, files.result, files.result};
    case 3:
      return {files.input, files.output};
    default:
      if (with_result) return {files.input, files.output, files.answer, files.result};
      return {files.input, files.output, files.answer};
  }
}

inline bool WrongArgumentCount(const FuzzCase& c) { return (c.mode >> 6) >= 2; }

enum class FileKind { kFile, kMissing, kFolder };

// What stands at the path of the file of mode bit `bit`.
inline FileKind KindOf(const FuzzCase& c, uint8_t bit) {
  if (!(c.mode & bit)) return FileKind::kFile;
  return (c.mode >> 6) == 1 ? FileKind::kFolder : FileKind::kMissing;
}

// Makes the case's three files, replacing whatever the last case left at their paths. The input
// file's bytes do not matter: only its first byte is ever loaded.
inline bool MakeCaseFiles(const FuzzCase& c, const CaseFiles& files) {
  const std::pair<const std::string*, const std::string*> made[] = {
      {&files.input, nullptr}, {&files.output, &c.output}, {&files.answer, &c.answer}};
  const uint8_t bits[] = {kInputMissing, kOutputMissing, kAnswerMissing};
  if (unlink(files.result.c_str()) != 0 && errno != ENOENT) return false;
  for (int i = 0; i < 3; ++i) {
    const std::string& path = *made[i].first;
    if (unlink(path.c_str()) != 0 && errno != ENOENT &&
        !((errno == EISDIR || errno == EPERM) && rmdir(path.c_str()) == 0))
      return false;
    switch (KindOf(c, bits[i])) {
      case FileKind::kMissing:
        break;
      case FileKind::kFolder:
        if (mkdir(path.c_str(), 0755) != 0) return false;
        break;
      case FileKind::kFile: {
        const std::string bytes = made[i].second != nullptr ? *made[i].second : "1\n";
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) return false;
        const bool written =
            write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        if (close(fd) != 0 || !written) return false;
        break;
      }
    }
  }
  return true;
}

// What one run left behind.
struct RunOutcome {
  bool exited = false;  // false: killed by a signal
  int status = -1;      // exit status, or the signal's number
  std::string console;  // everything written to standard error
  std::string standard_output;
  std::optional<std::string> result_file;
  int tone_count = -1;  // waits of the tone, when the runner can see them; -1 otherwise
  int tone_ms = 0;
};

// A path as messages name it.
inline std::string MessageName(const std::string& path, bool utf8) {
  return Cut255(utf8 ? Cp(path) : path);
}

namespace detail {

inline std::string Printable(std::string_view bytes) {
  std::string out;
  for (char ch : bytes) {
    const auto b = static_cast<uint8_t>(ch);
    if (b >= 0x20 && b < 0x7F && b != '\\') {
      out += ch;
    } else {
      static constexpr char kHex[] = "0123456789ABCDEF";
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 15];
    }
  }
  return out;
}

inline std::string Describe(const RunOutcome& run) {
  std::string text = run.exited ? "exit " : "signal ";
  text += std::to_string(run.status);
  text += ", console \"" + Printable(run.console) + "\"";
  if (!run.standard_output.empty()) text += ", stdout \"" + Printable(run.standard_output) + "\"";
  text += run.result_file ? ", result file \"" + Printable(*run.result_file) + "\""
                          : ", no result file";
  return text;
}

}  // namespace detail

// The verdict a result file reports, after its shape has been checked.
struct ResultLines {
  int code = -1;
  std::string name;
  std::string comment;
};

// Exactly three CR LF lines, with the keys, a code of 0 to 4, that code's name, and a comment
// without line breaks. Empty on success, otherwise what is wrong.
inline std::string ParseResultFile(std::string_view bytes, ResultLines& lines) {
  constexpr std::string_view kKey1 = ".Quorvex Result Number = ";
  constexpr std::string_view kKey2 = "\r\n.Result name (optinal) = ";
  constexpr std::string_view kKey3 = "\r\n.Check Comments = ";
  if (bytes.substr(0, kKey1.size()) != kKey1) return "first key missing";
  bytes.remove_prefix(kKey1.size());
  if (bytes.empty() || bytes[0] < '0' || bytes[0] > '4') return "code outside 0 to 4";
  lines.code = bytes[0] - '0';
  bytes.remove_prefix(1);
  if (bytes.substr(0, kKey2.size()) != kKey2) return "second key missing";
  bytes.remove_prefix(kKey2.size());
  const size_t name_end = bytes.find("\r\n");
  if (name_end == std::string_view::npos) return "second line not ended";
  lines.name = std::string(bytes.substr(0, name_end));
  bytes.remove_prefix(name_end);
  if (bytes.substr(0, kKey3.size()) != kKey3) return "third key missing";
  bytes.remove_prefix(kKey3.size());
  if (bytes.size() < 2 || bytes.substr(bytes.size() - 2) != "\r\n") return "third line not ended";
  lines.comment = std::string(bytes.substr(0, bytes.size() - 2));
  if (lines.comment.find_first_of("\r\n") != std::string::npos) return "line break in comment";
  if (lines.comment.size() > 255) return "comment over 255 characters";

  if (lines.name != NameBytes(lines.code)) return "name does not match the code";
  // The real-answer checker never gives partial credit.
  if (lines.code == 1) return "partial verdict";
  if (lines.code == 0 && !lines.comment.empty()) return "comment on an accepted answer";
  return "";
}

namespace detail {

// The comment the case decides outright, with its verdict code, or an empty code.
struct KnownComment {
  int code = -1;
  std::string comment;
};

inline KnownComment KnownCommentOf(const FuzzCase& c, const CaseFiles& files) {
  const NameStyle& style = StyleOf(c);
  const std::string input = MessageName(files.input, style.utf8);
  const std::string output = MessageName(files.output, style.utf8);
  const std::string answer = MessageName(files.answer, style.utf8);
  // In the order of start-up: the input, the output, the answer; a folder opens but cannot be
  // read, and the jury's files add their name again.
  if (KindOf(c, kInputMissing) == FileKind::kFolder)
    return {kFailure, WithName(ReadError(input), input)};
  if (KindOf(c, kOutputMissing) == FileKind::kMissing) return {kPresentation, Missing(output)};
  if (KindOf(c, kOutputMissing) == FileKind::kFolder) return {kFailure, ReadError(output)};
  if (KindOf(c, kAnswerMissing) == FileKind::kFolder)
    return {kFailure, WithName(ReadError(answer), answer)};
  // The answer is read first, and an absent answer file reads as empty.
  if (KindOf(c, kAnswerMissing) == FileKind::kMissing)
    return {kFailure, WithName(kUnexpectedEnd, answer)};
  return {};
}

inline std::string CheckCommon(const RunOutcome& run, int code) {
  if (!run.exited) return "killed by a signal";
  if (run.status < 0 || run.status > 4) return "exit status outside 0 to 4";
  if (!run.standard_output.empty()) return "standard output written";
  if (run.tone_count >= 0 && run.tone_count != (code == 4 ? 1 : 0))
    return "tone does not match the verdict";
  if (run.tone_count == 1 && run.tone_ms != 30) return "tone not 30 ms";
  return "";
}

inline std::string CheckComment(int code, const std::string& comment) {
  if (code == kWrongAnswer && comment.rfind(kInstead, 0) != 0) return "wrong-answer comment";
  if (code == kPresentation && comment.rfind("PE ", 0) != 0 && comment != kExtraOutput)
    return "presentation comment";
  return "";
}

inline const std::string& UsageShown() {
  static const std::string kShown = ConsoleLine(kFailure, kUsage);
  return kShown;
}

inline std::string CheckWrongCount(const RunOutcome& run) {
  if (!run.exited || run.status != 4) return "wrong argument count not a failure";
  if (run.result_file) return "result file written for a wrong argument count";
  if (run.console != UsageShown()) return "usage message differs";
  if (run.tone_count >= 0 && (run.tone_count != 1 || run.tone_ms != 30))
    return "tone of the failure verdict";
  return "";
}

inline std::string Failed(std::string_view what, const RunOutcome& run) {
  return std::string(what) + "\n  run: " + Describe(run);
}

}  // namespace detail

// The run with the result file named: exactly three well-formed lines, one empty console line,
// status 0 but for the failure verdict. Empty when everything holds, otherwise what is wrong.
inline std::string CheckWithResult(const FuzzCase& c, const CaseFiles& files,
                                   const RunOutcome& run) {
  if (WrongArgumentCount(c)) {
    const std::string problem = detail::CheckWrongCount(run);
    return problem.empty() ? "" : detail::Failed(problem, run);
  }
  if (!run.result_file) return detail::Failed("no result file", run);
  ResultLines lines;
  if (std::string problem = ParseResultFile(*run.result_file, lines); !problem.empty())
    return detail::Failed("result file: " + problem, run);
  if (std::string problem = detail::CheckCommon(run, lines.code); !problem.empty())
    return detail::Failed(problem, run);
  if (std::string problem = detail::CheckComment(lines.code, lines.comment); !problem.empty())
    return detail::Failed(problem, run);
  if (run.status != (lines.code == 4 ? 4 : 0)) return detail::Failed("status", run);
  if (run.console != "\n") return detail::Failed("console not one empty line", run);
  const detail::KnownComment known = detail::KnownCommentOf(c, files);
  if (known.code >= 0 && (lines.code != known.code || lines.comment != known.comment))
    return detail::Failed("comment differs from the expected one", run);
  return "";
}

// The run without: no file; the status is the verdict, and the console line its name and comment.
inline std::string CheckWithoutResult(const FuzzCase& c, const CaseFiles& files,
                                      const RunOutcome& run) {
  if (WrongArgumentCount(c)) {
    const std::string problem = detail::CheckWrongCount(run);
    return problem.empty() ? "" : detail::Failed(problem, run);
  }
  if (run.result_file) return detail::Failed("result file written without its name", run);
  if (!run.exited || run.status < 0 || run.status > 4 || run.status == 1)
    return detail::Failed("exit status", run);
  const std::string name(NameShown(run.status));
  if (run.console.rfind(name + " ", 0) != 0 || run.console.back() != '\n')
    return detail::Failed("console line does not show the verdict", run);
  // Only the closing line end is a raw control byte.
  for (size_t i = 0; i + 1 < run.console.size(); ++i) {
    const auto b = static_cast<uint8_t>(run.console[i]);
    if (b < 0x20 || b == 0x7F) return detail::Failed("raw control byte on the console", run);
  }
  if (run.status == 0 && run.console != name + "  \n")
    return detail::Failed("accepted answer with a comment", run);
  const detail::KnownComment known = detail::KnownCommentOf(c, files);
  if (known.code >= 0 &&
      (run.status != known.code || run.console != ConsoleLine(known.code, known.comment)))
    return detail::Failed("console differs from the expected one", run);
  if (std::string problem = detail::CheckCommon(run, run.status); !problem.empty())
    return detail::Failed(problem, run);
  return "";
}

// Both runs of one case, and that they agree: the console line of the run without the result file
// shows the verdict and comment of the other's result file.
inline std::string CheckCase(const FuzzCase& c, const CaseFiles& files, const RunOutcome& with,
                             const RunOutcome& without) {
  if (std::string problem = CheckWithResult(c, files, with); !problem.empty())
    return "with the result file: " + problem;
  if (std::string problem = CheckWithoutResult(c, files, without); !problem.empty())
    return "without the result file: " + problem;
  if (WrongArgumentCount(c)) return "";
  ResultLines lines;
  ParseResultFile(*with.result_file, lines);
  if (without.status != lines.code || without.console != ConsoleLine(lines.code, lines.comment))
    return "the runs disagree\n  with: " + detail::Describe(with) +
           "\n  without: " + detail::Describe(without);
  return "";
}

}  // namespace realcheck::support::fuzz

#endif  // REALCHECK_TESTS_SUPPORT_CASES_FUZZ_CASE_H_
