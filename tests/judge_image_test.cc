// The picture's marks as a reader sees them: every point's mark drawn above the lines on a halo,
// large enough, and clear of the axis, wherever the point falls (on the limit, on the row of
// equal pairs, at either end); and its title's count in words.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "library/compare/compare.h"
#include "library/numbers/decimal.h"
#include "tests/support/memory_source.h"

namespace realcheck::compare {
namespace {

// The value of attribute `name` in the element that starts at `at`, or "".
std::string Attribute(const std::string& svg, size_t at, std::string_view name) {
  const size_t end = svg.find('>', at);
  const std::string key = " " + std::string(name) + "=\"";
  const size_t found = svg.find(key, at);
  if (found == std::string::npos || found > end) return "";
  const size_t from = found + key.size();
  return svg.substr(from, svg.find('"', from) - from);
}

struct Path {
  size_t at = 0;  // where the element starts in the text
  std::string d;
  std::string stroke;
  int64_t width = 0;
};

std::vector<Path> Paths(const std::string& svg) {
  std::vector<Path> paths;
  for (size_t at = svg.find("<path"); at != std::string::npos; at = svg.find("<path", at + 1)) {
    const std::string width = Attribute(svg, at, "stroke-width");
    paths.push_back({at, Attribute(svg, at, "d"), Attribute(svg, at, "stroke"),
                     width.empty() ? 1 : std::stoll(width)});
  }
  return paths;
}

// The points of a path's subpaths: each "M x y" and what its moves reach, as the marks draw them.
struct Point {
  int64_t x;
  int64_t y;
};
std::vector<Point> MoveTargets(const std::string& d) {
  std::vector<Point> points;
  for (size_t at = d.find('M'); at != std::string::npos; at = d.find('M', at + 1)) {
    size_t used = 0;
    const int64_t x = std::stoll(d.substr(at + 1), &used);
    const int64_t y = std::stoll(d.substr(at + 1 + used));
    points.push_back({x, y});
  }
  return points;
}

constexpr std::string_view kDotColour = "#1f5fbf";
constexpr std::string_view kCrossColour = "#c00000";

struct Figure {
  std::string svg;
  size_t lines_end = 0;  // just past the last line and the axis
  int64_t axis_x = 0;
  int64_t axis_bottom = 0;
  int64_t limit_y = 0;
  std::vector<Path> marks;  // the points' marks, not the legend's
  std::vector<Path> halos;  // the path just before each mark
};

Figure Read(const std::string& svg) {
  Figure figure;
  figure.svg = svg;
  for (size_t at = svg.find("<line"); at != std::string::npos; at = svg.find("<line", at + 1)) {
    figure.lines_end = at + 1;
    if (!Attribute(svg, at, "stroke-dasharray").empty()) {
      figure.limit_y = std::stoll(Attribute(svg, at, "y1"));
    }
  }
  const std::vector<Path> paths = Paths(svg);
  for (size_t i = 0; i < paths.size(); ++i) {
    const Path& path = paths[i];
    if (path.stroke == "#606060") {  // the axis: M x top V bottom H right
      figure.axis_x = std::stoll(path.d.substr(1));
      figure.axis_bottom = std::stoll(path.d.substr(path.d.find('V') + 1));
      figure.lines_end = path.at + 1;
      continue;
    }
    if (path.stroke != kDotColour && path.stroke != kCrossColour) continue;
    // The legend lies below the axis.
    if (MoveTargets(path.d).front().y > figure.axis_bottom + 12) continue;
    figure.marks.push_back(path);
    figure.halos.push_back(i > 0 ? paths[i - 1] : Path{});
  }
  return figure;
}

struct MarksRow {
  const char* name;
  std::vector<PlotPoint> plot;
};

PlotPoint At(int64_t closeness, bool rejected = false) { return {1, 1, closeness, rejected}; }

std::vector<PlotPoint> Numbered(std::vector<PlotPoint> plot) {
  for (size_t i = 0; i < plot.size(); ++i) plot[i].first_token = plot[i].last_token = i + 1;
  return plot;
}

std::vector<PlotPoint> Many() {
  std::vector<PlotPoint> plot;
  for (size_t i = 0; i < kPlotPoints; ++i) {
    plot.push_back(At(i % 3 == 0 ? 0 : i % 3 == 1 ? kIdentical : 2500, i % 3 == 2));
  }
  return plot;
}

class MarksTest : public testing::TestWithParam<MarksRow> {};

TEST_P(MarksTest, AboveTheLinesOnAHaloAndClearOfTheAxis) {
  CompareResult result;
  result.plot = Numbered(GetParam().plot);
  result.numbers = result.plot.size();
  const Figure figure = Read(RenderJudgeImage(result, CompareOptions()));
  ASSERT_FALSE(figure.marks.empty());
  size_t points = 0;
  for (size_t i = 0; i < figure.marks.size(); ++i) {
    const Path& mark = figure.marks[i];
    const bool cross = mark.stroke == kCrossColour;
    EXPECT_GT(mark.at, figure.lines_end) << "drawn after every line";
    EXPECT_EQ(figure.halos[i].d, mark.d) << "a halo under the mark";
    EXPECT_EQ(figure.halos[i].stroke, "white");
    EXPECT_GE(figure.halos[i].width, mark.width + 4);
    // A dot is as wide as its stroke; a cross starts at its top left corner, 10 pixels across.
    EXPECT_GE(mark.width, cross ? 2 : 7);
    for (const Point& point : MoveTargets(mark.d)) {
      const int64_t left = cross ? point.x : point.x - mark.width / 2;
      EXPECT_GT(left, figure.axis_x + 1) << "clear of the axis";
      ++points;
    }
    if (cross) {
      EXPECT_NE(mark.d.find("l10 10"), std::string::npos) << mark.d;
    }
  }
  EXPECT_EQ(points, result.plot.size());
}

INSTANTIATE_TEST_SUITE_P(
    JudgeImage, MarksTest,
    testing::Values(MarksRow{"OnTheLimitAtTheFirstToken", {At(0), At(-2000)}},
                    MarksRow{"OnePointOnTheLimit", {At(0)}},
                    MarksRow{"EqualPairs", {At(kIdentical), At(kIdentical), At(kIdentical)}},
                    MarksRow{"BeyondAtBothEnds",
                             {At(3000, true), At(-500), At(kBeyondLimit, true)}},
                    MarksRow{"ManyPoints", Many()}),
    [](const testing::TestParamInfo<MarksRow>& row) { return std::string(row.param.name); });

// The case that could not be seen: a closest call exactly on the limit at token 1, through the
// comparison itself.
TEST(JudgeImage, ClosestCallOnTheLimitAtTokenOneShows) {
  support::MemorySource answer("1 2\n");
  support::MemorySource output("1.000001 2\n");
  std::vector<std::string_view> args = {"float_absolute_tolerance", "1e-6"};
  CompareOptions options;
  std::string error;
  ASSERT_TRUE(ParseCompareArguments(args, options, error)) << error;
  const CompareResult result = Compare(answer, output, options, "the answer", "the output");
  ASSERT_EQ(result.outcome, CompareOutcome::kAccepted) << result.judge_message;
  const Figure figure = Read(RenderJudgeImage(result, options));
  ASSERT_EQ(figure.marks.size(), 1u);
  const std::vector<Point> points = MoveTargets(figure.marks[0].d);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0].y, figure.limit_y) << "on the limit";
  EXPECT_GT(points[0].x - figure.marks[0].width / 2, figure.axis_x + 1);
  EXPECT_GT(figure.marks[0].at, figure.lines_end);
}

TEST(JudgeImage, TitleCountsInWords) {
  for (const auto& [count, words] :
       {std::pair<size_t, const char*>{1, ": 1 number ("}, {2, ": 2 numbers ("}}) {
    CompareResult result;
    result.plot = Numbered(std::vector<PlotPoint>(count, At(-1000)));
    result.numbers = count;
    EXPECT_NE(RenderJudgeImage(result, CompareOptions()).find(words), std::string::npos) << count;
  }
}

}  // namespace
}  // namespace realcheck::compare
