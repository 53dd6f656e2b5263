// The comparison itself: both files' tokens in step, each pair as strings or as numbers, and the
// message that tells the jury what was found.
//
// The outcome is the first difference in the files' order (a difference in whitespace before the
// token after it). A difference in the count of tokens found where a run of whitespace ends is
// reported as such rather than as the run's difference. After a rejection the pairs that follow
// are still compared, as long as both files have tokens and can be read, so that the picture and
// the message's count of numbers beyond the tolerance cover the whole files; nothing found then
// changes the outcome.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "library/compare/compare.h"
#include "library/compare/shown_text.h"
#include "library/compare/token_reader.h"
#include "library/numbers/aligned_bound.h"
#include "library/numbers/decimal.h"
#include "library/numbers/words.h"

#if defined(__SSE2__) || defined(_M_X64)
#define REALCHECK_COMPARE_FOLD_SSE2 1
#include <emmintrin.h>
#else
#define REALCHECK_COMPARE_FOLD_SSE2 0
#endif

namespace realcheck::compare {

namespace {

// For the few small functions run for every pair that compilers would otherwise call.
// And the rare ones kept out of their way.
#if defined(__GNUC__)
#define REALCHECK_ALWAYS_INLINE __attribute__((always_inline)) inline
#define REALCHECK_NOINLINE __attribute__((noinline))
#else
#define REALCHECK_ALWAYS_INLINE inline
#define REALCHECK_NOINLINE
#endif

using Status = TokenReader::Status;

inline uint8_t Lower(uint8_t c) { return c >= 'A' && c <= 'Z' ? static_cast<uint8_t>(c + 32) : c; }

inline uint32_t QuarterAt(const char* p) {
  uint32_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// The same bytes, up to 32 of them compared without a call: the first and the last 16, 8 or 4,
// which overlap where the tokens are shorter.
inline bool SameBytes(std::string_view a, std::string_view b) {
  const size_t n = a.size();
  if (n != b.size()) return false;
  const char* x = a.data();
  const char* y = b.data();
  if (n >= 16 && n <= 32) {
    return ((LoadEight(x) ^ LoadEight(y)) | (LoadEight(x + 8) ^ LoadEight(y + 8)) |
            (LoadEight(x + n - 16) ^ LoadEight(y + n - 16)) |
            (LoadEight(x + n - 8) ^ LoadEight(y + n - 8))) == 0;
  }
  if (n >= 8 && n < 16) {
    return ((LoadEight(x) ^ LoadEight(y)) | (LoadEight(x + n - 8) ^ LoadEight(y + n - 8))) == 0;
  }
  if (n >= 4 && n < 8) {
    return ((QuarterAt(x) ^ QuarterAt(y)) | (QuarterAt(x + n - 4) ^ QuarterAt(y + n - 4))) == 0;
  }
  return std::memcmp(x, y, n) == 0;
}

// Eight bytes with A to Z made a to z: 0x80 marks the bytes from 'A' on and those past 'Z',
// reckoned on their low seven bits so that no sum carries into the next byte.
inline uint64_t LowerEight(uint64_t word) {
  constexpr uint64_t kTops = 0x8080808080808080;
  const uint64_t low = word & ~kTops;
  const uint64_t from_a = low + 0x3F3F3F3F3F3F3F3F;
  const uint64_t past_z = low + 0x2525252525252525;
  return word | (((from_a & ~past_z & ~word) & kTops) >> 2);
}

// The bytes at p of both tokens, folded, as one word that is zero where they agree.
inline uint64_t FoldedApart(const char* a, const char* b, size_t at) {
  return LowerEight(LoadEight(a + at)) ^ LowerEight(LoadEight(b + at));
}

// Equal when ASCII letters are folded, for two tokens of the same length whose bytes differ.
REALCHECK_NOINLINE bool EqualFolded(std::string_view a, std::string_view b) {
  const size_t n = a.size();
  const char* x = a.data();
  const char* y = b.data();
  // As SameBytes does: the first and the last 8 or 16, overlapping where they are fewer.
  if (n >= 8 && n <= 16) return (FoldedApart(x, y, 0) | FoldedApart(x, y, n - 8)) == 0;
  if (n > 16 && n <= 32) {
    return (FoldedApart(x, y, 0) | FoldedApart(x, y, 8) | FoldedApart(x, y, n - 16) |
            FoldedApart(x, y, n - 8)) == 0;
  }
  size_t i = 0;
  for (; n >= 8 && i <= n - 8; i += 8) {
    if (FoldedApart(x, y, i) != 0) return false;
  }
  for (; i < n; ++i) {
    if (Lower(static_cast<uint8_t>(x[i])) != Lower(static_cast<uint8_t>(y[i]))) return false;
  }
  return true;
}

#if REALCHECK_COMPARE_FOLD_SSE2
// Sixteen bytes with A to Z made a to z: adding 63 moves those to -128 to -103 as signed bytes,
// below every other byte.
inline __m128i LowerSixteen(__m128i v) {
  const __m128i upper = _mm_cmpgt_epi8(_mm_set1_epi8(-102), _mm_add_epi8(v, _mm_set1_epi8(63)));
  return _mm_or_si128(v, _mm_and_si128(upper, _mm_set1_epi8(0x20)));
}

// For 8 to 32 bytes, folded at once whether their bytes differ or not: the first and the last 8
// (16) of each token in one register, which overlap where they are fewer than 16 (32).
inline bool EqualFoldedShort(const char* x, const char* y, size_t n) {
  const auto load8 = [](const char* p) {
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
  };
  const auto load16 = [](const char* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  };
  __m128i apart;
  if (n >= 16) {
    apart = _mm_or_si128(
        _mm_xor_si128(LowerSixteen(load16(x)), LowerSixteen(load16(y))),
        _mm_xor_si128(LowerSixteen(load16(x + n - 16)), LowerSixteen(load16(y + n - 16))));
  } else {
    apart = _mm_xor_si128(LowerSixteen(_mm_unpacklo_epi64(load8(x), load8(x + n - 8))),
                          LowerSixteen(_mm_unpacklo_epi64(load8(y), load8(y + n - 8))));
  }
  return _mm_movemask_epi8(_mm_cmpeq_epi8(apart, _mm_setzero_si128())) == 0xFFFF;
}
#endif

inline bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
#if REALCHECK_COMPARE_FOLD_SSE2
  if (a.size() >= 8 && a.size() <= 32) return EqualFoldedShort(a.data(), b.data(), a.size());
#endif
  return SameBytes(a, b) || EqualFolded(a, b);
}

// Whether the token starts as a number of the grammar does, a sign and then a digit or a point:
// words are told apart at their first byte, without trying either parser.
bool StartsAsNumber(std::string_view token) {
  if (token.empty()) return false;
  // Without a branch on the sign, which numbers have as often as not.
  const size_t lead = size_t{token[0] == '-'} + size_t{token[0] == '+'};
  if (lead >= token.size()) return false;
  const char c = token[lead];
  return c == '.' || static_cast<unsigned char>(c - '0') < 10;
}

std::string Number(uint64_t n) { return std::to_string(n); }

std::string Count(uint64_t n, const char* noun) {
  return Number(n) + " " + noun + (n == 1 ? "" : "s");
}

std::string Place(const FileSpan& span) {
  return "line " + Number(span.line) + ", column " + Number(span.column);
}

const char* ToleranceName(ToleranceKind kind) {
  return kind == ToleranceKind::kAbsolute ? "absolute" : "relative";
}

// The pictures' points: one per numeric pair until kPlotPoints, then neighbours merged pairwise
// and each point made to hold twice as many pairs.
class PlotBins {
 public:
  REALCHECK_ALWAYS_INLINE void Add(uint64_t token, int64_t closeness, bool rejected) {
    if (in_last_ < width_) {
      PlotPoint& last = points_.back();
      last.last_token = token;
      last.closeness = std::max(last.closeness, closeness);
      last.rejected = last.rejected || rejected;
      ++in_last_;
      next_bar_ = in_last_ < width_ ? last.closeness : kIdentical;
      return;
    }
    Start(token, closeness, rejected);
  }
  // Add for a pair accepted with a closeness not above NextBar(), which is not kIdentical.
  REALCHECK_ALWAYS_INLINE void AddBelowBar(uint64_t token) {
    points_.back().last_token = token;
    ++in_last_;
    if (in_last_ == width_) next_bar_ = kIdentical;
  }
  std::vector<PlotPoint> Take() { return std::move(points_); }
  // The closeness the next pair must pass to change the picture: its point's, or none when it
  // starts a point of its own.
  int64_t NextBar() const { return next_bar_; }

