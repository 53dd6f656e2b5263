// The four arithmetic operations of the software Extended, on ordinary operands and on operands
// whose results fall below the normal range, next to the x87 unit where there is one.
#include <benchmark/benchmark.h>

#include <cfloat>
#include <cstdint>
#include <cstring>
#include <vector>

#include "library/numbers/extended.h"

namespace realcheck {
namespace {

constexpr size_t kPairs = 1024;  // a power of two

enum class Operation { kAdd, kSubtract, kMultiply, kDivide };
enum class Range { kNormal, kDenormal };

// Parallel lists: a[i] and b[i] are the two operands of pair i, so both must hold kPairs entries
// for the masked index of the timed loops to stay in range.
struct Operands {
  std::vector<Extended> a;
  std::vector<Extended> b;
};

uint64_t NextRandom(uint64_t& state) {  // splitmix64
  uint64_t z = (state += 0x9E3779B97F4A7C15);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
  return z ^ (z >> 31);
}

// Normal: magnitudes between 2^-32 and 2^32, either sign, so sums mix aligned and cancelling
// cases. Denormal: denormal operands, and for products and quotients a second operand between
// one half and one, so that every result is denormal too.
Operands MakeOperands(Operation operation, Range range) {
  // The seed is fixed, so each call with the same operation and range yields the same operands,
  // and the software and x87 figures rest on equal input.
  uint64_t state = 0x0123456789ABCDEF;
  Operands operands;
  for (size_t i = 0; i < kPairs; ++i) {
    Extended x[2];
    for (Extended& value : x) {
      const uint64_t bits = NextRandom(state);
      // Bit 0 of the draw picks the sign and the bits above it the exponent or the shift, so the
      // two choices don't share a bit.
      const int sign = (bits & 1) != 0 ? 0x8000 : 0;
      // The extended format stores its leading one explicitly, so bit 63 must be set for a normal
      // number.
      uint64_t significand = NextRandom(state) | (uint64_t{1} << 63);
      // The remainder runs from 0 to 64, so the biased exponent runs from 0x3FDF (2^-32) to 0x401F
      // (2^32).
      int biased = 0x3FFF + static_cast<int>((bits >> 1) % 65) - 32;
      if (range == Range::kDenormal) {
        // A shift of 1 to 8 moves the leading one from bit 63 to somewhere in bits 62 to 55. With
        // a biased exponent of zero the value is then denormal and can't be zero.
        significand >>= 1 + (bits >> 1) % 8;
        biased = 0;
      }
      value = Extended::FromBits(static_cast<uint16_t>(sign | biased), significand);
    }
    // Two denormals would multiply to far below the smallest denormal, and their quotient would
    // land near one. The second operand is therefore replaced by a positive normal: in [1/2, 1)
    // for a product, in [1, 2) for a quotient. Either way the result is at most as large as x[0]
    // and at least about half of it.
    if (range == Range::kDenormal &&
        (operation == Operation::kMultiply || operation == Operation::kDivide)) {
      const uint64_t significand = NextRandom(state) | (uint64_t{1} << 63);
      x[1] = Extended::FromBits(
          static_cast<uint16_t>(operation == Operation::kMultiply ? 0x3FFE : 0x3FFF), significand);
    }
    operands.a.push_back(x[0]);
    operands.b.push_back(x[1]);
  }
  return operands;
}

Extended Apply(Operation operation, Extended a, Extended b, ExtendedFlags& flags) {
  switch (operation) {
    case Operation::kAdd:
      return Add(a, b, flags);
    case Operation::kSubtract:
      return Subtract(a, b, flags);
    case Operation::kMultiply:
      return Multiply(a, b, flags);
    case Operation::kDivide:
      return Divide(a, b, flags);
  }
  return Extended();
}

void Software(benchmark::State& state, Operation operation, Range range) {
  const Operands operands = MakeOperands(operation, range);
  // One set of flags serves the whole run and isn't cleared between operations.
  ExtendedFlags flags;
  size_t i = 0;
  for (auto _ : state) {
    Extended result = Apply(operation, operands.a[i], operands.b[i], flags);
    benchmark::DoNotOptimize(result);
    // The mask wraps 1023 to 0 without a division in the timed loop, which works only while kPairs
    // is a power of two.
    i = (i + 1) & (kPairs - 1);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

BENCHMARK_CAPTURE(Software, add_normal, Operation::kAdd, Range::kNormal);
BENCHMARK_CAPTURE(Software, subtract_normal, Operation::kSubtract, Range::kNormal);
BENCHMARK_CAPTURE(Software, multiply_normal, Operation::kMultiply, Range::kNormal);
BENCHMARK_CAPTURE(Software, divide_normal, Operation::kDivide, Range::kNormal);
BENCHMARK_CAPTURE(Software, add_denormal, Operation::kAdd, Range::kDenormal);
BENCHMARK_CAPTURE(Software, subtract_denormal, Operation::kSubtract, Range::kDenormal);
BENCHMARK_CAPTURE(Software, multiply_denormal, Operation::kMultiply, Range::kDenormal);
BENCHMARK_CAPTURE(Software, divide_denormal, Operation::kDivide, Range::kDenormal);

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64

// The same operands through the x87 unit, for scale.
void Hardware(benchmark::State& state, Operation operation, Range range) {
  const Operands operands = MakeOperands(operation, range);
  std::vector<long double> a(kPairs);
  std::vector<long double> b(kPairs);
  for (size_t i = 0; i < kPairs; ++i) {
    // The x87 value takes 10 bytes, while a long double occupies more; the padding is left as the
    // vector initialised it.
    uint8_t bytes[10];
    operands.a[i].ToBytes(bytes);
    std::memcpy(&a[i], bytes, sizeof bytes);
    operands.b[i].ToBytes(bytes);
    std::memcpy(&b[i], bytes, sizeof bytes);
  }
  size_t i = 0;
  for (auto _ : state) {
    long double result = 0;
    // The switch stays inside the timed loop, as Apply does in the software runs, so both include
    // choosing the operation.
    switch (operation) {
      case Operation::kAdd:
        result = a[i] + b[i];
        break;
      case Operation::kSubtract:
        result = a[i] - b[i];
        break;
      case Operation::kMultiply:
        result = a[i] * b[i];
        break;
      case Operation::kDivide:
        result = a[i] / b[i];
        break;
    }
    benchmark::DoNotOptimize(result);
    i = (i + 1) & (kPairs - 1);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

BENCHMARK_CAPTURE(Hardware, add_normal, Operation::kAdd, Range::kNormal);
BENCHMARK_CAPTURE(Hardware, subtract_normal, Operation::kSubtract, Range::kNormal);
BENCHMARK_CAPTURE(Hardware, multiply_normal, Operation::kMultiply, Range::kNormal);
BENCHMARK_CAPTURE(Hardware, divide_normal, Operation::kDivide, Range::kNormal);
BENCHMARK_CAPTURE(Hardware, add_denormal, Operation::kAdd, Range::kDenormal);
BENCHMARK_CAPTURE(Hardware, subtract_denormal, Operation::kSubtract, Range::kDenormal);
BENCHMARK_CAPTURE(Hardware, multiply_denormal, Operation::kMultiply, Range::kDenormal);
BENCHMARK_CAPTURE(Hardware, divide_denormal, Operation::kDivide, Range::kDenormal);

#endif

}  // namespace
}  // namespace realcheck
