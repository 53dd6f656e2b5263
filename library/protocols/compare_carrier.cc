#include "library/protocols/compare_carrier.h"

#include "library/platform/console.h"
#include "library/platform/files.h"
#include "library/platform/process.h"
#include "library/protocols/compare_text.h"

namespace realcheck {

namespace {

using NativeString = std::basic_string<platform::NativeChar>;

constexpr uint8_t kCompareAccepted = 42;
constexpr uint8_t kCompareRejected = 43;
// Shared by both protocols and by EndWithUsage, so a bad command line ends like any other jury
// failure.
constexpr uint8_t kCompareFailure = 4;

// Palette indices: bright green, bright red, bright yellow.
constexpr uint8_t kAcceptedColor = 10;
constexpr uint8_t kRejectedColor = 12;
constexpr uint8_t kFailureColor = 14;

// A feedback file's path and its name for messages; "/" is added where the folder's name lacks a
// separator, which Windows takes as well.
struct FeedbackFile {
  NativeString path;
  std::string name;
};
// Both paths are empty until SetCompareFeedbackFolder runs. Write refuses an empty path, so a
// validator report carried out before that becomes a failure.
FeedbackFile judge_message_file;
FeedbackFile judge_image_file;

// "out" and "judgemessage.txt" give "out/judgemessage.txt", and so does "out/", whose separator is
// kept. The path and the name are built side by side because the path is in the system's
// characters and the name is UTF-8 for messages.
FeedbackFile InFolder(const platform::NativeChar* folder, std::string_view folder_name,
                      std::string_view file) {
  FeedbackFile named{NativeString(folder), std::string(folder_name)};
  // An empty folder name gives an empty path, which no file opens by.
  if (named.path.empty()) {
    named.name = std::string(file) + " in the feedback folder, whose name is empty";
    return named;
  }
  const platform::NativeChar last = named.path.back();
  // Characters wider than a byte mean Windows, where a backslash separates too. Elsewhere a
  // backslash is an ordinary character of a file name, so "out\" still gets its "/".
  const bool separated = last == '/' || (sizeof(platform::NativeChar) > 1 && last == '\\');
  if (!separated) {
    named.path += '/';
    named.name += '/';
  }
  // Widening one character at a time is right only because the file names passed in are plain
  // ASCII.
  for (char c : file) named.path += static_cast<platform::NativeChar>(c);
  named.name += file;
  return named;
}

// False, with the failure's sentence, when the file cannot be written.
bool Write(const FeedbackFile& file, const std::string& bytes, std::string& failure) {
  platform::WriteFault fault;
  if (!file.path.empty() &&
      platform::WriteNewFile(file.path.c_str(), bytes.data(), bytes.size(), fault)) {
    return true;
  }
  failure = "cannot write " + file.name;
  // An empty name says why already: no file opens by it.
  if (!file.path.empty()) failure += ": " + platform::WriteFaultWords(fault);
  failure += ".";
  return false;
}

// The message's first line, shown safely, its verdict's word in colour. Every message starts
// with that word and a colon; one that did not would get them.
void ShowConsoleLine(const CompareReport& report) {
  // Indexed by the outcome's numeric value, so the order here must follow the enumerators:
  // accepted, rejected, jury failure.
  static constexpr uint8_t kColors[] = {kAcceptedColor, kRejectedColor, kFailureColor};
  const std::string_view word = CompareVerdictWord(report.outcome);
  const std::string_view message = report.message;
  std::string_view line = message.substr(0, message.find('\n'));
  // "Accepted: same" counts as worded, while "Accepted" alone does not. A line shorter than the
  // word is no problem, as substr stops at its end.
  const bool worded = line.substr(0, word.size()) == word && line.substr(word.size(), 1) == ":";
  platform::SetConsoleColor(kColors[static_cast<size_t>(report.outcome)]);
  platform::WriteConsoleUtf8(word);
  platform::SetConsoleColor(platform::kRestingColor);
  if (worded) {
    // The colon stays at the front of the rest, so it is printed in the resting colour, after the
    // coloured word.
    line.remove_prefix(word.size());
  } else {
    platform::WriteConsoleUtf8(":");
    if (!line.empty()) platform::WriteConsoleUtf8(" ");
  }
  platform::WriteConsoleUtf8(ShownText(line, ShownForm::kConsole));
  platform::WriteConsoleLineEnd();
}

// "a\n\nb\n" gives three lines: a, an empty one and b. The final line feed starts no further line,
// and text without one still gets its line end.
void WriteMessageLines(std::string_view message) {
  while (!message.empty()) {
    const size_t end = message.find('\n');
    platform::WriteConsoleUtf8(ShownText(message.substr(0, end), ShownForm::kConsole));
    platform::WriteConsoleLineEnd();
    message.remove_prefix(end == std::string_view::npos ? message.size() : end + 1);
  }
}

}  // namespace

// Adds the line feed but no full stop, so `sentence` has to bring its own punctuation and no line
// end.
CompareReport JuryFailure(std::string_view sentence) {
  CompareReport report;
  report.outcome = compare::CompareOutcome::kJuryFailure;
  report.message = "Failure: " + std::string(sentence) + "\n";
  return report;
}

uint8_t CompareValidatorStatus(compare::CompareOutcome outcome) {
  switch (outcome) {
    case compare::CompareOutcome::kAccepted:
      return kCompareAccepted;
    case compare::CompareOutcome::kRejected:
      return kCompareRejected;
    case compare::CompareOutcome::kJuryFailure:
      // Leaves the switch for the return below it, so a value outside the enumeration would also
      // count as a failure and never as a decision.
      break;
  }
  return kCompareFailure;
}

std::string_view CompareVerdictWord(compare::CompareOutcome outcome) {
  switch (outcome) {
    case compare::CompareOutcome::kAccepted:
      return "Accepted";
    case compare::CompareOutcome::kRejected:
      return "Rejected";
    case compare::CompareOutcome::kJuryFailure:
      break;
  }
  return "Failure";
}

void SetCompareFeedbackFolder(const platform::NativeChar* folder, std::string_view folder_name) {
  judge_message_file = InFolder(folder, folder_name, "judgemessage.txt");
  judge_image_file = InFolder(folder, folder_name, "judgeimage.svg");
}

void CarryOutCompareValidator(const CompareReport& report) {
  CompareReport carried = report;
  std::string failure;
  // The picture first: when it cannot be written, the message says so instead.
  if (!carried.image.empty() && !Write(judge_image_file, carried.image, failure)) {
    carried = JuryFailure(failure);
  }
  if (!Write(judge_message_file, carried.message, failure)) {
    carried = JuryFailure(failure);
    // No file holds the message: standard error is the one place left for the jury to read it.
    if (!platform::ConsoleIsTerminal()) WriteMessageLines(carried.message);
  }
  if (platform::ConsoleIsTerminal()) ShowConsoleLine(carried);
  platform::EndProcess(CompareValidatorStatus(carried.outcome));
}

void CarryOutCompareCms(const CompareReport& report) {
  CompareReport carried = report;
  // A jury failure leaves standard output empty, so there is no outcome that could be taken for a
  // score.
  if (carried.outcome != compare::CompareOutcome::kJuryFailure) {
    const std::string_view outcome =
        carried.outcome == compare::CompareOutcome::kAccepted ? "1.0\n" : "0.0\n";
    if (!platform::WriteStandardOutput(outcome.data(), outcome.size())) {
      carried = JuryFailure("cannot write the outcome to standard output.");
    }
  }
  // Tested again rather than joined to the block above, because a failed write there has turned
  // `carried` into a failure, which must not come with a contestant text.
  if (carried.outcome != compare::CompareOutcome::kJuryFailure) {
    platform::WriteConsoleUtf8(carried.outcome == compare::CompareOutcome::kAccepted
                                   ? "translate:success"
                                   : "translate:wrong");
    platform::WriteConsoleLineEnd();
  }
  platform::WriteConsoleUtf8("ADMIN_MESSAGE: ");
  platform::WriteConsoleUtf8(CmsLine(carried.message));
  platform::WriteConsoleLineEnd();
  platform::EndProcess(carried.outcome == compare::CompareOutcome::kJuryFailure ? kCompareFailure
                                                                                : 0);
}

void EndWithUsage(std::string_view text) {
  WriteMessageLines(text);
  platform::EndProcess(kCompareFailure);
}

}  // namespace realcheck