 private:
  void Start(uint64_t token, int64_t closeness, bool rejected) {
    if (points_.size() == kPlotPoints) Halve();
    points_.push_back(PlotPoint{token, token, closeness, rejected});
    in_last_ = 1;
    next_bar_ = in_last_ < width_ ? closeness : kIdentical;
  }

  // Only when every point is full, so the merged ones are full too.
  void Halve() {
    static_assert(kPlotPoints % 2 == 0);
    for (size_t i = 0; i < kPlotPoints / 2; ++i) {
      const PlotPoint& a = points_[2 * i];
      const PlotPoint& b = points_[2 * i + 1];
      points_[i] = PlotPoint{a.first_token, b.last_token, std::max(a.closeness, b.closeness),
                             a.rejected || b.rejected};
    }
    points_.resize(kPlotPoints / 2);
    width_ *= 2;
  }

  std::vector<PlotPoint> points_;
  uint64_t width_ = 1;    // pairs per point
  uint64_t in_last_ = 1;  // pairs in the last point; as if full before the first
  int64_t next_bar_ = kIdentical;
};

// A numeric pair kept for the message: kept when a pair comes closer to its limit than all
// before it, which for most files happens a few dozen times. Short tokens are copied, and their
// lines made only if the message shows them; of long ones (up to a megabyte each) only the lines
// are kept, made at once, so that no token is held twice. A pair without a difference is never
// shown: nothing of it is kept.
struct KeptPair {
  // Beyond this many bytes of both tokens, the lines rather than the tokens.
  static constexpr size_t kCopiedBytes = 4 * kShownBytes;
  bool kept = false;
  std::string answer;
  std::string output;
  std::string lines;  // the message's lines of the tokens, for long ones
  TokenMark mark;
  DecimalDecision decision;
};

// The runs of whitespace of both files at one place where they differ.
struct RunDifference {
  bool pending = false;
  uint64_t after_token = 0;
  FileSpan answer_run;
  FileSpan output_run;
  FileSpan answer_at;  // the first byte that differs
  FileSpan output_at;
  std::string answer_bytes;  // the runs' first kShownBytes bytes
  std::string output_bytes;
};

class Comparison {
 public:
  Comparison(ByteSource& answer, ByteSource& output, const CompareOptions& options,
             std::string_view answer_name, std::string_view output_name)
      : answer_(answer),
        output_(output),
        options_(options),
        numeric_(options.tolerance.has_absolute || options.tolerance.has_relative),
        prepared_(numeric_ ? PrepareTolerance(options.tolerance) : PreparedTolerance{}),
        decider_(prepared_),
        aligned_(prepared_) {
    output_.Follow(answer_);
    AppendShown(answer_name_, answer_name);
    AppendShown(output_name_, output_name);
  }

