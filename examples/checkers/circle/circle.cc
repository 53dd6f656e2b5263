// The input holds a circle (centre x, y and radius r); any point at distance at most 1e-6 from
// it is right. The test is exact on the decimal values: the distance d from the centre is within
// [r - 1e-6, r + 1e-6] exactly when d^2 is within the squares of those bounds, so no square root
// is taken. The answer holds one such point, held to the same rule.
#include <realcheck/checker.h>

namespace rc = realcheck::checker;

namespace {

// Whether (x, y) lies within `epsilon` of the circle.
bool OnCircle(const rc::Number& x, const rc::Number& y, const rc::Number& cx, const rc::Number& cy,
              const rc::Number& r, const rc::Number& epsilon) {
  const rc::Number dx = x - cx;
  const rc::Number dy = y - cy;
  const rc::Number squared = dx * dx + dy * dy;
  const rc::Number inner = r > epsilon ? r - epsilon : rc::Number(0);
  const rc::Number outer = r + epsilon;
  return inner * inner <= squared && squared <= outer * outer;
}

}  // namespace

rc::Verdict Check(rc::Files& files) {
  const rc::Number cx = files.input.ReadReal();
  const rc::Number cy = files.input.ReadReal();
  const rc::Number r = files.input.ReadReal(rc::Number(0), rc::Number("1e9"));
  const rc::Number epsilon("1e-6");
  const rc::Number jury_x = files.answer.ReadReal();
  const rc::Number jury_y = files.answer.ReadReal();
  if (!OnCircle(jury_x, jury_y, cx, cy, r, epsilon)) {
    files.answer.Blame("the jury's point ({}, {}) is not on the circle", jury_x, jury_y);
  }
  const rc::Number x = files.output.ReadReal();
  const rc::Number y = files.output.ReadReal();
  if (!OnCircle(x, y, cx, cy, r, epsilon)) {
    return rc::WrongAnswer("the point ({}, {}) is farther than {} from the circle", x, y, epsilon)
        .Tell("the point is not on the circle");
  }
  return rc::Accepted();
}
REALCHECK_CHECKER(Check)
