// How a verdict leaves the checker of a CMS task: the outcome on standard output, the text
// that CMS shows the contestant as the first line of standard error, and the checker's own
// verdict for the administrators on the line after it. A failure on the jury's side ends with
// status 4 and its message alone, so that CMS fails the evaluation instead of scoring it.
#ifndef REALCHECK_LIBRARY_PROTOCOLS_CMS_CARRIER_H_
#define REALCHECK_LIBRARY_PROTOCOLS_CMS_CARRIER_H_

#include <cstdint>
#include <string_view>

#include "library/text/message_text.h"
#include "library/verdict.h"

namespace realcheck {

// "1.0" for the accepted verdict, "0.0" for every rejection, with its line feed.
std::string_view CmsOutcome(Verdict code);

// "translate:success" or "translate:wrong": CMS shows its own words for them, never a number.
std::string_view CmsContestantText(Verdict code);

// 0 on a decision, which the outcome carries; 4 on a failure.
uint8_t CmsExitStatus(Verdict code);

// "ADMIN_MESSAGE: ", the console line and "| " with its English gloss, in the form CMS accepts.
MessageText CmsAdminLine(const VerdictReport& report);

// Makes this protocol's carrier the one Finish hands reports to; the protocol keeps no state of
// its own.
void StartCmsRun();

// Writes the outcome (a standard output that cannot take it becomes the failure verdict), then
// the lines on standard error, and ends the process with its status.
[[noreturn]] void CarryOutCmsVerdict(const VerdictReport& report);

}  // namespace realcheck

#endif  // REALCHECK_LIBRARY_PROTOCOLS_CMS_CARRIER_H_