  CompareResult Run();

 private:
  void ComparePair(uint64_t token);
  void CompareSame(uint64_t token);
  REALCHECK_NOINLINE void CompareNumeric(uint64_t token);
  REALCHECK_NOINLINE void CompareShortByParts(uint64_t token);
  void CompareStrings(uint64_t token);
  REALCHECK_NOINLINE void RejectStrings(uint64_t token);
  void Identical(uint64_t token);
  void CompareNumbers(uint64_t token, const DecimalParts& answer_parts);
  void Decided(uint64_t token, const DecimalDecision& decision, const DecimalParts* output_parts,
               const DecimalParts* answer_parts);
  REALCHECK_NOINLINE void DecidedBeyond(uint64_t token, const DecimalDecision& decision,
                                        const DecimalParts* output_parts,
                                        const DecimalParts* answer_parts);
  void CompareRuns(uint64_t after_token);
  void Keep(KeptPair& kept, uint64_t token, const DecimalDecision& decision);

  // Below what closeness a pair changes nothing: neither the picture nor the closest call.
  int64_t ClosenessBar() const { return std::min(plot_.NextBar(), closest_bar_); }
  TokenMark Mark(uint64_t token) const {
    return TokenMark{token, answer_.token_span(), output_.token_span()};
  }
  void Reject(std::string first_line, TokenMark mark) {
    result_.outcome = CompareOutcome::kRejected;
    result_.first_difference = mark;
    message_ = "Rejected: " + std::move(first_line) + "\n";
    rejected_ = true;
  }
  CompareResult Fail(const std::string& first_line);
  void AppendAt(const FileSpan& output, const FileSpan& answer);
  void AppendToken(const std::string& name, std::string_view token, bool too_long);
  void AppendNumbers(const DecimalParts& output, const DecimalParts& answer,
                     const DecimalDecision& decision);
  void AppendKept(const KeptPair& kept);
  std::string PairLines(std::string_view output, std::string_view answer,
                        const DecimalDecision& decision);
  void ReportRuns();
  void RejectCount(uint64_t token, bool answer_ended, Status other);
  void CountTokens(uint64_t token, Status answer, Status output);
  void Conclude();

