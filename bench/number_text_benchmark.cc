// Reading a token as a real number and writing one in the ten-decimal form of messages, on the
// kinds of number a contest's answers hold.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string_view>

#include "library/extended.h"
#include "library/number_text.h"
#include "library/short_text.h"

namespace realcheck {
namespace {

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

void Parse(benchmark::State& state) {
  const ShortText text(kCases[state.range(0)].text);
  state.SetLabel(kCases[state.range(0)].name);
  for (auto _ : state) {
    ParsedNumber number = ParseNumber(text);
    benchmark::DoNotOptimize(number);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void Format(benchmark::State& state) {
  const ParsedNumber number = ParseNumber(ShortText(kCases[state.range(0)].text));
  if (!number.accepted) {
    state.SkipWithError("the case is not a number");
    return;
  }
  state.SetLabel(kCases[state.range(0)].name);
  Extended value = number.value;
  for (auto _ : state) {
    benchmark::DoNotOptimize(value);
    ShortText text = FormatNumber(value);
    benchmark::DoNotOptimize(text);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

BENCHMARK(Parse)->DenseRange(0, static_cast<int>(std::size(kCases)) - 1);
BENCHMARK(Format)->DenseRange(0, static_cast<int>(std::size(kCases)) - 1);

}  // namespace
}  // namespace realcheck

BENCHMARK_MAIN();
