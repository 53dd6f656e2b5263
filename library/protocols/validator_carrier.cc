#include "library/protocols/validator_carrier.h"

#include <string>

#include "library/check_stream.h"
#include "library/platform/console.h"
#include "library/platform/files.h"
#include "library/platform/process.h"
#include "library/protocols/console_line.h"
#include "library/text/messages.h"

namespace realcheck {

namespace {

constexpr std::string_view kJudgeMessageFile = "judgemessage.txt";

// The judge message's file, for one run.
struct FeedbackTarget {
  // Empty until start-up names the folder; an empty folder name gives an empty path, which no
  // file opens by, so the judge message then fails as any unwritable one does.
  std::basic_string<platform::NativeChar> path;
  ShortText name;  // for messages
  bool named = false;
  // Set once writing it has failed, so that the failure this causes does not try it again.
  bool failed = false;
};

FeedbackTarget feedback;

}  // namespace

uint8_t ValidatorExitStatus(Verdict code) {
  if (code == VerdictOk) return kValidatorAccepted;
  if (code == VerdictFail) return VerdictFail;
  return kValidatorRejected;
}

MessageText JudgeMessage(const VerdictReport& report) {
  MessageText message;
  AppendShown(message, RussianText(report.name).view());
  AppendShown(message, report.console_text.view());
  message.Append("\n");
  AppendShownVisibly(message, EnglishLine(report.name, report.comment).view());
  message.Append("\n");
  return message;
}

void StartValidatorRun() {
  feedback = FeedbackTarget{};
  SetVerdictCarrier(CarryOutValidatorVerdict);
}

void SetFeedbackFolder(const platform::NativeChar* folder, const ShortText& folder_name) {
  feedback.named = true;
  feedback.path = folder;
  feedback.name = folder_name;
  if (feedback.path.empty()) return;
  if (NeedsSeparator<platform::NativeChar>(feedback.path, platform::kPathSeparators)) {
    feedback.path += '/';
    feedback.name.Append('/');
  }
  for (char c : kJudgeMessageFile) feedback.path += static_cast<platform::NativeChar>(c);
  feedback.name.Append(kJudgeMessageFile);
}

void CarryOutValidatorVerdict(const VerdictReport& report) {
  if (feedback.named && !feedback.failed) {
    const MessageText message = JudgeMessage(report);
    if (!platform::WriteNewFile(feedback.path.c_str(), message.view().data(), message.size())) {
      feedback.failed = true;
      Finish(VerdictFail, NamingFile(Comment{Message::kCannotCreateResult}, feedback.name));
    }
  }
  // The judge appends standard error to the jury's view of the judge message, which then held
  // the line twice: it goes only to a person at a terminal.
  if (platform::ConsoleIsTerminal()) ShowVerdictLine(report, true);
  if (report.closes_streams) CloseStreams();
  platform::EndProcess(ValidatorExitStatus(report.code));
}

}  // namespace realcheck
