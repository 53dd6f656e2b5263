// A cheapest path: the input holds n vertices, m roads (u v and a real cost), then s and t; the
// output is a path from s to t (its vertex count k, then k vertices). The checker recomputes the
// path's cost from the input, exactly, and compares it with the cost in the jury's answer: within
// 1e-6 it is accepted; above, a wrong answer; below, the jury's answer was not the cheapest, a
// failure on the jury's side.
#include <realcheck/checker.h>

#include <map>
#include <utility>

namespace rc = realcheck::checker;

rc::Verdict Check(rc::Files& files) {
  const int64_t n = files.input.ReadInt(2, 100000);
  const int64_t m = files.input.ReadInt(1, 200000);
  std::map<std::pair<int64_t, int64_t>, rc::Number> cheapest;  // both ways
  for (int64_t i = 0; i < m; ++i) {
    const int64_t u = files.input.ReadInt(1, n);
    const int64_t v = files.input.ReadInt(1, n);
    const rc::Number cost = files.input.ReadReal(rc::Number(0), rc::Number("1e9"));
    for (const auto& road : {std::make_pair(u, v), std::make_pair(v, u)}) {
      const auto found = cheapest.find(road);
      if (found == cheapest.end() || cost < found->second) cheapest[road] = cost;
    }
  }
  const int64_t s = files.input.ReadInt(1, n);
  const int64_t t = files.input.ReadInt(1, n);
  const rc::Number best = files.answer.ReadReal();

  const int64_t k = files.output.ReadInt(1, n);
  int64_t at = files.output.ReadInt(1, n);
  if (at != s) files.output.Blame("the path starts at {}, not at {}", at, s);
  rc::Number cost;
  for (int64_t i = 1; i < k; ++i) {
    const int64_t next = files.output.ReadInt(1, n);
    const auto road = cheapest.find({at, next});
    if (road == cheapest.end()) files.output.Blame("no road from {} to {}", at, next);
    cost += road->second;
    at = next;
  }
  if (at != t) files.output.Blame("the path ends at {}, not at {}", at, t);
  const rc::Tolerance tolerance = rc::AbsoluteOrRelative(rc::Number("1e-6"));
  if (rc::Within(cost, best, tolerance)) return rc::Accepted("cost {}", cost);
  if (cost < best) return rc::JuryFailure("the path costs {}, less than the jury's {}", cost, best);
  return rc::WrongAnswer("the path costs {}, the cheapest {}", cost, best);
}
REALCHECK_CHECKER(Check)
