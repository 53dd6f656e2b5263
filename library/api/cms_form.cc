// The CMS form: the outcome on standard output (1.0, 0.0, or a partial verdict's fraction), the
// contestant's line and the administrators' line on standard error, status 0 on a decision; a
// failure on the jury's side is status 4 with the administrators' line alone, so that CMS fails
// the evaluation instead of scoring it. Every text is in the form CMS accepts.
#include "library/api/run.h"
#include "library/platform/command_line.h"
#include "library/platform/console.h"
#include "library/platform/files.h"
#include "library/platform/process.h"
#include "library/protocols/compare_text.h"

namespace realcheck::checker::detail {

namespace {

std::string AdminLine(const Outcome& outcome) {
  std::string text(KindName(outcome.kind));
  if (outcome.kind == Verdict::Kind::kPartial) text += " (score " + ScoreText(outcome.score) + ")";
  if (!outcome.message.empty()) text += ": " + outcome.message;
  return "ADMIN_MESSAGE: " + CmsLine(text + "\n");
}

[[noreturn]] void Fail(const Outcome& outcome) {
  platform::WriteConsoleUtf8(AdminLine(outcome));
  platform::WriteConsoleLineEnd();
  platform::EndProcess(4);
}

void CarryOutCms(const Outcome& outcome) {
  if (outcome.kind == Verdict::Kind::kJuryFailure) Fail(outcome);
  std::string fraction = "0.0";
  std::string_view contestant = "translate:wrong";
  if (outcome.kind == Verdict::Kind::kAccepted) {
    fraction = "1.0";
    contestant = "translate:success";
  } else if (outcome.kind == Verdict::Kind::kPartial) {
    fraction = ScoreText(outcome.score);
    if (fraction.find('.') == std::string::npos) fraction += ".0";
    contestant = "translate:partial";
  }
  fraction += '\n';
  if (!platform::WriteStandardOutput(fraction.data(), fraction.size())) {
    Outcome failure;
    failure.message = "cannot write the outcome to standard output";
    Fail(failure);
  }
  const std::string told = outcome.contestant_message.empty()
                               ? std::string(contestant)
                               : CmsLine(outcome.contestant_message + "\n");
  platform::WriteConsoleUtf8(told);
  platform::WriteConsoleLineEnd();
  platform::WriteConsoleUtf8(AdminLine(outcome));
  platform::WriteConsoleLineEnd();
  platform::EndProcess(0);
}

}  // namespace

void RunCms(int argc, char** argv) {
  platform::PrepareProcess();
  platform::InitArguments(argc, argv);
  const int count = platform::ArgumentCount();
  const bool task_kind_named =
      count == 4 && (ArgumentUtf8(platform::NativeArgument(4)) == "batch" ||
                     ArgumentUtf8(platform::NativeArgument(4)) == "outputonly");
  if (count != 3 && !task_kind_named) {
    Outcome usage;
    usage.message = "usage: INPUT CORRECT_OUTPUT CONTESTANT_OUTPUT [batch|outputonly]";
    Fail(usage);
  }
  RunChecker(ArgumentFiles(1, 2, 3), CarryOutCms);
}

}  // namespace realcheck::checker::detail
