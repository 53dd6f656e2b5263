// What a verdict looks like, whichever protocol carries it out, and the one operation that
// decides it and hands it to the carrier that the start-up chose.
#ifndef REALCHECK_LIBRARY_VERDICT_H_
#define REALCHECK_LIBRARY_VERDICT_H_

#include <cstdint>

#include "library/numbers/number_text.h"
#include "library/text/messages.h"
#include "library/text/short_text.h"
#include "library/verdict_code.h"

namespace realcheck {

// The token that the number syntax refused, when that ended the run, and the rule that refused
// it: what the page shows beside the verdict.
struct RefusedToken {
  // kAccepted when no refused token ended the run; the rest then means nothing.
  NumberRejection rejection;
  bool in_answer = false;  // rather than in the output
  ShortText token;

  bool refused() const { return rejection.rule != NumberRule::kAccepted; }
};

// Everything a verdict looks like, decided before anything is written.
struct VerdictReport {
  // 0 to 4: the extra-output verdict is reported as a presentation error and unknown codes as
  // the failure verdict.
  Verdict code = VerdictFail;
  Message name = Message::kNameFail;
  // Palette index of the name on the console.
  uint8_t color = 7;
  // The colour is set before the name is shown, so it stays in force over the line end when the
  // console line is silenced.
  bool color_first = false;
  // The failure tone sounds before anything is written.
  bool tone = false;
  Comment comment;
  // The comment in Russian, as the result file and the console carry it.
  ShortText comment_text;
  // A blank, the comment and a blank, cut to 255 characters.
  ShortText console_text;
  // The failure verdict ends at once, leaving the streams as they are.
  bool closes_streams = true;
  RefusedToken refused;
};

// What a verdict and comment look like. Codes outside 0 to 5 describe the failure verdict.
VerdictReport DescribeVerdict(Verdict verdict, const Comment& comment);

// Carries a report out in one protocol's way and ends the run; it must not return.
using VerdictCarrier = void (*)(const VerdictReport& report);

// The carrier that Finish hands reports to, chosen by each protocol's start-up. There is none
// before: a run that ends before its start-up chose one ends with status 4 and writes nothing.
void SetVerdictCarrier(VerdictCarrier carrier);

// Decides the verdict and ends the process through the carrier. An accepted answer is first
// tested for data after it in the output file. `refused` is the token whose refusal ends the
// run, if one does.
[[noreturn]] void Finish(Verdict verdict, const Comment& comment,
                         const RefusedToken& refused = RefusedToken());

}  // namespace realcheck

#endif  // REALCHECK_LIBRARY_VERDICT_H_
