// The verdict codes: what a run decided, before it is reported.
#ifndef REALCHECK_LIBRARY_VERDICT_CODE_H_
#define REALCHECK_LIBRARY_VERDICT_CODE_H_

#include <cstdint>

namespace realcheck {

enum Verdict : uint8_t {
  VerdictOk = 0,
  VerdictPartial = 1,
  VerdictWrongAnswer = 2,
  VerdictPresentation = 3,
  VerdictFail = 4,
  // Reported as a presentation error, with its own colour and comment.
  VerdictExtraOutput = 5,
};

}  // namespace realcheck

#endif  // REALCHECK_LIBRARY_VERDICT_CODE_H_
