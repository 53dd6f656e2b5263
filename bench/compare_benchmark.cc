// The comparison of realcheck-compare in memory, against a floor that only splits both files into
// tokens, reading them the same way (64 KiB at a time from each, in turn):
//   numbers      2,000,000 values within +-1e6, the answer printed %.9f, the output %.6f (about
//                63 MB for both), float_tolerance 1e-6
//   strings      the same answer as both files, no tolerance
//   whitespace   an output of 1 GiB of one whitespace run against an answer of one token
// The files are made with integers alone, so every machine measures the same bytes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "library/compare/compare.h"
#include "library/compare/token_reader.h"
#include "tests/support/random.h"

namespace realcheck::compare {
namespace {

constexpr size_t kCount = 2000000;

// value * 10^-digits, printed with `digits` decimals.
void AppendFixed(std::string& out, int64_t value, int digits) {
  if (value < 0) out += '-';
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  std::string text = std::to_string(magnitude);
  if (text.size() <= static_cast<size_t>(digits)) {
    text.insert(0, static_cast<size_t>(digits) + 1 - text.size(), '0');
  }
  out.append(text, 0, text.size() - static_cast<size_t>(digits));
  out += '.';
  out.append(text, text.size() - static_cast<size_t>(digits), std::string::npos);
}

struct Files {
  std::string answer;
  std::string output;
};

const Files& Numbers() {
  static const Files files = [] {
    Files f;
    support::Random random(63);
    for (size_t i = 0; i < kCount; ++i) {
      // Nanounits within +-1e6, and the same rounded to microunits, half away from zero.
      const int64_t nano =
          static_cast<int64_t>(random.Below(uint64_t{2000000000000000} + 1)) - 1000000000000000;
      const int64_t micro = nano >= 0 ? (nano + 500) / 1000 : -((-nano + 500) / 1000);
      AppendFixed(f.answer, nano, 9);
      f.answer += '\n';
      AppendFixed(f.output, micro, 6);
      f.output += '\n';
    }
    return f;
  }();
  return files;
}

// A file held by the benchmark, handed out as a read() would, without a copy of its own.
class ViewSource : public ByteSource {
 public:
  explicit ViewSource(std::string_view bytes) : bytes_(bytes) {}
  intptr_t Read(char* buffer, size_t size) override {
    const size_t count = std::min(size, bytes_.size());
    std::memcpy(buffer, bytes_.data(), count);
    bytes_.remove_prefix(count);
    return static_cast<intptr_t>(count);
  }

 private:
  std::string_view bytes_;
};

// An output of one long run of whitespace, made as it is read rather than held.
class SpaceSource : public ByteSource {
 public:
  explicit SpaceSource(uint64_t size) : left_(size), pattern_(kChunkBytes, ' ') {
    for (size_t i = 63; i < pattern_.size(); i += 64) pattern_[i] = '\n';
  }
  intptr_t Read(char* buffer, size_t size) override {
    const size_t count = static_cast<size_t>(std::min<uint64_t>({size, left_, pattern_.size()}));
    std::memcpy(buffer, pattern_.data(), count);
    left_ -= count;
    return static_cast<intptr_t>(count);
  }

 private:
  uint64_t left_;
  std::string pattern_;
};

constexpr uint64_t kSpaceBytes = uint64_t{1} << 30;

// The floor: both files read in turn a chunk at a time, each split into tokens with a table of
// the whitespace bytes, counting the tokens and their bytes so that nothing is skipped.
class FloorSplitter {
 public:
  explicit FloorSplitter(ByteSource& source) : source_(source), buffer_(kChunkBytes) {
    for (int c = 0; c < 256; ++c) space_[c] = IsSpace(static_cast<uint8_t>(c));
  }
  // False at the end.
  bool Chunk(uint64_t& tokens, uint64_t& bytes) {
    const intptr_t count = source_.Read(buffer_.data(), buffer_.size());
    if (count <= 0) return false;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(buffer_.data());
    const uint8_t* end = p + count;
    while (p != end) {
      while (p != end && space_[*p]) ++p;
      const uint8_t* start = p;
      while (p != end && !space_[*p]) ++p;
      tokens += p != start;
      bytes += static_cast<uint64_t>(p - start);
    }
    return true;
  }

 private:
  ByteSource& source_;
  std::vector<char> buffer_;
  bool space_[256];
};

void Floor(ByteSource& answer, ByteSource& output, benchmark::State& state) {
  FloorSplitter a(answer);
  FloorSplitter o(output);
  uint64_t tokens = 0;
  uint64_t bytes = 0;
  bool more_a = true;
  bool more_o = true;
  while (more_a || more_o) {
    if (more_a) more_a = a.Chunk(tokens, bytes);
    if (more_o) more_o = o.Chunk(tokens, bytes);
  }
  benchmark::DoNotOptimize(tokens);
  benchmark::DoNotOptimize(bytes);
  state.counters["tokens"] = static_cast<double>(tokens);
}

CompareOptions Tolerance() {
  CompareOptions options;
  std::string error;
  ParseCompareArguments({"float_tolerance", "1e-6"}, options, error);
  return options;
}

void Outcome(benchmark::State& state, const CompareResult& result, CompareOutcome want) {
  if (result.outcome != want) state.SkipWithError(result.judge_message.c_str());
}

void BM_NumbersFloor(benchmark::State& state) {
  const Files& f = Numbers();
  for (auto _ : state) {
    ViewSource answer(f.answer);
    ViewSource output(f.output);
    Floor(answer, output, state);
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(f.answer.size() + f.output.size()));
}

void BM_Numbers(benchmark::State& state) {
  const Files& f = Numbers();
  const CompareOptions options = Tolerance();
  for (auto _ : state) {
    ViewSource answer(f.answer);
    ViewSource output(f.output);
    Outcome(state, Compare(answer, output, options, "the answer", "the output"),
            CompareOutcome::kAccepted);
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(f.answer.size() + f.output.size()));
}

void BM_StringsFloor(benchmark::State& state) {
  const Files& f = Numbers();
  for (auto _ : state) {
    ViewSource answer(f.answer);
    ViewSource output(f.answer);
    Floor(answer, output, state);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(2 * f.answer.size()));
}

void BM_Strings(benchmark::State& state) {
  const Files& f = Numbers();
  for (auto _ : state) {
    ViewSource answer(f.answer);
    ViewSource output(f.answer);
    Outcome(state, Compare(answer, output, CompareOptions{}, "the answer", "the output"),
            CompareOutcome::kAccepted);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(2 * f.answer.size()));
}

void BM_WhitespaceFloor(benchmark::State& state) {
  for (auto _ : state) {
    ViewSource answer("1");
    SpaceSource output(kSpaceBytes);
    Floor(answer, output, state);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kSpaceBytes));
}

void BM_Whitespace(benchmark::State& state) {
  for (auto _ : state) {
    ViewSource answer("1");
    SpaceSource output(kSpaceBytes);
    Outcome(state, Compare(answer, output, CompareOptions{}, "the answer", "the output"),
            CompareOutcome::kRejected);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kSpaceBytes));
}

BENCHMARK(BM_NumbersFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Numbers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StringsFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Strings)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WhitespaceFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Whitespace)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace realcheck::compare
