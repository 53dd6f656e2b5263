// Exact decimals on the pairs contests make: the answer printed with %.9f, the output with %.6f,
// values within +-1e6, both tolerances 1e-6 (float_tolerance 1e-6); then the pairs only the exact
// path decides, and the texts of a rejection. Each figure is per pair.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "library/numbers/decimal.h"

namespace realcheck {
namespace {

constexpr size_t kPairs = 4096;

struct Pair {
  std::string output;
  std::string answer;
};

uint64_t Next(uint64_t& state) {  // splitmix64
  uint64_t z = (state += 0x9E3779B97F4A7C15);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
  return z ^ (z >> 31);
}

// `units` / 10^decimals with all its decimals, as printf would write it.
std::string Fixed(int64_t units, int decimals) {
  const std::string digits = std::to_string(units < 0 ? -units : units);
  const auto places = static_cast<size_t>(decimals);
  const size_t whole = digits.size() > places ? digits.size() - places : 0;
  std::string text = units < 0 ? "-" : "";
  if (whole == 0) {
    text += "0.";
    text.append(places - digits.size(), '0');
    text += digits;
  } else {
    text.append(digits, 0, whole);
    text += '.';
    text.append(digits, whole, std::string::npos);
  }
  return text;
}

// The answer to nine decimals, the output the same value to six, now and then a unit off.
std::vector<Pair> PrintedPairs() {
  std::vector<Pair> pairs;
  uint64_t state = 42;
  for (size_t i = 0; i < kPairs; ++i) {
    const auto nanos = static_cast<int64_t>(Next(state) % 2000000000000001) - 1000000000000000;
    int64_t micros = (nanos >= 0 ? nanos + 500 : nanos - 500) / 1000;
    if (Next(state) % 4 == 0) micros += static_cast<int64_t>(Next(state) % 3) - 1;
    pairs.push_back({Fixed(micros, 6), Fixed(nanos, 9)});
  }
  return pairs;
}

// Pairs the fast path leaves to the exact one.
std::vector<Pair> ExactPathPairs(const std::string& kind) {
  std::vector<Pair> pairs;
  uint64_t state = 7;
  for (size_t i = 0; i < kPairs; ++i) {
    std::string digits;
    for (int d = 0; d < 30; ++d) digits += static_cast<char>('0' + Next(state) % 10);
    if (kind == "thirty_digits") {
      pairs.push_back({"0." + digits, "0." + digits.substr(0, 29) + "1"});
    } else if (kind == "huge_exponents") {
      pairs.push_back({"1.000001e999999999999", "1e999999999999"});
    } else {
      pairs.push_back({"1e" + std::string(40, '9'), "-1e-" + std::string(40, '9')});
    }
  }
  return pairs;
}

DecimalTolerance FloatTolerance() {
  DecimalTolerance tolerance;
  tolerance.has_absolute = tolerance.has_relative = true;
  tolerance.absolute = tolerance.relative = "1e-6";
  return tolerance;
}

void Parse(benchmark::State& state) {
  const std::vector<Pair> pairs = PrintedPairs();
  size_t i = 0;
  for (auto _ : state) {
    DecimalParts output;
    DecimalParts answer;
    const Pair& pair = pairs[i++ % kPairs];
    benchmark::DoNotOptimize(ParseDecimal(pair.output, output));
    benchmark::DoNotOptimize(ParseDecimal(pair.answer, answer));
    benchmark::DoNotOptimize(output);
    benchmark::DoNotOptimize(answer);
  }
  state.SetItemsProcessed(state.iterations());
}

void Compare(benchmark::State& state, const std::vector<Pair>& pairs) {
  const PreparedTolerance tolerance = PrepareTolerance(FloatTolerance());
  std::vector<std::pair<DecimalParts, DecimalParts>> parts(pairs.size());
  for (size_t k = 0; k < pairs.size(); ++k) {
    ParseDecimal(pairs[k].output, parts[k].first);
    ParseDecimal(pairs[k].answer, parts[k].second);
  }
  size_t i = 0;
  for (auto _ : state) {
    const auto& pair = parts[i++ % parts.size()];
    DecimalDecision decision = CompareDecimals(pair.first, pair.second, tolerance);
    benchmark::DoNotOptimize(decision);
  }
  state.SetItemsProcessed(state.iterations());
}

// Both tokens of each printed pair read into their parts, then handed to `use`, whose result is
// kept from the optimiser.
template <typename Use>
void ParseEach(benchmark::State& state, Use&& use) {
  const std::vector<Pair> pairs = PrintedPairs();
  size_t i = 0;
  for (auto _ : state) {
    DecimalParts output;
    DecimalParts answer;
    const Pair& pair = pairs[i++ % kPairs];
    ParseDecimal(pair.answer, answer);
    ParseDecimal(pair.output, output);
    auto used = use(output, answer);
    benchmark::DoNotOptimize(used);
  }
  state.SetItemsProcessed(state.iterations());
}

// What a comparison program does for each pair: read both tokens, then decide.
void ParseAndCompare(benchmark::State& state) {
  const PreparedTolerance tolerance = PrepareTolerance(FloatTolerance());
  ParseEach(state, [&](const DecimalParts& output, const DecimalParts& answer) {
    return CompareDecimals(output, answer, tolerance);
  });
}

// The tolerance read again for every pair, as the unprepared overload does.
void CompareUnprepared(benchmark::State& state) {
  const DecimalTolerance tolerance = FloatTolerance();
  ParseEach(state, [&](const DecimalParts& output, const DecimalParts& answer) {
    return CompareDecimals(output, answer, tolerance);
  });
}

// The engine's path for tokens of the short shape: read without their parts, then decided.
void ParseShort(benchmark::State& state) {
  const std::vector<Pair> pairs = PrintedPairs();
  size_t i = 0;
  for (auto _ : state) {
    ShortDecimal output;
    ShortDecimal answer;
    const Pair& pair = pairs[i++ % kPairs];
    benchmark::DoNotOptimize(ParseShortDecimal(pair.output, output));
    benchmark::DoNotOptimize(ParseShortDecimal(pair.answer, answer));
    benchmark::DoNotOptimize(output);
    benchmark::DoNotOptimize(answer);
  }
  state.SetItemsProcessed(state.iterations());
}

// Both tokens of each pair read as short numbers and decided by `decide`, as the engine does.
template <typename Decide>
void ParseAndDecide(benchmark::State& state, Decide&& decide) {
  const std::vector<Pair> pairs = PrintedPairs();
  size_t i = 0;
  uint64_t accepted = 0;
  for (auto _ : state) {
    ShortDecimal output;
    ShortDecimal answer;
    DecimalDecision decision;
    const Pair& pair = pairs[i++ % kPairs];
    if (ParseShortDecimal(pair.answer, answer) && ParseShortDecimal(pair.output, output) &&
        decide(output, answer, decision)) {
      accepted += decision.accepted ? 1 : 0;
    }
    benchmark::DoNotOptimize(decision);
  }
  benchmark::DoNotOptimize(accepted);
  state.SetItemsProcessed(state.iterations());
}

void ParseAndCompareShort(benchmark::State& state) {
  const PreparedTolerance tolerance = PrepareTolerance(FloatTolerance());
  ParseAndDecide(state, [&](const ShortDecimal& output, const ShortDecimal& answer,
                            DecimalDecision& decision) {
    return CompareShortDecimals(output, answer, tolerance, decision);
  });
}

// The engine's path with a decider held for the run.
void ParseAndDecideShort(benchmark::State& state) {
  ShortDecider decider(PrepareTolerance(FloatTolerance()));
  ParseAndDecide(
      state, [&](const ShortDecimal& output, const ShortDecimal& answer,
                 DecimalDecision& decision) { return decider.Decide(output, answer, decision); });
}

using ShortPairList = std::vector<std::pair<ShortDecimal, ShortDecimal>>;

enum class Printed { kAsIs, kTwoWaysInTurn, kOneDecimal };

// The printed pairs read, as they are; or every second one as if printed to three and four
// decimals, so that a decider meets two pairs of exponents in turn; or all to one decimal.
ShortPairList ShortPairs(Printed printed) {
  const std::vector<Pair> pairs = PrintedPairs();
  ShortPairList numbers(pairs.size());
  for (size_t k = 0; k < pairs.size(); ++k) {
    ShortDecimal& output = numbers[k].first;
    ShortDecimal& answer = numbers[k].second;
    ParseShortDecimal(pairs[k].output, output);
    ParseShortDecimal(pairs[k].answer, answer);
    const bool fewer =
        printed == Printed::kOneDecimal || (printed == Printed::kTwoWaysInTurn && k % 2 == 1);
    if (fewer) {
      const bool one = printed == Printed::kOneDecimal;
      output.coefficient /= one ? 100000 : 1000;
      output.exponent += one ? 5 : 3;
      answer.coefficient /= one ? 100000000 : 100000;
      answer.exponent += one ? 8 : 5;
    }
  }
  return numbers;
}

// The decision alone, on numbers read before: once per pair, then through a decider.
void CompareShort(benchmark::State& state, const ShortPairList& numbers) {
  const PreparedTolerance tolerance = PrepareTolerance(FloatTolerance());
  size_t i = 0;
  for (auto _ : state) {
    const auto& pair = numbers[i++ % numbers.size()];
    DecimalDecision decision;
    benchmark::DoNotOptimize(CompareShortDecimals(pair.first, pair.second, tolerance, decision));
    benchmark::DoNotOptimize(decision);
  }
  state.SetItemsProcessed(state.iterations());
}

void DecideShort(benchmark::State& state, const ShortPairList& numbers) {
  ShortDecider decider(PrepareTolerance(FloatTolerance()));
  size_t i = 0;
  for (auto _ : state) {
    const auto& pair = numbers[i++ % numbers.size()];
    DecimalDecision decision;
    benchmark::DoNotOptimize(decider.Decide(pair.first, pair.second, decision));
    benchmark::DoNotOptimize(decision);
  }
  state.SetItemsProcessed(state.iterations());
}

void Texts(benchmark::State& state) {
  const DecimalTolerance tolerance = FloatTolerance();
  ParseEach(state, [&](const DecimalParts& output, const DecimalParts& answer) {
    return std::make_pair(DifferenceText(output, answer, 200),
                          AllowedText(answer, tolerance, ToleranceKind::kRelative, 200));
  });
}

}  // namespace
}  // namespace realcheck

