// A generated differential of the example checkers (examples/checkers) against straightforward
// reimplementations on the tests' own exact reference: numbers placed on and next to each
// tolerance's edge, run through the examples' classic forms on real files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/numbers/decimal_oracle.h"
#include "tests/support/processes/launcher.h"
#include "tests/support/processes/temp_dir.h"
#include "tests/support/random.h"
#include "tests/support/sweep.h"

namespace realcheck {
namespace {

using support::OracleNumber;

// Runs three example checkers, for lists of reals, a point on a circle and scored cases, on
// randomly built files and compares each verdict with one worked out here in exact decimal
// arithmetic. Decimal draws the jury's values, and NearTheEdge turns one into a contestant's value
// at or near a tolerance limit. RunClassic starts the program in the test's temporary directory,
// and ResultCode then reads the verdict from the file it left, so the run has to come first. Each
// test draws from one seeded generator, so adding or reordering draws changes the cases a printed
// seed stands for.
OracleNumber O(const std::string& text) {
  OracleNumber number;
  EXPECT_TRUE(support::ReadOracleNumber(text, number)) << text;
  return number;
}

// A short decimal: up to `digits` digits, `decimals` of them after the point.
std::string Decimal(support::Random& random, int digits, int decimals) {
  // More decimals than digits would make the substr length below negative. With digits 2 and
  // decimals 7, both digits go after the point.
  if (decimals > digits) decimals = digits;
  std::string text = random.Below(3) == 0 ? "-" : "";
  std::string all;
  for (int i = 0; i < digits; ++i) all += static_cast<char>('0' + random.Below(10));
  // Leading zeros are kept: digits 4, decimals 2 and the draw 0412 give 04.12. With digits 2,
  // decimals 2 and the draw 41 the whole part is empty, and the zero added next makes it 0.41.
  text += all.substr(0, static_cast<size_t>(digits - decimals));
  if (digits == decimals) text += "0";
  if (decimals > 0) text += "." + all.substr(static_cast<size_t>(digits - decimals));
  return text;
}

// An offset near the tolerance 1e-6 of `base`: its absolute limit, its relative one, or either
// moved by a unit far below it.
std::string NearTheEdge(support::Random& random, const OracleNumber& base) {
  const OracleNumber epsilon = O("1e-6");
  OracleNumber limit = epsilon;
  // The relative limit follows the size of the base: 0.00025 for 250, 0.0000005 for 0.5, and zero
  // for a zero base.
  if (random.Below(2) == 0) limit = support::Product(epsilon, support::Abs(base));
  // Between 1e-20 and 1e-29. Doubles near 1.5 are about 2.2e-16 apart, so such a nudge is lost in
  // them and only exact arithmetic tells which side of the limit the value is on.
  const int64_t tiny_exponent = -20 - static_cast<int64_t>(random.Below(10));
  OracleNumber offset = limit;
  switch (random.Below(4)) {
    case 0:
      break;
    case 1:
      offset = support::Sum(limit, support::Unit(tiny_exponent));
      break;
    case 2:
      offset = support::Sum(limit, support::Negated(support::Unit(tiny_exponent)));
      break;
    default:
      // Zero, one or two times the limit: the base itself, the limit once more, or a value well
      // past it.
      offset = support::Product(limit, O(std::to_string(random.Below(3))));
  }
  if (random.Below(2) == 0) offset = support::Negated(offset);
  return support::OracleToken(support::Sum(base, offset));
}

int RunClassic(const std::string& program, const support::TempDir& dir) {
  support::Launch launch;
  // The file names passed below are relative, so the program finds them only when started in this
  // directory.
  launch.folder = dir.path();
  return support::RunProgram(
             support::CommandOf(program, {"input.txt", "output.txt", "answer.txt", "result.txt"}),
             launch)
      .status;
}

// The result file's code.
int ResultCode(const support::TempDir& dir) {
  const std::optional<std::string> result = dir.ReadFile("result.txt");
  // The code is the digit after the 25 characters of ".Quorvex Result Number = ", hence index 25
  // and a least size of 26. A missing or shorter file gives -1, which equals none of the expected
  // codes.
  if (!result || result->size() < 26) return -1;
  return (*result)[25] - '0';
}

TEST(ExamplesDifferential, RealsWithinTolerance) {
  const uint64_t seed = support::SeedFromEnvironment(0x2EA15);
  support::Random random(seed);
  const OracleNumber epsilon = O("1e-6");
  // HasFailure ends the sweep at the first failing case, so the seed and files printed belong to
  // that case alone.
  for (uint64_t run = 0; run < 60 * support::SweepScale() && !HasFailure(); ++run) {
    const int n = random.Int(1, 4);
    std::string answer;
    std::string output;
    bool accepted = true;
    for (int i = 0; i < n; ++i) {
      const std::string expected = Decimal(random, random.Int(1, 12), random.Int(0, 9));
      const std::string found = NearTheEdge(random, O(expected));
      // One value out of tolerance rejects the whole list. Later comparisons are then skipped, but
      // the values are still drawn and written, so both files hold the n numbers that input.txt
      // announces.
      accepted =
          accepted && support::OracleCompare(O(found), O(expected), &epsilon, &epsilon).accepted;
      answer += expected + "\n";
      output += found + " ";
    }
    support::TempDir dir("checker_examples");
    ASSERT_TRUE(dir.WriteFile("input.txt", std::to_string(n)) &&
                dir.WriteFile("answer.txt", answer) && dir.WriteFile("output.txt", output));
    // With a result file named, the verdict goes into it and the exit status is 0 even for a
    // rejected answer.
    EXPECT_EQ(RunClassic(EXAMPLE_REALS, dir), 0);
    EXPECT_EQ(ResultCode(dir), accepted ? 0 : 2)
        << "seed " << support::SeedText(seed) << "\nanswer:\n"
        << answer << "output: " << output;
  }
}

TEST(ExamplesDifferential, PointOnTheCircle) {
  const uint64_t seed = support::SeedFromEnvironment(0xC14C1E);
  support::Random random(seed);
  const OracleNumber epsilon = O("1e-6");
  for (uint64_t run = 0; run < 60 * support::SweepScale() && !HasFailure(); ++run) {
    const std::string cx = Decimal(random, random.Int(1, 6), random.Int(0, 3));
    const std::string cy = Decimal(random, random.Int(1, 6), random.Int(0, 3));
    std::string r = Decimal(random, random.Int(1, 6), random.Int(0, 3));
    if (r[0] == '-') r = r.substr(1);
    // The inner bound r - 1e-6 has to stay positive, or squaring it below would turn the
    // comparison round. With at most three decimals the least nonzero radius is 0.001, so it is a
    // zero radius that becomes 1.
    if (support::CompareOracle(O(r), epsilon) <= 0) r = "1";
    // On the axis through the centre, at a distance from it near r + 1e-6 or r - 1e-6.
    const std::string distance = NearTheEdge(random, O(r));
    const std::string x = support::OracleToken(support::Sum(O(cx), O(distance)));
    const OracleNumber d = support::Abs(O(distance));
    const OracleNumber inner = support::Sum(O(r), support::Negated(epsilon));
    const OracleNumber outer = support::Sum(O(r), epsilon);
    // Both bounds are inclusive: r = 2 and d = 2.000001 meet the outer one exactly and are
    // accepted. The tolerance here is absolute only, so a relative offset from NearTheEdge falls
    // well outside for r = 500 (0.0005) and inside for r = 0.5 (0.0000005).
    const bool on =
        support::CompareOracle(support::Product(inner, inner), support::Product(d, d)) <= 0 &&
        support::CompareOracle(support::Product(d, d), support::Product(outer, outer)) <= 0;
    const std::string jury_x = support::OracleToken(support::Sum(O(cx), O(r)));
    support::TempDir dir("checker_examples");
    ASSERT_TRUE(dir.WriteFile("input.txt", cx + " " + cy + " " + r + "\n") &&
                dir.WriteFile("answer.txt", jury_x + " " + cy + "\n") &&
                dir.WriteFile("output.txt", x + " " + cy + "\n"));
    EXPECT_EQ(RunClassic(EXAMPLE_CIRCLE, dir), 0);
    EXPECT_EQ(ResultCode(dir), on ? 0 : 2) << "seed " << support::SeedText(seed) << ": centre "
                                           << cx << " " << cy << ", r " << r << ", x " << x;
  }
}

TEST(ExamplesDifferential, ScoredCases) {
  const uint64_t seed = support::SeedFromEnvironment(0x5C03ED);
  support::Random random(seed);
  const OracleNumber epsilon = O("1e-6");
  for (uint64_t run = 0; run < 40 * support::SweepScale() && !HasFailure(); ++run) {
    const int cases = random.Int(1, 6);
    std::string answer;
    std::string output;
    int right = 0;
    for (int i = 0; i < cases; ++i) {
      const std::string expected = Decimal(random, random.Int(1, 10), random.Int(0, 8));
      const std::string found = NearTheEdge(random, O(expected));
      if (support::OracleCompare(O(found), O(expected), &epsilon, &epsilon).accepted) ++right;
      answer += expected + "\n";
      output += found + "\n";
    }
    support::TempDir dir("checker_examples");
    ASSERT_TRUE(dir.WriteFile("input.txt", std::to_string(cases)) &&
                dir.WriteFile("answer.txt", answer) && dir.WriteFile("output.txt", output));
    EXPECT_EQ(RunClassic(EXAMPLE_SCORED, dir), 0);
    // All right is 0, none right is 2, anything between is the partial code 1.
    const int code = right == cases ? 0 : right == 0 ? 2 : 1;
    EXPECT_EQ(ResultCode(dir), code) << "seed " << support::SeedText(seed);
    if (code == 1) {
      // The score leads the comment: right / cases to nine decimals.
      const std::string result = dir.ReadFile("result.txt").value_or("");
      char score[32];
      std::snprintf(score, sizeof score, "%.9f", static_cast<double>(right) / cases);
      // For 3 of 4 the text 0.750000000 shrinks to 0.75. The share lies strictly between 0 and 1
      // here, so a nonzero decimal stops the loop before it reaches the point.
      std::string shown = score;
      while (shown.back() == '0') shown.pop_back();
      // The space after the score keeps 0.5 from matching the start of a longer number such as
      // 0.51.
      EXPECT_NE(result.find(".Check Comments = " + shown + " "), std::string::npos) << result;
    }
  }
}

}  // namespace
}  // namespace realcheck
