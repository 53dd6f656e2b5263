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
  // The arguments as they were given, joined by spaces (empty for none), for the message, and
  // the words that name them there.
  std::string given;
  std::string given_label = "Arguments";
};

// The message's last line: the arguments, as they were given, or that there were none.
std::string ArgumentsLine(const CompareOptions& options);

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

// Where bytes of a file lie: lines and columns from 1, columns counted in bytes.
struct FileSpan {
  uint64_t offset = 0;  // the bytes before them
  uint64_t line = 1;
  uint64_t column = 1;
  uint64_t length = 0;
};

// A token (or a run of whitespace) that a report points at, in both files. Where one file had
// ended, its span is empty and sits at the file's end.
struct TokenMark {
  uint64_t token = 0;  // the token's number, from 1; 0 for none
  FileSpan answer;
  FileSpan output;
};

struct CompareResult {
  CompareOutcome outcome = CompareOutcome::kJuryFailure;
  // For the jury, in English and UTF-8, lines ended by a line feed. The first line says the
  // outcome in one sentence, fit for a console line.
  std::string judge_message;
  // Empty when no number was compared.
  std::vector<PlotPoint> plot;
  uint64_t tokens = 0;   // token pairs compared
  uint64_t numbers = 0;  // of them, as numbers
  // On a rejection, where the output first differs; for a run of whitespace, the token number
  // is that of the token before it (0 before the first).
  TokenMark first_difference;
  // The numeric pair that came closest to its limit (or went farthest beyond it).
  TokenMark closest_call;
};

// `answer_name` and `output_name` are how messages name the two files, as noun phrases ("the
// answer", "the output"). The outcome is the first difference in the files' order; after a
// rejection the numeric pairs that follow are still compared for the picture and the message.
CompareResult Compare(ByteSource& answer, ByteSource& output, const CompareOptions& options,
                      std::string_view answer_name, std::string_view output_name);

// The judges' graphical feedback (judgeimage.svg) of a result whose plot is not empty: each point's
// closeness on a log scale, the rejected ones marked. Its size is bounded by kPlotPoints.
std::string RenderJudgeImage(const CompareResult& result, const CompareOptions& options);

}  // namespace realcheck::compare

#endif  // REALCHECK_LIBRARY_COMPARE_COMPARE_H_
