/*
 * Turns a finished verdict into what CMS reads: an outcome on standard output, lines on standard
 * error and an exit status. StartCmsRun registers CarryOutCmsVerdict, so a call to Finish arrives
 * there, and the small functions above it choose the text and status from the verdict's code. The
 * outcome goes out first, because a failed write there can still change the verdict.
 */
#include "library/protocols/cms_carrier.h"

#include "library/check_stream.h"
#include "library/platform/console.h"
#include "library/platform/files.h"
#include "library/platform/process.h"
#include "library/protocols/cms_text.h"
#include "library/text/messages.h"

namespace realcheck {

std::string_view CmsOutcome(Verdict code) { return code == VerdictOk ? "1.0\n" : "0.0\n"; }

std::string_view CmsContestantText(Verdict code) {
  return code == VerdictOk ? "translate:success" : "translate:wrong";
}

uint8_t CmsExitStatus(Verdict code) { return code == VerdictFail ? VerdictFail : 0; }

MessageText CmsAdminLine(const VerdictReport& report) {
  MessageText line;
  line.Append("ADMIN_MESSAGE: ");
  AppendCmsText(line, RussianText(report.name).view());
  AppendCmsText(line, report.console_text.view());
  line.Append("| ");
  AppendCmsText(line, EnglishLine(report.name, report.comment).view());
  return line;
}

void StartCmsRun() { SetVerdictCarrier(CarryOutCmsVerdict); }

void CarryOutCmsVerdict(const VerdictReport& report) {
  const bool decided = report.code != VerdictFail;
  if (decided) {
    const std::string_view outcome = CmsOutcome(report.code);
    // Finish brings the new failure verdict back into this function. On that second pass `decided`
    // is false, so standard output is not tried again, and no contestant line has gone out yet to
    // contradict the failure.
    if (!platform::WriteStandardOutput(outcome.data(), outcome.size())) {
      Finish(VerdictFail, NamingFile(Comment{Message::kCannotCreateResult}, ShortText("<stdout>")));
    }
    platform::WriteConsoleUtf8(CmsContestantText(report.code));
    platform::WriteConsoleLineEnd();
  }
  platform::WriteConsoleUtf8(CmsAdminLine(report).view());
  platform::WriteConsoleLineEnd();
  if (report.closes_streams) CloseStreams();
  platform::EndProcess(CmsExitStatus(report.code));
}

}  // namespace realcheck