int main(int argc, char** argv) {
  using namespace realcheck;
  benchmark::RegisterBenchmark("ParseDecimal/printed_pair", Parse);
  benchmark::RegisterBenchmark("CompareDecimals/printed_pair", Compare, PrintedPairs());
  benchmark::RegisterBenchmark("ParseAndCompare/printed_pair", ParseAndCompare);
  benchmark::RegisterBenchmark("ParseAndCompare/unprepared_tolerance", CompareUnprepared);
  benchmark::RegisterBenchmark("ParseShortDecimal/printed_pair", ParseShort);
  benchmark::RegisterBenchmark("ParseAndCompareShort/printed_pair", ParseAndCompareShort);
  benchmark::RegisterBenchmark("ParseAndDecideShort/printed_pair", ParseAndDecideShort);
  const std::pair<const char*, Printed> kinds[] = {{"printed_pair", Printed::kAsIs},
                                                   {"two_exponent_pairs", Printed::kTwoWaysInTurn},
                                                   {"one_decimal", Printed::kOneDecimal}};
  for (const auto& [name, printed] : kinds) {
    benchmark::RegisterBenchmark((std::string("CompareShortDecimals/") + name).c_str(),
                                 CompareShort, ShortPairs(printed));
    benchmark::RegisterBenchmark((std::string("ShortDecider/") + name).c_str(), DecideShort,
                                 ShortPairs(printed));
  }
  for (const char* kind : {"thirty_digits", "huge_exponents", "long_exponents"}) {
    benchmark::RegisterBenchmark((std::string("CompareDecimals/") + kind).c_str(), Compare,
                                 ExactPathPairs(kind));
  }
  benchmark::RegisterBenchmark("Texts/printed_pair", Texts);
  benchmark::Initialize(&argc, argv);
  if (!benchmark::ReportUnrecognizedArguments(argc, argv)) benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
