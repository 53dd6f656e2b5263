// How a verdict is reported, and the one operation that reports it and ends the run.
#ifndef REALCHECK_LIBRARY_VERDICT_H_
#define REALCHECK_LIBRARY_VERDICT_H_

#include <cstddef>
#include <cstdint>

#include "library/text/short_text.h"
#include "library/verdict_code.h"

namespace realcheck {

// Three lines of at most 25 bytes of key, 255 of value and a CR LF each.
inline constexpr size_t kMaxResultFileBytes = 3 * (25 + ShortText::kMaxLength + 2);

// Everything a verdict looks like, decided before anything is written.
struct VerdictReport {
  // What the result file and the exit status carry: 0 to 4, the extra-output verdict reported as
  // a presentation error and unknown codes as the failure verdict.
  Verdict code = VerdictFail;
  ShortText name;
  // Palette index of the name on the console.
  uint8_t color = 7;
  // The colour is set before the name is shown, so it stays in force over the line end when a
  // result file silences the console line.
  bool color_first = false;
  // The failure tone sounds before anything is written.
  bool tone = false;
  // Whether the name and the comment reach the console: only when no result file is named.
  bool console_line = false;
  ShortText comment;
  // A blank, the comment and a blank, cut to 255 characters.
  ShortText console_text;
  bool writes_result_file = false;
  size_t result_size = 0;
  char result_bytes[kMaxResultFileBytes] = {};
  // The failure verdict ends at once, leaving the streams as they are.
  bool closes_streams = true;
  uint8_t exit_status = 0;
};

// What a verdict and comment look like, given whether a result file is named and whether writing
// it has already failed. Codes outside 0 to 5 describe the failure verdict.
VerdictReport DescribeVerdict(Verdict verdict, const ShortText& comment, bool result_file_named,
                              bool result_file_failed);

// Carries a report out and ends the run; it must not return.
using VerdictCarrier = void (*)(const VerdictReport& report);

// Replaces the carrier that Finish hands reports to; CarryOutVerdict until then.
void SetVerdictCarrier(VerdictCarrier carrier);

// Reports the verdict and ends the process. An accepted answer is first tested for data after it
// in the output file.
[[noreturn]] void Finish(Verdict verdict, const ShortText& comment);

// The tone, the console line, the result file and the exit status. A result file that cannot be
// written becomes the failure verdict, reported once more without it.
[[noreturn]] void CarryOutVerdict(const VerdictReport& report);

// The console's part of a report alone, for protocols that write no result file: the colour and
// tone that come first, the coloured name, the comment and the line end.
void ShowVerdictLine(const VerdictReport& report);

}  // namespace realcheck

#endif  // REALCHECK_LIBRARY_VERDICT_H_
