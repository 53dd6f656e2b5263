// The problem package format's default comparison of an output with the jury's answer, token by
// token, with numbers decided on their exact decimal values. Both files are read once, front to
// back; memory grows only with the longest token.
#ifndef REALCHECK_LIBRARY_COMPARE_COMPARE_H_
#define REALCHECK_LIBRARY_COMPARE_COMPARE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "library/numbers/decimal.h"

namespace realcheck::compare {

// The longest token either file may hold: longer in the output rejects it, longer in the answer
// is the jury's fault.
inline constexpr size_t kMaxTokenBytes = size_t{1} << 20;

struct CompareOptions {
  bool case_sensitive = false;
  bool space_change_sensitive = false;
  DecimalTolerance tolerance;  // neither set: every token is compared as a string
};

// Reads the arguments that follow the feedback folder, in any order. False, with `error` an
// English sentence that names the argument, when they are not good.
bool ParseCompareArguments(const std::vector<std::string_view>& arguments, CompareOptions& options,
                           std::string& error);

// A file read once, front to back.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to `size` bytes: the count read, 0 at the end of the data, -1 on a read error.
  virtual intptr_t Read(char* buffer, size_t size) = 0;
};

enum class CompareOutcome : uint8_t { kAccepted, kRejected, kJuryFailure };

// The picture's data: each numeric pair's closeness (decimal.h), in token order; beyond
// kPlotPoints pairs, consecutive pairs share a point that keeps their largest closeness.
inline constexpr size_t kPlotPoints = 4096;
struct PlotPoint {
  uint64_t first_token = 0;  // token numbers, from 1
  uint64_t last_token = 0;
  int64_t closeness = kIdentical;
  bool rejected = false;  // any pair of the point
};

struct CompareResult {
  CompareOutcome outcome = CompareOutcome::kJuryFailure;
  // For the jury, in English and UTF-8, lines ended by a line feed.
  std::string judge_message;
  // Empty when no number was compared.
  std::vector<PlotPoint> plot;
};

// `answer_name` and `output_name` are how messages name the two files.
CompareResult Compare(ByteSource& answer, ByteSource& output, const CompareOptions& options,
                      std::string_view answer_name, std::string_view output_name);

// The judges' graphical feedback (judgeimage.svg) of a result whose plot is not empty: each point's
// closeness on a log scale, the rejected ones marked. Its size is bounded by kPlotPoints.
std::string RenderJudgeImage(const CompareResult& result, const CompareOptions& options);

}  // namespace realcheck::compare

#endif  // REALCHECK_LIBRARY_COMPARE_COMPARE_H_