  TokenReader answer_;
  TokenReader output_;
  const CompareOptions& options_;
  const bool numeric_;
  PreparedTolerance prepared_;  // read once, for every pair
  ShortDecider decider_;
  AlignedBound aligned_;
  std::string answer_name_;
  std::string output_name_;
  CompareResult result_;
  std::string message_;
  bool rejected_ = false;
  uint64_t beyond_ = 0;       // numbers beyond the tolerance
  uint64_t not_numbers_ = 0;  // output tokens that are not numbers where the answer's are
  // After a rejection, each file's count of tokens, when it could be read to its end.
  bool counted_ = false;
  uint64_t answer_tokens_ = 0;
  uint64_t output_tokens_ = 0;
  PlotBins plot_;
  KeptPair closest_;
  int64_t closest_bar_ = kIdentical;  // the closest call's closeness, once there is one
  RunDifference run_;
};

CompareResult Comparison::Fail(const std::string& first_line) {
  CompareResult failure;
  failure.outcome = CompareOutcome::kJuryFailure;
  failure.judge_message = "Failure: " + first_line + "\n";
  return failure;
}

void Comparison::AppendAt(const FileSpan& output, const FileSpan& answer) {
  message_ += "At " + Place(output) + " of " + output_name_ + " and " + Place(answer) + " of " +
              answer_name_ + ".\n";
}

void Comparison::AppendToken(const std::string& name, std::string_view token, bool too_long) {
  message_ += "  " + name + " has ";
  AppendQuoted(message_, token, too_long ? kMaxTokenBytes : token.size(), too_long);
  message_ += "\n";
}

void Comparison::AppendNumbers(const DecimalParts& output, const DecimalParts& answer,
                               const DecimalDecision& decision) {
  const DifferenceTexts texts =
      DifferenceAndAllowedTexts(output, answer, options_.tolerance, decision.applied, kShownBytes);
  message_ += "  difference " + texts.difference + ", allowed " + texts.allowed + " by the " +
              ToleranceName(decision.applied) + " tolerance\n";
}

// The lines that show a numeric pair: both tokens, the difference and what was allowed.
std::string Comparison::PairLines(std::string_view output, std::string_view answer,
                                  const DecimalDecision& decision) {
  std::string message;
  message.swap(message_);
  AppendToken(output_name_, output, false);
  AppendToken(answer_name_, answer, false);
  DecimalParts output_parts;
  DecimalParts answer_parts;
  ParseDecimal(output, output_parts);
  ParseDecimal(answer, answer_parts);
  AppendNumbers(output_parts, answer_parts, decision);
  message.swap(message_);
  return message;
}

void Comparison::AppendKept(const KeptPair& kept) {
  AppendAt(kept.mark.output, kept.mark.answer);
  message_ += kept.lines.empty() ? PairLines(kept.output, kept.answer, kept.decision) : kept.lines;
}

void Comparison::Keep(KeptPair& kept, uint64_t token, const DecimalDecision& decision) {
  kept.kept = true;
  kept.mark = Mark(token);
  kept.decision = decision;
  if (&kept == &closest_) closest_bar_ = decision.closeness;
  kept.answer.clear();
  kept.output.clear();
  kept.lines.clear();
  if (decision.closeness == kIdentical) return;
  const std::string_view answer = answer_.token();
  const std::string_view output = output_.token();
  if (answer.size() + output.size() <= KeptPair::kCopiedBytes) {
    kept.answer.assign(answer);
    kept.output.assign(output);
  } else {
    kept.lines = PairLines(output, answer, decision);
  }
}

REALCHECK_ALWAYS_INLINE void Comparison::ComparePair(uint64_t token) {
  const std::string_view answer = answer_.token();
  const std::string_view output = output_.token();
  if (numeric_ && StartsAsNumber(answer)) {
    // Most pairs are far within the tolerance and change neither the picture nor the closest
    // call, which their texts alone show.
    static_assert(kTokenRoom >= AlignedBound::kRoomBytes);
    if (answer_.token_has_room() && output_.token_has_room() &&
        aligned_.Skips(output, answer, ClosenessBar())) {
      ++result_.numbers;
      plot_.AddBelowBar(token);
      return;
    }
    // Most numbers have the short shape, read and decided without their parts.
    ShortDecimal answer_short;
    if (!ParseShortDecimal(answer, answer_short)) {
      CompareNumeric(token);
      return;
    }
    ++result_.numbers;
    if (SameBytes(output, answer)) {
      Identical(token);
      return;
    }
    ShortDecimal output_short;
    DecimalDecision decision;
    if (ParseShortDecimal(output, output_short) &&
        decider_.Decide(output_short, answer_short, decision, ClosenessBar())) {
      Decided(token, decision, nullptr, nullptr);
      return;
    }
    CompareShortByParts(token);
    return;
  }
  CompareStrings(token);
}

// ComparePair for a pair of the same bytes: equal as strings, and as numbers when they are.
void Comparison::CompareSame(uint64_t token) {
  const std::string_view answer = answer_.token();
  if (!numeric_ || !StartsAsNumber(answer)) return;
  ShortDecimal short_form;
  DecimalParts parts;
  if (ParseShortDecimal(answer, short_form) || ParseDecimal(answer, parts)) {
    ++result_.numbers;
    Identical(token);
  }
}

REALCHECK_ALWAYS_INLINE void Comparison::CompareStrings(uint64_t token) {
  const std::string_view answer = answer_.token();
  const std::string_view output = output_.token();
  const bool equal =
      options_.case_sensitive ? SameBytes(answer, output) : EqualIgnoringCase(answer, output);
  if (!equal && !rejected_) RejectStrings(token);
}

void Comparison::RejectStrings(uint64_t token) {
  Reject("token " + Number(token) + " differs from that of " + answer_name_ + ".", Mark(token));
  AppendAt(output_.token_span(), answer_.token_span());
  AppendToken(output_name_, output_.token(), false);
  AppendToken(answer_name_, answer_.token(), false);
  // The mistake behind most such rejections: the package's tolerance never reached the run.
  DecimalParts parts;
  if (!numeric_ && ParseDecimal(answer_.token(), parts) && ParseDecimal(output_.token(), parts)) {
    message_ += "Both are numbers, but no tolerance was given, so they were compared as text.\n";
  }
}

// A short answer whose output the short path could not decide.
void Comparison::CompareShortByParts(uint64_t token) {
  DecimalParts answer_parts;
  ParseDecimal(answer_.token(), answer_parts);
  CompareNumbers(token, answer_parts);
}

// A pair whose answer starts as a number does but has not the short shape; compared as strings
// when it is no number.
void Comparison::CompareNumeric(uint64_t token) {
  const std::string_view answer = answer_.token();
  const std::string_view output = output_.token();
  DecimalParts answer_parts;
  if (ParseDecimal(answer, answer_parts)) {
    ++result_.numbers;
    if (SameBytes(output, answer)) {
      Identical(token);
      return;
    }
    CompareNumbers(token, answer_parts);
    return;
  }
  CompareStrings(token);
}

REALCHECK_ALWAYS_INLINE void Comparison::Identical(uint64_t token) {
  // The same bytes: no difference, whatever the tolerance.
  plot_.Add(token, kIdentical, false);
  if (!closest_.kept) Keep(closest_, token, DecimalDecision{true, ToleranceKind::kAbsolute});
}

// A pair whose answer is a number, its parts read.
void Comparison::CompareNumbers(uint64_t token, const DecimalParts& answer_parts) {
  const std::string_view answer = answer_.token();
  const std::string_view output = output_.token();
  DecimalParts output_parts;
  if (!ParseDecimal(output, output_parts)) {
    plot_.Add(token, kBeyondLimit, true);
    ++not_numbers_;
    if (rejected_) return;
    Reject("token " + Number(token) + " of " + output_name_ + " is not a number, and that of " +
               answer_name_ + " is.",
           Mark(token));
    AppendAt(output_.token_span(), answer_.token_span());
    AppendToken(output_name_, output, false);
    AppendToken(answer_name_, answer, false);
    return;
  }
  Decided(token, CompareDecimals(output_parts, answer_parts, prepared_), &output_parts,
          &answer_parts);
}

// The picture, the closest call and the outcome of a numeric pair; the parts are read again for
// the message when they were not (the short path).
REALCHECK_ALWAYS_INLINE void Comparison::Decided(uint64_t token, const DecimalDecision& decision,
                                                 const DecimalParts* output_parts,
                                                 const DecimalParts* answer_parts) {
  plot_.Add(token, decision.closeness, !decision.accepted);
  if (!decision.accepted) {
    DecidedBeyond(token, decision, output_parts, answer_parts);
    return;
  }
  // Almost every pair: no closer than the one kept, nothing more to do.
  if (!closest_.kept || decision.closeness > closest_.decision.closeness) {
    Keep(closest_, token, decision);
  }
}

void Comparison::DecidedBeyond(uint64_t token, const DecimalDecision& decision,
                               const DecimalParts* output_parts, const DecimalParts* answer_parts) {
  // A rejected pair goes before an accepted one of the same closeness, which is possible at
  // the limit itself.
  if (!closest_.kept || decision.closeness > closest_.decision.closeness ||
      (decision.closeness == closest_.decision.closeness && closest_.decision.accepted)) {
    Keep(closest_, token, decision);
  }
  ++beyond_;
  if (rejected_) return;
  const std::string_view answer = answer_.token();
  const std::string_view output = output_.token();
  Reject("token " + Number(token) + " is beyond the tolerance.", Mark(token));
  AppendAt(output_.token_span(), answer_.token_span());
  AppendToken(output_name_, output, false);
  AppendToken(answer_name_, answer, false);
  DecimalParts output_read;
  DecimalParts answer_read;
  if (output_parts == nullptr) {
    ParseDecimal(output, output_read);
    ParseDecimal(answer, answer_read);
    output_parts = &output_read;
    answer_parts = &answer_read;
  }
  AppendNumbers(*output_parts, *answer_parts, decision);
}

// Reads both runs of whitespace at the read positions to their ends; where they differ, keeps
// what the message needs until the next tokens show whether the count of tokens differs too.
void Comparison::CompareRuns(uint64_t after_token) {
  RunDifference& run = run_;
  const FileSpan answer_start = answer_.place();
  const FileSpan output_start = output_.place();
  run.answer_bytes.clear();
  run.output_bytes.clear();
  const auto keep = [](std::string& bytes, std::string_view piece) {
    if (bytes.size() < kShownBytes) {
      bytes.append(piece.substr(0, std::min(piece.size(), kShownBytes - bytes.size())));
    }
  };
  bool equal = true;
  for (;;) {
    const std::string_view answer = answer_.SpacePiece();
    const std::string_view output = output_.SpacePiece();
    if (answer.empty() && output.empty()) break;
    size_t common = std::min(answer.size(), output.size());
    if (equal) {
      size_t same = 0;
      while (same < common && answer[same] == output[same]) ++same;
      if (same < common || common == 0) {
        equal = false;
        common = same;
        keep(run.answer_bytes, answer.substr(0, same));
        keep(run.output_bytes, output.substr(0, same));
        answer_.Skip(same);
        output_.Skip(same);
        run.answer_at = answer_.place();
        run.output_at = output_.place();
        continue;
      }
    }
    if (common == 0) {
      // One run has ended; the other is read to its end.
      TokenReader& reader = answer.empty() ? output_ : answer_;
      const std::string_view piece = answer.empty() ? output : answer;
      keep(answer.empty() ? run.output_bytes : run.answer_bytes, piece);
      reader.Skip(piece.size());
      continue;
    }
    keep(run.answer_bytes, answer.substr(0, common));
    keep(run.output_bytes, output.substr(0, common));
    answer_.Skip(common);
    output_.Skip(common);
  }
  if (equal) return;
  run.pending = true;
  run.after_token = after_token;
  run.answer_run = answer_start;
  run.answer_run.length = answer_.place().offset - answer_start.offset;
  run.output_run = output_start;
  run.output_run.length = output_.place().offset - output_start.offset;
}

void Comparison::ReportRuns() {
  const RunDifference& run = run_;
  const std::string where =
      run.after_token == 0 ? "before the first token" : "after token " + Number(run.after_token);
  Reject("the whitespace " + where + " differs from that of " + answer_name_ + ".",
         TokenMark{run.after_token, run.answer_run, run.output_run});
  message_ += "The runs first differ at " + Place(run.output_at) + " of " + output_name_ + " and " +
              Place(run.answer_at) + " of " + answer_name_ + ".\n";
  message_ += "  " + output_name_ + " has ";
  AppendQuoted(message_, run.output_bytes, run.output_run.length, false);
  message_ += "\n  " + answer_name_ + " has ";
  AppendQuoted(message_, run.answer_bytes, run.answer_run.length, false);
  message_ += "\n";
}

void Comparison::RejectCount(uint64_t token, bool answer_ended, Status other) {
  const std::string& ended = answer_ended ? answer_name_ : output_name_;
  const std::string& going = answer_ended ? output_name_ : answer_name_;
  const TokenReader& going_reader = answer_ended ? output_ : answer_;
  const TokenReader& ended_reader = answer_ended ? answer_ : output_;
  TokenMark mark{token, {}, {}};
  (answer_ended ? mark.answer : mark.output) = ended_reader.place();
  (answer_ended ? mark.output : mark.answer) = going_reader.token_span();
  Reject(ended + " ended before token " + Number(token) + ", and " + going + " did not.", mark);
  message_ += "Token " + Number(token) + " of " + going + " is at " +
              Place(going_reader.token_span()) + ":\n";
  AppendToken(going, going_reader.token(), other == Status::kTooLong);
}

// The tokens of one file from token `token` on, whose reading gave `status`, counted to its end;
// false when it cannot be read to there.
bool CountToTheEnd(TokenReader& reader, Status status, uint64_t token, uint64_t& count) {
  count = token - 1;
  for (;;) {
    if (status == Status::kEnd) return true;
    if (status == Status::kReadError) return false;
    ++count;
    if (status == Status::kTooLong) reader.SkipRestOfToken();
    status = reader.Next();
  }
}

// After a rejection, where reading token `token` gave `answer` and `output`: both files read to
// their ends, for the message's count of their tokens.
void Comparison::CountTokens(uint64_t token, Status answer, Status output) {
  counted_ = CountToTheEnd(answer_, answer, token, answer_tokens_) &&
             CountToTheEnd(output_, output, token, output_tokens_);
}

// "1 token compared, as a number.", "3 tokens compared, 1 of them as a number."
std::string AcceptedLine(uint64_t tokens, uint64_t numbers, bool numeric) {
  std::string line = "Accepted: " + Count(tokens, "token") + " compared";
  if (!numeric) return line + (tokens == 1 ? " as a string.\n" : " as strings.\n");
  if (tokens == 1) return line + (numbers == 1 ? ", as a number.\n" : ", as a string.\n");
  return line + ", " + Number(numbers) + " of them as " + (numbers == 1 ? "a number" : "numbers") +
         ".\n";
}

void Comparison::Conclude() {
  if (!rejected_) {
    result_.outcome = CompareOutcome::kAccepted;
    message_ = AcceptedLine(result_.tokens, result_.numbers, numeric_);
    if (closest_.kept) {
      if (closest_.decision.closeness == kIdentical) {
        message_ += "Every number equals that of " + answer_name_ + " exactly.\n";
      } else {
        message_ += "The closest call: token " + Number(closest_.mark.token) + ".\n";
        AppendKept(closest_);
      }
    }
  } else if (beyond_ + not_numbers_ != 0) {
    const uint64_t rejected = beyond_ + not_numbers_;
    message_ += "In all, " + Number(rejected) + " of " + Count(result_.numbers, "number") +
                (rejected == 1 ? " is" : " are") + " rejected";
    if (not_numbers_ != 0) {
      message_ += ", " + Number(not_numbers_) + " of them as not a number in " + output_name_;
    }
    message_ += ".\n";
    if (closest_.kept && !closest_.decision.accepted &&
        closest_.mark.token != result_.first_difference.token) {
      message_ += "The farthest beyond the tolerance: token " + Number(closest_.mark.token) + ".\n";
      AppendKept(closest_);
    }
  }
  if (rejected_ && counted_ && answer_tokens_ != output_tokens_) {
    message_ += "The token counts differ: " + output_name_ + " holds " +
                Count(output_tokens_, "token") + ", and " + answer_name_ + " " +
                Number(answer_tokens_) + ".\n";
  }
  if (closest_.kept) result_.closest_call = closest_.mark;
  result_.judge_message = std::move(message_);
  result_.plot = plot_.Take();
}

CompareResult Comparison::Run() {
  if (options_.space_change_sensitive) CompareRuns(0);
  for (uint64_t token = 1;; ++token) {
    // Where the output is the answer's bytes, its token is the answer's, and so is the pair.
    const bool mirrored = output_.Mirrors(answer_);
    const Status answer = answer_.Next();
    Status output;
    if (mirrored && answer == Status::kToken && output_.MirrorToken(answer_)) {
      output = Status::kToken;
      if (!run_.pending) {
        ++result_.tokens;
        CompareSame(token);
        if (options_.space_change_sensitive && !rejected_) CompareRuns(token);
        continue;
      }
    } else {
      output = output_.Next();
    }
    if (answer == Status::kToken && output == Status::kToken && !run_.pending && !rejected_) {
      // Almost every pair, until the end.
      ++result_.tokens;
      ComparePair(token);
      if (options_.space_change_sensitive && !rejected_) CompareRuns(token);
      continue;
    }
    if (run_.pending) {
      run_.pending = false;
      const bool count_differs = (answer == Status::kEnd && output == Status::kToken) ||
                                 (output == Status::kEnd && answer == Status::kToken);
      if (!count_differs) ReportRuns();
    }
    if (rejected_) {
      // Only for the picture and the count of numbers beyond the tolerance.
      if (answer != Status::kToken || output != Status::kToken) {
        CountTokens(token, answer, output);
        break;
      }
      ++result_.tokens;
      ComparePair(token);
      continue;
    }
    if (answer == Status::kReadError) {
      return Fail(answer_name_ + " could not be read after " + Number(answer_.place().offset) +
                  " bytes.");
    }
    if (output == Status::kReadError) {
      return Fail(output_name_ + " could not be read after " + Number(output_.place().offset) +
                  " bytes.");
    }
    if (answer == Status::kTooLong) {
      const FileSpan span = answer_.token_span();
      CompareResult failure = Fail("token " + Number(token) + " of " + answer_name_ +
                                   " is longer than " + Number(kMaxTokenBytes) + " bytes.");
      failure.judge_message += "It starts at " + Place(span) + " of " + answer_name_ + ":\n";
      message_.clear();
      AppendToken(answer_name_, answer_.token(), true);
      failure.judge_message += message_;
      return failure;
    }
    if (answer == Status::kEnd && output == Status::kEnd) break;
    if (answer == Status::kEnd || output == Status::kEnd) {
      RejectCount(token, answer == Status::kEnd, answer == Status::kEnd ? output : answer);
      CountTokens(token, answer, output);
      break;
    }
    if (output == Status::kTooLong) {
      TokenMark mark = Mark(token);
      Reject("token " + Number(token) + " of " + output_name_ + " is longer than " +
                 Number(kMaxTokenBytes) + " bytes.",
             mark);
      message_ += "It starts at " + Place(mark.output) + " of " + output_name_ + ":\n";
      AppendToken(output_name_, output_.token(), true);
      CountTokens(token, answer, output);
      break;
    }
    ++result_.tokens;
    ComparePair(token);
    if (options_.space_change_sensitive && !rejected_) CompareRuns(token);
  }
  Conclude();
  return std::move(result_);
}

}  // namespace

// The message's last line: the arguments the comparison ran with, as they were given, so that a
// missing or mistyped tolerance shows. Every argument is a name or a number of the grammar: ASCII
// that needs no escape. A list too long for a line is cut, as a token is.
std::string ArgumentsLine(const CompareOptions& options) {
  constexpr size_t kShownArgumentBytes = 1000;
  const std::string& given = options.given;
  const std::string label = options.given_label + ": ";
  if (given.empty()) return label + "none\n";
  if (given.size() <= kShownArgumentBytes) return label + given + "\n";
  return label + given.substr(0, kShownArgumentBytes) + "... (cut: " + Number(given.size()) +
         " bytes in all)\n";
}

CompareResult Compare(ByteSource& answer, ByteSource& output, const CompareOptions& options,
                      std::string_view answer_name, std::string_view output_name) {
  CompareResult result = Comparison(answer, output, options, answer_name, output_name).Run();
  result.judge_message += ArgumentsLine(options);
  return result;
}

}  // namespace realcheck::compare
