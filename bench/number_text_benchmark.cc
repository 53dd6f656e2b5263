// Reading a token as a real number and writing one in the ten-decimal form of messages, on the
// kinds of number a contest's answers hold.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "library/numbers/extended.h"
#include "library/numbers/number_text.h"
#include "library/text/short_text.h"

namespace realcheck {
namespace {

// Times ParseNumber and FormatNumber over one fixed table of texts, as two families of benchmarks.
// main registers each entry once per family, then hands control to the library. Parse reads its
// text anew on every iteration, while Format parses once before its timed loop, so its figure
// covers formatting alone.
struct Case {
  const char* name;
  std::string_view text;
};

constexpr Case kCases[] = {
    {"one_digit", "2"},
    {"ten_decimals", "3.1415926535"},
    {"negative_exponent", "-1.5e-300"},
    {"thirty_digits", "123456789012345678901234567890"},
    {"long_fraction", "0.000099999999999999999999999999999999999999999"},
};

void Parse(benchmark::State& state, std::string_view text) {
  const ShortText token(text);
  for (auto _ : state) {
    benchmark::DoNotOptimize(token);
    ParsedNumber number = ParseNumber(token);
    benchmark::DoNotOptimize(number);
  }
  state.SetItemsProcessed(state.iterations());
}

void Format(benchmark::State& state, std::string_view text) {
  const ParsedNumber number = ParseNumber(ShortText(text));
  // A rejected text ends this benchmark with an error before the loop, so no time is reported for
  // it.
  if (!number.accepted) {
    state.SkipWithError("the case is not a number");
    return;
  }
  // Copied to a non-const local so that DoNotOptimize makes the compiler assume it may change each
  // pass, which keeps FormatNumber from being hoisted out of the loop.
  Extended value = number.value;
  for (auto _ : state) {
    benchmark::DoNotOptimize(value);
    ShortText formatted = FormatNumber(value);
    benchmark::DoNotOptimize(formatted);
  }
  state.SetItemsProcessed(state.iterations());
}

}  // namespace
}  // namespace realcheck

int main(int argc, char** argv) {
  for (const auto& c : realcheck::kCases)
    benchmark::RegisterBenchmark((std::string("ParseNumber/") + c.name).c_str(), realcheck::Parse,
                                 c.text);
  for (const auto& c : realcheck::kCases)
    benchmark::RegisterBenchmark((std::string("FormatNumber/") + c.name).c_str(), realcheck::Format,
                                 c.text);
  // Removes the flags the library knows from argv, so the check after it sees only leftovers; any
  // leftover stops the run.
  benchmark::Initialize(&argc, argv);
  if (!benchmark::ReportUnrecognizedArguments(argc, argv)) benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
