// The picture of a comparison for the judges: every point's difference against what the
// tolerance allowed, log10 of their ratio upwards, the limit at 0. Plain SVG: no script, no
// reference outside it, whole pixels computed in integers.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "library/compare/compare.h"
#include "library/numbers/decimal.h"

namespace realcheck::compare {

namespace {

constexpr int64_t kWidth = 720;
constexpr int64_t kHeight = 340;
constexpr int64_t kLeft = 64;  // the plot's area
constexpr int64_t kRight = kWidth - 16;
constexpr int64_t kTop = 40;
constexpr int64_t kBottom = kHeight - 76;
constexpr int64_t kEqualRow = kBottom + 16;  // where the pairs without difference go
// The points lie clear of the axis, and each mark on a white halo over the lines it may sit on:
// a call exactly on the limit at the first token shows.
constexpr int64_t kInset = 12;
constexpr int64_t kDot = 7;    // a point within the tolerance: a round dot this wide
constexpr int64_t kCross = 5;  // a point beyond it: a cross reaching this far from its centre
constexpr int64_t kHalo = 3;   // the white around a mark

// The decades shown: at least one either side of the limit, at most these many.
constexpr int64_t kMostAbove = 12;
constexpr int64_t kMostBelow = 24;

// Works on one source character at a time, so the ampersand of an entity it has just written is
// not escaped again.
std::string Escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string N(int64_t n) { return std::to_string(n); }

// Division rounded towards minus infinity.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

// The axis shows the ratio itself, not its logarithm: decade -3 reads 1e-3, and decade 0 reads 1,
// the limit.
std::string DecadeLabel(int64_t decade) { return decade == 0 ? "1" : "1e" + N(decade); }

// Only `text` is escaped; `anchor` goes into the attribute as it stands and must be a plain SVG
// keyword such as start or end.
std::string Text(int64_t x, int64_t y, std::string_view anchor, std::string_view text) {
  return "<text x=\"" + N(x) + "\" y=\"" + N(y) + "\" text-anchor=\"" + std::string(anchor) +
         "\">" + Escaped(text) + "</text>\n";
}

// The tolerances as the arguments that set them; empty when neither is set. Equal ones are
// recognised by their text and shown as the single argument.
std::string ArgumentsText(const CompareOptions& options) {
  const DecimalTolerance& t = options.tolerance;
  std::string text;
  if (t.has_absolute && t.has_relative && t.absolute == t.relative) {
    text = "float_tolerance " + t.absolute;
  } else {
    if (t.has_absolute) text += "float_absolute_tolerance " + t.absolute;
    if (t.has_relative) {
      if (!text.empty()) text += ", ";
      text += "float_relative_tolerance " + t.relative;
    }
  }
  // 117 bytes and three dots make 120. The cut comes before Text escapes the string, so it cannot
  // split an entity.
  return text.size() > 120 ? text.substr(0, 117) + "..." : text;
}

// A point's mark, as a piece of a path: a zero-length stroke that a round cap makes a dot, or a
// cross. Appended piece by piece: GCC 12 at -O3 warns wrongly of an overlap on "M" + a string.
void AppendMark(std::string& path, bool cross, int64_t x, int64_t y) {
  path += 'M';
  path += N(cross ? x - kCross : x);
  path += ' ';
  path += N(cross ? y - kCross : y);
  if (!cross) {
    path += "h0";
    return;
  }
  const std::string side = N(2 * kCross);
  path += 'l' + side + ' ' + side + "m0-" + side + 'l' + '-' + side + ' ' + side;
}

// The marks of one kind: a white halo under them, then the marks in their colour.
std::string Marks(const std::string& path, bool crosses) {
  if (path.empty()) return "";
  const int64_t width = crosses ? 2 : kDot;
  const std::string look = crosses ? "\" fill=\"none\" stroke-linecap=\"round\" stroke-width=\""
                                   : "\" stroke-linecap=\"round\" stroke-width=\"";
  return "<path d=\"" + path + look + N(width + 2 * kHalo) + "\" stroke=\"white\"/>\n" +
         "<path d=\"" + path + look + N(width) + "\" stroke=\"" +
         (crosses ? "#c00000" : "#1f5fbf") + "\"/>\n";
}

}  // namespace

std::string RenderJudgeImage(const CompareResult& result, const CompareOptions& options) {
  const std::vector<PlotPoint>& plot = result.plot;
  // The range in decades, from the finite points.
  int64_t low = -1;
  int64_t high = 1;
  for (const PlotPoint& point : plot) {
    if (point.closeness == kIdentical || point.closeness == kBeyondLimit) continue;
    low = std::min(low, FloorDiv(std::max(point.closeness, -kMostBelow * 1000), 1000));
    high = std::max(high, -FloorDiv(-std::min(point.closeness, kMostAbove * 1000), 1000));
  }
  const int64_t span = (high - low) * 1000;
  const auto y_of = [&](int64_t closeness) {
    const int64_t c = std::clamp(closeness, low * 1000, high * 1000);
    return kTop + (high * 1000 - c) * (kBottom - kTop) / span;
  };
  const int64_t count = static_cast<int64_t>(plot.size());
  const auto x_of = [&](int64_t i) {
    return count <= 1 ? (kLeft + kRight) / 2
                      : kLeft + kInset + i * (kRight - kLeft - 2 * kInset) / (count - 1);
  };

  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + N(kWidth) +
                    "\" height=\"" + N(kHeight) + "\" viewBox=\"0 0 " + N(kWidth) + " " +
                    N(kHeight) +
                    "\" font-family=\"sans-serif\" font-size=\"12\">\n"
                    "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  svg +=
      Text(kLeft, 20, "start",
           "Difference / allowed, log scale: " + std::to_string(result.numbers) +
               (result.numbers == 1 ? " number (" : " numbers (") + ArgumentsText(options) + ")");
  // The decades, the limit and the axes.
  const int64_t step = high - low <= 12 ? 1 : high - low <= 24 ? 2 : 5;
  for (int64_t decade = high; decade >= low; --decade) {
    if (decade % step != 0) continue;
    const int64_t y = y_of(decade * 1000);
    svg += "<line x1=\"" + N(kLeft) + "\" y1=\"" + N(y) + "\" x2=\"" + N(kRight) + "\" y2=\"" +
           N(y) + "\" stroke=\"#e4e4e4\"/>\n";
    svg += Text(kLeft - 6, y + 4, "end", DecadeLabel(decade));
  }
  const int64_t limit = y_of(0);
  svg += "<line x1=\"" + N(kLeft) + "\" y1=\"" + N(limit) + "\" x2=\"" + N(kRight) + "\" y2=\"" +
         N(limit) + "\" stroke=\"#c00000\" stroke-dasharray=\"6 4\"/>\n";
  svg += Text(kRight, limit - 4, "end", "limit");
  svg += Text(kLeft - 6, kEqualRow + 4, "end", "equal");
  svg += "<path d=\"M" + N(kLeft) + " " + N(kTop) + "V" + N(kEqualRow + 8) + "H" + N(kRight) +
         "\" fill=\"none\" stroke=\"#606060\"/>\n";
  if (!plot.empty()) {
    svg +=
        Text(kLeft, kEqualRow + 26, "start", "token " + std::to_string(plot.front().first_token));
    svg += Text(kRight, kEqualRow + 26, "end", "token " + std::to_string(plot.back().last_token));
  }
  // The points, after every line so that they lie above them: dots within the tolerance,
  // crosses beyond it.
  std::string within;
  std::string beyond;
  for (int64_t i = 0; i < count; ++i) {
    const PlotPoint& point = plot[static_cast<size_t>(i)];
    const int64_t x = x_of(i);
    const int64_t y = point.closeness == kIdentical ? kEqualRow : y_of(point.closeness);
    AppendMark(point.rejected ? beyond : within, point.rejected, x, y);
  }
  svg += Marks(within, false);
  svg += Marks(beyond, true);
  // The legend.
  const int64_t legend = kHeight - 14;
  std::string legend_dot;
  AppendMark(legend_dot, false, kLeft + 4, legend - 4);
  svg += Marks(legend_dot, false);
  svg += Text(kLeft + 14, legend, "start", "within the tolerance");
  std::string legend_cross;
  AppendMark(legend_cross, true, kLeft + 180, legend - 4);
  svg += Marks(legend_cross, true);
  svg += Text(kLeft + 192, legend, "start", "beyond it, or not a number");
  svg += "</svg>\n";
  return svg;
}

}  // namespace realcheck::compare
