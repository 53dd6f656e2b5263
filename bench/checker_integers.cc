// The integer workload of bench/checker_run.sh: the input holds n, the answer and the output n
// 64-bit integers each, which must be equal. What it costs is reading through the API.
#include <realcheck/checker.h>

namespace rc = realcheck::checker;

rc::Verdict Check(rc::Files& files) {
  const int64_t n = files.input.ReadInt(1, 100000000);
  for (int64_t i = 1; i <= n; ++i) {
    const int64_t expected = files.answer.ReadInt();
    const int64_t found = files.output.ReadInt();
    if (found != expected)
      return rc::WrongAnswer("integer {}: expected {}, found {}", i, expected, found);
  }
  return rc::Accepted();
}
REALCHECK_CHECKER(Check)
