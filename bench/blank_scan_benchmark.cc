// The scan for the first non-blank byte over runs of blanks of several lengths, in every form this
// processor runs: the vector forms against the portable one, in bytes per second.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "library/blank_scan_internal.h"
#include "library/check_stream.h"

namespace realcheck::blank_scan_internal {
namespace {

void ScanBlanks(benchmark::State& state, Scan scan) {
  const size_t size = static_cast<size_t>(state.range(0));
  // Mixed blanks, as trailing blanks in a contestant's output are.
  std::vector<uint8_t> bytes(size);
  constexpr uint8_t kPattern[] = {' ', '\t', ' ', '\r', '\n', ' ', ' ', '\t'};
  for (size_t i = 0; i < size; ++i) bytes[i] = kPattern[i % sizeof(kPattern)];
  const uint8_t* begin = bytes.data();
  const uint8_t* end = begin + size;
  for (auto _ : state) {
    benchmark::DoNotOptimize(begin);
    const uint8_t* found = scan(begin, end);
    benchmark::DoNotOptimize(found);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}

}  // namespace
}  // namespace realcheck::blank_scan_internal

int main(int argc, char** argv) {
  using realcheck::blank_scan_internal::kScanners;
  for (const auto& scanner : kScanners) {
    if (!scanner.runs_here()) continue;
    // A short gap between two tokens, a first read, 128 KiB, and a whole read buffer.
    benchmark::RegisterBenchmark((std::string("FindNonBlank/") + scanner.name).c_str(),
                                 realcheck::blank_scan_internal::ScanBlanks, scanner.scan)
        ->Arg(8)
        ->Arg(4 << 10)
        ->Arg(128 << 10)
        ->Arg(static_cast<int64_t>(realcheck::CheckStream::kBufferSize));
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
