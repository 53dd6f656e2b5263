// How a verdict leaves the output validator of the problem package format: the exit status that
// the judge reads, the judge message in the feedback folder, and the console line on standard
// error when that is a terminal. The contestant's team message is never written: it would show
// the jury's number.
#ifndef REALCHECK_LIBRARY_PROTOCOLS_VALIDATOR_CARRIER_H_
#define REALCHECK_LIBRARY_PROTOCOLS_VALIDATOR_CARRIER_H_

#include <cstdint>
#include <string_view>

#include "library/platform/native.h"
#include "library/text/message_text.h"
#include "library/text/short_text.h"
#include "library/verdict.h"

namespace realcheck {

inline constexpr uint8_t kValidatorAccepted = 42;
inline constexpr uint8_t kValidatorRejected = 43;

// 42 for the accepted verdict, 4 for the failure, 43 for every rejection.
uint8_t ValidatorExitStatus(Verdict code);

// The judge message, in UTF-8: the console line as the console shows it, then its English gloss
// with a no-break space shown as \u00A0, each ended by a line feed.
MessageText JudgeMessage(const VerdictReport& report);

// Whether "/" goes between a folder's name and the judge message's: when the name is not empty
// and ends in none of `separators` (the system's, platform::kPathSeparators), so that a message
// names the file in the same way on every system.
template <typename Char>
constexpr bool NeedsSeparator(std::basic_string_view<Char> folder,
                              std::basic_string_view<Char> separators) {
  return !folder.empty() && separators.find(folder.back()) == std::basic_string_view<Char>::npos;
}

// Forgets the feedback folder of any run before and makes this protocol's carrier the one Finish
// hands reports to.
void StartValidatorRun();

// Where the judge message goes: judgemessage.txt in `folder` (with or without its closing
// separator); `folder_name` is the folder in code page 866, for messages.
void SetFeedbackFolder(const platform::NativeChar* folder, const ShortText& folder_name);

// Writes the judge message (its failure becomes the failure verdict), shows the console line on
// a terminal and ends the process with the validator's status.
[[noreturn]] void CarryOutValidatorVerdict(const VerdictReport& report);

}  // namespace realcheck

#endif  // REALCHECK_LIBRARY_PROTOCOLS_VALIDATOR_CARRIER_H_
