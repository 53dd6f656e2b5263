// The input holds n; the answer and the output hold n real numbers, each of the output's within
// 1e-6 of the answer's, absolutely or relatively.
#include <realcheck/checker.h>

namespace rc = realcheck::checker;

rc::Verdict Check(rc::Files& files) {
  const int64_t n = files.input.ReadInt(1, 10000000);
  const rc::Tolerance tolerance = rc::AbsoluteOrRelative(rc::Number("1e-6"));
  for (int64_t i = 1; i <= n; ++i) {
    const rc::Number expected = files.answer.ReadReal();
    const rc::Number found = files.output.ReadReal();
    if (!rc::Within(found, expected, tolerance)) {
      return rc::WrongAnswer("number {}: expected {}, found {}", i, expected, found);
    }
  }
  return rc::Accepted();
}
REALCHECK_CHECKER(Check)
