// The problem package format's output validator: exit 42 to accept (a partial verdict too, with
// its score in the layout's file), 43 to reject, 4 for a failure on the jury's side;
// judgemessage.txt for the jury and teammessage.txt when the checker told the contestant
// something. The console line goes only to a person at a terminal: the judge appends standard
// error to the judge message.
#include <string>

#include "library/api/run.h"
#include "library/platform/command_line.h"
#include "library/platform/console.h"
#include "library/platform/files.h"
#include "library/platform/process.h"
#include "library/protocols/compare_text.h"
#include "library/protocols/validator_carrier.h"

namespace realcheck::checker::detail {

namespace {

using FeedbackPath = std::basic_string<platform::NativeChar>;

struct Feedback {
  FeedbackPath folder;  // with its closing separator; empty before the command line names it
  std::string folder_name;
  ScoreLayout layout = ScoreLayout::k2025;
  bool failed = false;
};

Feedback validator_feedback;

// Every line in the form a terminal takes safely, each ended by a line feed.
std::string ShownLines(std::string_view text) {
  std::string shown;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    shown += ShownText(text.substr(0, end), ShownForm::kConsole);
    shown += '\n';
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return shown;
}

std::string JudgeLine(const Outcome& outcome) {
  std::string text(KindName(outcome.kind));
  if (outcome.kind == Verdict::Kind::kPartial) text += " (score " + ScoreText(outcome.score) + ")";
  if (!outcome.message.empty()) text += ": " + outcome.message;
  return ShownLines(text);
}

void CarryOutValidator(const Outcome& outcome);

// Writes one validator_feedback file; a failure becomes the failure verdict, reported once more
// without the files, its message on standard error as no file holds it.
void WriteFeedback(std::string_view file, const std::string& bytes) {
  if (validator_feedback.failed) return;
  FeedbackPath path = validator_feedback.folder;
  for (char c : file) path += static_cast<platform::NativeChar>(c);
  if (!platform::WriteNewFile(path.c_str(), bytes.data(), bytes.size())) {
    validator_feedback.failed = true;
    Outcome failure;
    failure.message = "cannot write " + validator_feedback.folder_name + std::string(file);
    platform::WriteConsoleUtf8(JudgeLine(failure));
    CarryOutValidator(failure);
  }
}

void CarryOutValidator(const Outcome& outcome) {
  if (!validator_feedback.folder.empty()) {
    WriteFeedback("judgemessage.txt", JudgeLine(outcome));
    if (outcome.kind != Verdict::Kind::kJuryFailure && !outcome.contestant_message.empty()) {
      WriteFeedback("teammessage.txt", ShownLines(outcome.contestant_message));
    }
    if (outcome.kind == Verdict::Kind::kPartial) {
      WriteFeedback(
          validator_feedback.layout == ScoreLayout::k2025 ? "score_multiplier.txt" : "score.txt",
          ScoreText(outcome.score) + "\n");
    }
  }
  if (platform::ConsoleIsTerminal()) platform::WriteConsoleUtf8(JudgeLine(outcome));
  switch (outcome.kind) {
    case Verdict::Kind::kAccepted:
    case Verdict::Kind::kPartial:
      platform::EndProcess(kValidatorAccepted);
    case Verdict::Kind::kWrongAnswer:
    case Verdict::Kind::kPresentationError:
      platform::EndProcess(kValidatorRejected);
    case Verdict::Kind::kNone:
    case Verdict::Kind::kJuryFailure:
      break;
  }
  platform::EndProcess(4);
}

}  // namespace

void RunValidator(int argc, char** argv, ScoreLayout layout) {
  validator_feedback = Feedback{};
  validator_feedback.layout = layout;
  platform::PrepareProcess();
  platform::InitArguments(argc, argv);
  const int count = platform::ArgumentCount();
  if (count < 3) {
    Outcome usage;
    usage.message = "usage: INPUT ANSWER FEEDBACK_DIR < OUTPUT";
    platform::WriteConsoleUtf8(JudgeLine(usage));
    platform::EndProcess(4);
  }
  // Named before anything can fail, so that every verdict from here on leaves a judge message.
  validator_feedback.folder = platform::NativeArgument(3);
  validator_feedback.folder_name = ArgumentUtf8(platform::NativeArgument(3));
  if (NeedsSeparator<platform::NativeChar>(validator_feedback.folder, platform::kPathSeparators)) {
    validator_feedback.folder += '/';
    validator_feedback.folder_name += '/';
  }
  if (validator_feedback.folder.empty()) {
    Outcome empty;
    empty.message = "an empty validator_feedback folder";
    platform::WriteConsoleUtf8(JudgeLine(empty));
    platform::EndProcess(4);
  }
  if (count > 3) {
    Outcome unknown;
    unknown.message = "unknown argument " + ArgumentUtf8(platform::NativeArgument(4));
    CarryOutValidator(unknown);
  }
  RunChecker(ArgumentFiles(1, 2, 0), CarryOutValidator);
}

}  // namespace realcheck::checker::detail
