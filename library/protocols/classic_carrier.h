// How a verdict leaves the classic checker: the result file, when the fourth argument names one,
// or else the console line; the tone and the colours either way; and the exit status.
#ifndef REALCHECK_LIBRARY_PROTOCOLS_CLASSIC_CARRIER_H_
#define REALCHECK_LIBRARY_PROTOCOLS_CLASSIC_CARRIER_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "library/platform/native.h"
#include "library/text/short_text.h"
#include "library/verdict.h"

namespace realcheck {

// Three lines of at most 25 bytes of key, 255 of value and a CR LF each.
inline constexpr size_t kMaxResultFileBytes = 3 * (25 + ShortText::kMaxLength + 2);

struct ResultFileBytes {
  size_t size = 0;
  char bytes[kMaxResultFileBytes] = {};

  std::string_view view() const { return std::string_view(bytes, size); }
};

// The result file's three lines: the code, the name and the comment.
ResultFileBytes FormResultFile(const VerdictReport& report);

// The failure is 4 always; with a result file every decision is 0, as the file carries it;
// without one the status is the code.
uint8_t ClassicExitStatus(Verdict code, bool result_file_named);

// Forgets the result file of any run before and makes `carrier` the one Finish hands reports to:
// this protocol's, or one that ends by handing each report to it (the memory judge keeps the
// report first).
void StartClassicRun(VerdictCarrier carrier);

// The result file, by its name in code page 866 (for messages; empty names none) and its path
// as the system takes it, which must outlive the run.
void NameResultFile(const ShortText& name, const platform::NativeChar* path);

// The tone, the console line, the result file and the exit status. A result file that cannot be
// written becomes the failure verdict, reported once more without it.
[[noreturn]] void CarryOutClassicVerdict(const VerdictReport& report);

}  // namespace realcheck

#endif  // REALCHECK_LIBRARY_PROTOCOLS_CLASSIC_CARRIER_H_
