#include "library/protocols/validator_carrier.h"

#include <string>
#include <string_view>

#include "library/check_stream.h"
#include "library/platform/files.h"
#include "library/platform/process.h"
#include "library/protocols/english_gloss.h"
#include "library/text/code_page.h"

namespace realcheck {

namespace {

constexpr ShortText kCannotWriteJudgeMessage = Cp866(u8"Невозможно создать файл результатов");

// "/" is added where the folder's name lacks a separator: Windows takes it as well, and the
// messages then read the same on every system.
#ifdef _WIN32
constexpr std::basic_string_view<platform::NativeChar> kSeparators = L"\\/";
constexpr std::basic_string_view<platform::NativeChar> kJudgeMessageFile = L"judgemessage.txt";
#else
constexpr std::basic_string_view<platform::NativeChar> kSeparators = "/";
constexpr std::basic_string_view<platform::NativeChar> kJudgeMessageFile = "judgemessage.txt";
#endif
constexpr platform::NativeChar kSeparator = '/';

// Empty until start-up names the folder; an empty folder name gives an empty path, which no
// file opens by, so the judge message then fails as any unwritable one does.
std::basic_string<platform::NativeChar> judge_message_path;
ShortText judge_message_name;
bool feedback_folder_named = false;
bool judge_message_failed = false;

}  // namespace

uint8_t ValidatorExitStatus(Verdict code) {
  if (code == VerdictOk) return kValidatorAccepted;
  if (code == VerdictFail) return VerdictFail;
  return kValidatorRejected;
}

MessageText JudgeMessage(const VerdictReport& report) {
  MessageText message;
  AppendShown(message, report.name.view());
  AppendShown(message, report.console_text.view());
  message.Append("\n");
  AppendShown(message, EnglishLine(report.name, report.comment).view());
  message.Append("\n");
  return message;
}

void SetFeedbackFolder(const platform::NativeChar* folder, const ShortText& folder_name) {
  feedback_folder_named = true;
  judge_message_path = folder;
  judge_message_name = folder_name;
  if (judge_message_path.empty()) return;
  if (kSeparators.find(judge_message_path.back()) == kSeparators.npos) {
    judge_message_path += kSeparator;
    judge_message_name.Append(static_cast<char>(kSeparator));
  }
  judge_message_path += kJudgeMessageFile;
  judge_message_name.Append("judgemessage.txt");
}

void CarryOutValidatorVerdict(const VerdictReport& report) {
  if (feedback_folder_named && !judge_message_failed) {
    const MessageText message = JudgeMessage(report);
    if (!platform::WriteNewFile(judge_message_path.c_str(), message.view().data(),
                                message.size())) {
      judge_message_failed = true;
      Finish(VerdictFail, Join(kCannotWriteJudgeMessage, " (", judge_message_name, ")"));
    }
  }
  ShowVerdictLine(report);
  if (report.closes_streams) CloseStreams();
  platform::EndProcess(ValidatorExitStatus(report.code));
}

}  // namespace realcheck
