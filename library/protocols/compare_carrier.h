// How realcheck-compare's decision leaves the process, in each judge's protocol. The package
// format's: the exit status (42, 43, 4), judgemessage.txt and judgeimage.svg in the feedback
// folder, and a console line only when standard error is a terminal. CMS's: the outcome on
// standard output, its contestant text and the administrators' line on standard error, status 0
// on a decision and 4 with the line alone on a failure.
#ifndef REALCHECK_LIBRARY_PROTOCOLS_COMPARE_CARRIER_H_
#define REALCHECK_LIBRARY_PROTOCOLS_COMPARE_CARRIER_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "library/compare/compare.h"
#include "library/platform/native.h"

namespace realcheck {

struct CompareReport {
  compare::CompareOutcome outcome = compare::CompareOutcome::kJuryFailure;
  std::string message;  // English, UTF-8, lines ended by a line feed
  std::string image;    // judgeimage.svg's bytes; empty when no number was compared
};

// A failure on the jury's side: "Failure: " and the sentence, as the comparison's own failures.
CompareReport JuryFailure(std::string_view sentence);

// 42, 43 or 4.
uint8_t CompareValidatorStatus(compare::CompareOutcome outcome);

// "Accepted", "Rejected" or "Failure": the word that starts the message's first line, which a
// terminal's console line shows in colour.
std::string_view CompareVerdictWord(compare::CompareOutcome outcome);

// Where the feedback files go, and how messages name the folder (UTF-8).
void SetCompareFeedbackFolder(const platform::NativeChar* folder, std::string_view folder_name);

// Writes the feedback files (a failure to becomes the failure verdict, its message then on
// standard error too, as no file holds it), shows the console line on a terminal and ends the
// process with the validator's status.
[[noreturn]] void CarryOutCompareValidator(const CompareReport& report);

// Writes the outcome (a standard output that cannot take it becomes the failure), then the lines
// on standard error, and ends the process.
[[noreturn]] void CarryOutCompareCms(const CompareReport& report);

// A command line that names no run: `text` on standard error, status 4.
[[noreturn]] void EndWithUsage(std::string_view text);

}  // namespace realcheck

#endif  // REALCHECK_LIBRARY_PROTOCOLS_COMPARE_CARRIER_H_
