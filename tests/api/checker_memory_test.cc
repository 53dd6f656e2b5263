// The checker judged in memory (memory_form.h), as the browser page judges it: the probe
// checker's decisions on bytes, the same as its forms make on files.
#include "library/api/memory_form.h"

#include <gtest/gtest.h>

#include <string>

namespace realcheck {
namespace {

using checker::Verdict;
using checker::detail::JudgeBytes;
using checker::detail::Outcome;

TEST(MemoryForm, DecidesAsTheForms) {
  EXPECT_EQ(JudgeBytes("accept", "", "1").kind, Verdict::Kind::kAccepted);
  const Outcome wrong = JudgeBytes("wrong", "", "1");
  EXPECT_EQ(wrong.kind, Verdict::Kind::kWrongAnswer);
  EXPECT_EQ(wrong.message, "expected 1.5, found \"x^Ay\"");
  const Outcome partial = JudgeBytes("partial 0.25", "", "1");
  EXPECT_EQ(partial.kind, Verdict::Kind::kPartial);
  EXPECT_EQ(partial.score, 0.25);
  EXPECT_EQ(partial.contestant_message, "part of it");
  const Outcome malformed = JudgeBytes("read_output", "1 x", "1");
  EXPECT_EQ(malformed.kind, Verdict::Kind::kPresentationError);
  EXPECT_EQ(malformed.message,
            "output, line 1, column 3, token 2: a real number expected, found \"x\"");
}

TEST(MemoryForm, RunsOneAfterAnother) {
  // A run decided by a fault leaves nothing behind for the next.
  EXPECT_EQ(JudgeBytes("read_output", "x", "1").kind, Verdict::Kind::kPresentationError);
  EXPECT_EQ(JudgeBytes("read_output", "1", "1").kind, Verdict::Kind::kAccepted);
  EXPECT_EQ(JudgeBytes("throw", "", "1").kind, Verdict::Kind::kJuryFailure);
  EXPECT_EQ(JudgeBytes("accept", "", "1").kind, Verdict::Kind::kAccepted);
}

}  // namespace
}  // namespace realcheck
