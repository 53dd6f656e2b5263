// ReadToken through a stream over a real file, as the checker reads the output and answer files:
// short numbers one blank apart, numbers between long runs of blanks, and tokens of the longest
// length. Each pass opens the file, reads every token and closes it; the file stays in the page
// cache, so the system's copy is part of the figure, as it is in a run.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "library/check_stream.h"
#include "library/text/char_set.h"
#include "library/text/short_text.h"

namespace realcheck {
namespace {

struct Workload {
  const char* name;
  std::string token;
  std::string gap;
  size_t count;
};

std::vector<Workload> Workloads() {
  std::string gap;
  for (int i = 0; i < 25; ++i) gap += " \t \r\n  \t";  // 200 blanks
  return {
      {"numbers", "3.1415926535", " ", 300000},
      {"numbers_between_blanks", "3.1415926535", gap, 20000},
      {"longest_tokens", std::string(ShortText::kMaxLength, '7'), "\n", 16000},
  };
}

alignas(64) uint8_t buffer[CheckStream::kBufferSize];

void ReadTokens(benchmark::State& state, const std::filesystem::path& path, size_t count,
                size_t file_size) {
  CheckStream stream(buffer, sizeof(buffer));
  const ShortText name(std::string_view("benchmark"));
  for (auto _ : state) {
    stream.Open(name, path.c_str(), RoleOutput);
    for (size_t i = 0; i < count; ++i) {
      ShortText token = stream.ReadToken(BlankChars, BlankChars);
      benchmark::DoNotOptimize(token);
    }
    stream.Close();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file_size));
}

}  // namespace
}  // namespace realcheck

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() /
                          ("realcheck-read-token-" + std::to_string(std::random_device()()));
  fs::create_directories(folder);
  std::vector<fs::path> paths;
  for (const auto& workload : realcheck::Workloads()) {
    const fs::path path = folder / workload.name;
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    if (file == nullptr) return 1;
    for (size_t i = 0; i < workload.count; ++i) {
      std::fwrite(workload.token.data(), 1, workload.token.size(), file);
      std::fwrite(workload.gap.data(), 1, workload.gap.size(), file);
    }
    if (std::fclose(file) != 0) return 1;
    paths.push_back(path);
    benchmark::RegisterBenchmark((std::string("ReadToken/") + workload.name).c_str(),
                                 realcheck::ReadTokens, path, workload.count,
                                 static_cast<size_t>(fs::file_size(path)))
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  if (!benchmark::ReportUnrecognizedArguments(argc, argv)) benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::remove_all(folder);
  return 0;
}
