// The input holds n; the answer holds n real numbers, and the output the same numbers in any
// order, each within 1e-6 of its match, absolutely or relatively. Both sides sorted exactly,
// the k-th of one matches the k-th of the other: each number's allowed interval grows with it,
// so if any matching works, the sorted one does.
#include <realcheck/checker.h>

#include <algorithm>
#include <vector>

namespace rc = realcheck::checker;

rc::Verdict Check(rc::Files& files) {
  const int64_t n = files.input.ReadInt(1, 200000);
  std::vector<rc::Number> expected;
  std::vector<rc::Number> found;
  for (int64_t i = 0; i < n; ++i) expected.push_back(files.answer.ReadReal());
  for (int64_t i = 0; i < n; ++i) found.push_back(files.output.ReadReal());
  std::sort(expected.begin(), expected.end());
  std::sort(found.begin(), found.end());
  const rc::Tolerance tolerance = rc::AbsoluteOrRelative(rc::Number("1e-6"));
  for (size_t i = 0; i < expected.size(); ++i) {
    if (!rc::Within(found[i], expected[i], tolerance)) {
      return rc::WrongAnswer("in increasing order, number {}: expected {}, found {}", i + 1,
                             expected[i], found[i]);
    }
  }
  return rc::Accepted();
}
REALCHECK_CHECKER(Check)
