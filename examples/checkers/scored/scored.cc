// Several test cases in one file, scored in part: the input holds T, the answer and the output
// one real number a case; a case is right within 1e-6, absolutely or relatively, and the score
// is the share of right cases. A malformed output still rejects it whole.
#include <realcheck/checker.h>

namespace rc = realcheck::checker;

rc::Verdict Check(rc::Files& files) {
  const int64_t cases = files.input.ReadInt(1, 100000);
  const rc::Tolerance tolerance = rc::AbsoluteOrRelative(rc::Number("1e-6"));
  int64_t right = 0;
  int64_t first_wrong = 0;
  for (int64_t i = 1; i <= cases; ++i) {
    const rc::Number expected = files.answer.ReadReal();
    const rc::Number found = files.output.ReadReal();
    if (rc::Within(found, expected, tolerance)) {
      ++right;
    } else if (first_wrong == 0) {
      first_wrong = i;
    }
  }
  if (right == cases) return rc::Accepted("{} cases right", cases);
  if (right == 0) return rc::WrongAnswer("no case right");
  return rc::Partial(static_cast<double>(right) / static_cast<double>(cases),
                     "{} of {} cases right; the first wrong one is case {}", right, cases,
                     first_wrong)
      .Tell("{} of {} cases right", right, cases);
}
REALCHECK_CHECKER(Check)
