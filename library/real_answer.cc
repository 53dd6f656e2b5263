#include "library/real_answer.h"

#include "library/check_stream.h"
#include "library/numbers/extended.h"
#include "library/numbers/number_text.h"
#include "library/text/messages.h"
#include "library/verdict.h"

namespace realcheck {

namespace {

// The Extended nearest to 1e-4, by its memory image; it exceeds 1e-4 by about 1.14e-24, which is
// why 0.0001 against 0 is not accepted.
constexpr uint8_t kToleranceBytes[10] = {0x2C, 0x65, 0x19, 0xE2, 0x58,
                                         0x17, 0xB7, 0xD1, 0xF1, 0x3F};

}  // namespace

void CheckRealAnswer() {
  // The jury's number first: a bad answer file fails the run whatever the output holds.
  const Extended jury_value = AnswerStream.ReadNumber();
  const Extended contestant_value = OutputStream.ReadNumber();

  // Two numbers near opposite ends of the range differ by more than the range holds: the
  // difference is then infinite and simply not below the tolerance.
  ExtendedFlags flags;
  const Extended difference = Subtract(jury_value, contestant_value, flags).Abs();
  if (Less(difference, Extended::FromBytes(kToleranceBytes))) Finish(VerdictOk, Comment{});

  Finish(VerdictWrongAnswer,
         Comment{Message::kWrongAnswer, FormatNumber(contestant_value), FormatNumber(jury_value)});
}

}  // namespace realcheck
