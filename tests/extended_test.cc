/*
 * Checks the software 80-bit floating-point type bit by bit: conversions, arithmetic, rounding to
 * an integer, comparisons and the flags they raise. Tables of hand-picked cases come first and are
 * run a second time with the host rounding upward. After them come sweeps, which feed structured
 * and then seeded random operands through CheckCase, where the software result is held against an
 * oracle and differences go into a MismatchReport. One oracle computes with big integers and takes
 * only finite non-zero operands; the other asks the x87 unit and takes every encoding. Both sit
 * behind the same table of function pointers, so the sweep code does not know which one it is
 * using.
 */
#include "library/numbers/extended.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/numbers/big_uint.h"
#include "tests/support/numbers/extended_hex.h"
#include "tests/support/numbers/mismatch_report.h"
#include "tests/support/numbers/x87_oracle.h"
#include "tests/support/random.h"
#include "tests/support/sweep.h"

namespace realcheck {
namespace {

using support::BigUint;
using support::MismatchReport;
using support::PatternBits;
using support::Random;
using support::SeedFromEnvironment;
using support::SweepScale;

// The first argument holds the sign in bit 15 and the biased exponent below it; the second is the
// whole significand with its integer bit explicit. For a normal number the value is significand *
// 2^(biased - 16383 - 63).
constexpr Extended X(uint16_t sign_exponent, uint64_t significand) {
  return Extended::FromBits(sign_exponent, significand);
}

// The explicit integer bit of the significand. It has to be set in a normal number, an infinity
// and a NaN; several constants below break that rule on purpose.
constexpr uint64_t kTop = uint64_t{1} << 63;
constexpr Extended kZero = X(0x0000, 0);
constexpr Extended kNegativeZero = X(0x8000, 0);
constexpr Extended kOne = X(0x3FFF, kTop);
constexpr Extended kNegativeOne = X(0xBFFF, kTop);
constexpr Extended kHalf = X(0x3FFE, kTop);
constexpr Extended kTwo = X(0x4000, kTop);
// 0xC000000000000000 is 1.5 and the exponent 0x4000 is one above the bias, so this is 1.5 * 2 = 3.
constexpr Extended kThree = X(0x4000, 0xC000000000000000);
constexpr Extended kLargest = X(0x7FFE, 0xFFFFFFFFFFFFFFFF);
constexpr Extended kNegativeLargest = X(0xFFFE, 0xFFFFFFFFFFFFFFFF);
constexpr Extended kSmallestNormal = X(0x0001, kTop);
// One unit of the denormal grid, 2^(1 - 16383 - 63) = 2^-16445.
constexpr Extended kSmallestDenormal = X(0x0000, 1);
constexpr Extended kInfinity = X(0x7FFF, kTop);
constexpr Extended kNegativeInfinity = X(0xFFFF, kTop);
// The NaN that the tables expect from every invalid operation without a NaN operand of its own:
// negative, quiet, and with no payload bits.
constexpr Extended kDefaultNaN = X(0xFFFF, 0xC000000000000000);
// Bit 62 tells the two kinds of NaN apart: set here for a quiet one, clear in the signalling one
// below, which then needs another fraction bit so as not to be an infinity.
constexpr Extended kQuietNaN = X(0x7FFF, 0xC000000000000001);
constexpr Extended kSignalingNaN = X(0x7FFF, 0x8000000000000001);
// From here to kPseudoNaN the exponent is not zero but the integer bit is clear. The arithmetic
// rows expect such operands to give kDefaultNaN and the invalid flag.
constexpr Extended kUnnormal = X(0x3FFF, 0x4000000000000000);
constexpr Extended kPseudoZero = X(0x3FFF, 0);
constexpr Extended kPseudoInfinity = X(0x7FFF, 0);
constexpr Extended kPseudoNaN = X(0x7FFF, 0x4000000000000001);
// Exponent 0 weighs the same as exponent 1, so with the integer bit set this has the value of
// kSmallestNormal in different bits. Arithmetic has to return the normal form.
constexpr Extended kPseudoDenormal = X(0x0000, kTop);

// The initializers are positional: overflow, invalid, divide_by_zero. Reordering the members of
// ExtendedFlags would silently change what these constants mean.
constexpr ExtendedFlags kNoFlags{};
constexpr ExtendedFlags kOverflow{true, false, false};
constexpr ExtendedFlags kInvalid{false, true, false};
constexpr ExtendedFlags kDivideByZero{false, false, true};

// The order of the names is fixed, so two sets of flags are equal exactly when their texts are.
// The tests compare the texts to get readable failures, and the leading blank lets the text follow
// a number directly.
std::string FlagNames(const ExtendedFlags& flags) {
  std::string names;
  if (flags.overflow) names += " overflow";
  if (flags.invalid) names += " invalid";
  if (flags.divide_by_zero) names += " divide_by_zero";
  return names.empty() ? " none" : names;
}

// HardwareArithmetic uses these values as an index into its own list, so a change of order here
// has to be made there too.
enum class Operation { kAdd, kSubtract, kMultiply, kDivide };

const char* OperationName(Operation operation) {
  switch (operation) {
    case Operation::kAdd:
      return "+";
    case Operation::kSubtract:
      return "-";
    case Operation::kMultiply:
      return "*";
    case Operation::kDivide:
      return "/";
  }
  return "?";
}

// The flags are handed on without being cleared, so a caller that wants those of a single
// operation has to pass a fresh object.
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
  return kZero;
}

// The image is little-endian: the eight significand bytes run from 0x2C up to 0xD1, and the last
// two, 0xF1 and 0x3F, form 0x3FF1. The way back has to reproduce all ten bytes.
TEST(ExtendedBytesTest, ToleranceImageReadsAsItsFields) {
  const uint8_t bytes[10] = {0x2C, 0x65, 0x19, 0xE2, 0x58, 0x17, 0xB7, 0xD1, 0xF1, 0x3F};
  const Extended x = Extended::FromBytes(bytes);
  EXPECT_FALSE(x.sign());
  EXPECT_EQ(x.biased_exponent(), 0x3FF1);
  EXPECT_EQ(x.significand(), 0xD1B71758E219652Cu);
  uint8_t back[10] = {};
  x.ToBytes(back);
  EXPECT_EQ(std::memcmp(back, bytes, sizeof bytes), 0);
}

// Each significand byte is different, so any swap shows. The integer bit is clear under a non-zero
// exponent, which also proves that the byte conversions copy the encoding without normalizing or
// refusing it.
TEST(ExtendedBytesTest, SignAndExponentAreTheLastTwoBytes) {
  const Extended x = X(0xC123, 0x0102030405060708);
  uint8_t bytes[10] = {};
  x.ToBytes(bytes);
  const uint8_t expected[10] = {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0x23, 0xC1};
  EXPECT_EQ(std::memcmp(bytes, expected, sizeof bytes), 0);
  EXPECT_EQ(Extended::FromBytes(bytes), x);
}

TEST(ExtendedIntegerTest, IntegersConvertExactly) {
  struct Row {
    const char* reason;
    Extended converted;
    Extended expected;
  };
  // 2^64 - 1 fills the significand completely, so its lowest bit must weigh 1: the exponent is
  // 16383 + 63 = 0x403E.
  const Row rows[] = {
      {"zero", Extended::FromUint64(0), kZero},
      {"one", Extended::FromUint64(1), kOne},
      {"2^64 - 1 needs all 64 bits", Extended::FromUint64(UINT64_MAX), X(0x403E, UINT64_MAX)},
  };
  for (const Row& row : rows) EXPECT_EQ(row.converted, row.expected) << row.reason;
}

// One operation with its exact result. The flags are the complete set expected from a clean start,
// so a flag raised needlessly fails the row as well.
struct ArithmeticRow {
  const char* reason;
  Operation operation;
  Extended a;
  Extended b;
  Extended expected;
  ExtendedFlags flags;
};

constexpr Operation kAdd = Operation::kAdd;
constexpr Operation kSub = Operation::kSubtract;
constexpr Operation kMul = Operation::kMultiply;
constexpr Operation kDiv = Operation::kDivide;

// The step between neighbours at one is 2^-63, so 0x3FBF with kTop, which is 2^-64, is half a
// step. Below one the step is 2^-64, and 0x3FBE is half of that. For 1.5 * (1 + 2^-63) the exact
// significand ends in 1.5 steps, a tie between 1 and 2, and the even 2 is kept. Among NaNs a quiet
// one wins over a signalling one, then the larger significand wins, then the positive sign; an
// encoding without its integer bit overrides them all.
const ArithmeticRow kArithmeticRows[] = {
    // Rounding to nearest, ties to even.
    {"one plus one", kAdd, kOne, kOne, kTwo, kNoFlags},
    {"half an ulp above an even significand ties down", kAdd, kOne, X(0x3FBF, kTop), kOne,
     kNoFlags},
    {"half an ulp above an odd significand ties up", kAdd, X(0x3FFF, 0x8000000000000001),
     X(0x3FBF, kTop), X(0x3FFF, 0x8000000000000002), kNoFlags},
    {"just over half an ulp rounds up", kAdd, kOne, X(0x3FBF, 0x8000000000000001),
     X(0x3FFF, 0x8000000000000001), kNoFlags},
    {"just under half an ulp rounds down", kAdd, kOne, X(0x3FBE, 0xFFFFFFFFFFFFFFFF), kOne,
     kNoFlags},
    {"one minus half its lower ulp ties to the even one", kSub, kOne, X(0x3FBE, kTop), kOne,
     kNoFlags},
    {"one minus three quarters of its lower ulp", kSub, kOne, X(0x3FBE, 0xC000000000000000),
     X(0x3FFE, 0xFFFFFFFFFFFFFFFF), kNoFlags},
    {"a far smaller addend is only sticky", kAdd, kOne, kSmallestDenormal, kOne, kNoFlags},
    {"a far smaller subtrahend is only sticky", kSub, kOne, kSmallestDenormal, kOne, kNoFlags},
    {"1.5 * (1 + 2^-63) ties up to even", kMul, X(0x3FFF, 0x8000000000000001),
     X(0x3FFF, 0xC000000000000000), X(0x3FFF, 0xC000000000000002), kNoFlags},
    {"1.5 * (1 + 3 * 2^-63) ties down to even", kMul, X(0x3FFF, 0x8000000000000003),
     X(0x3FFF, 0xC000000000000000), X(0x3FFF, 0xC000000000000004), kNoFlags},
    {"one third", kDiv, kOne, kThree, X(0x3FFD, 0xAAAAAAAAAAAAAAAB), kNoFlags},
    {"two thirds", kDiv, kTwo, kThree, X(0x3FFE, 0xAAAAAAAAAAAAAAAB), kNoFlags},
    {"divisor with a low half near one", kDiv, X(0x3FFF, 0xFFFFFFFFFFFFFFFF),
     X(0x3FFF, 0xFFFFFFFF00000001), X(0x3FFF, 0x800000007FFFFFFF), kNoFlags},
    {"quotient just above one half", kDiv, X(0x3FFF, 0x8000000000000001),
     X(0x3FFF, 0xFFFFFFFFFFFFFFFF), X(0x3FFE, 0x8000000000000002), kNoFlags},
    {"quotient just below one", kDiv, X(0x3FFF, 0xFFFFFFFFFFFFFFFE), X(0x3FFF, 0xFFFFFFFFFFFFFFFF),
     X(0x3FFE, 0xFFFFFFFFFFFFFFFF), kNoFlags},

    // Carries out of the significand.
    {"rounding carries into the next binade", kAdd, X(0x3FFF, 0xFFFFFFFFFFFFFFFF), X(0x3FBF, kTop),
     kTwo, kNoFlags},
    {"2^64 - 1 plus one is 2^64", kAdd, X(0x403E, 0xFFFFFFFFFFFFFFFF), kOne, X(0x403F, kTop),
     kNoFlags},
    {"2^64 - 1 plus two ties to 2^64", kAdd, X(0x403E, 0xFFFFFFFFFFFFFFFF), kTwo, X(0x403F, kTop),
     kNoFlags},
    {"2^64 plus three ties to 2^64 + 4", kAdd, X(0x403F, kTop), kThree,
     X(0x403F, 0x8000000000000002), kNoFlags},
    {"square of the largest significand fills bit 127", kMul, X(0x3FFF, 0xFFFFFFFFFFFFFFFF),
     X(0x3FFF, 0xFFFFFFFFFFFFFFFF), X(0x4000, 0xFFFFFFFFFFFFFFFE), kNoFlags},
    {"1.5 squared needs the one-place shift", kMul, X(0x3FFF, 0xC000000000000000),
     X(0x3FFF, 0xC000000000000000), X(0x4000, 0x9000000000000000), kNoFlags},

    // Signed zeros and exact cancellation.
    {"x - x is +0", kSub, kOne, kOne, kZero, kNoFlags},
    {"x + -x is +0", kAdd, kOne, kNegativeOne, kZero, kNoFlags},
    {"-0 + -0 is -0", kAdd, kNegativeZero, kNegativeZero, kNegativeZero, kNoFlags},
    {"+0 + -0 is +0", kAdd, kZero, kNegativeZero, kZero, kNoFlags},
    {"-0 - +0 is -0", kSub, kNegativeZero, kZero, kNegativeZero, kNoFlags},
    {"-0 * 3 is -0", kMul, kNegativeZero, kThree, kNegativeZero, kNoFlags},
    {"0 / -3 is -0", kDiv, kZero, X(0xC000, 0xC000000000000000), kNegativeZero, kNoFlags},

    // Largest exponent and one past it.
    {"largest finite times one", kMul, kLargest, kOne, kLargest, kNoFlags},
    {"2^16383 times almost two stays finite", kMul, X(0x7FFE, kTop), X(0x3FFF, 0xFFFFFFFFFFFFFFFF),
     kLargest, kNoFlags},
    {"largest finite plus under half an ulp", kAdd, kLargest, X(0x7FBD, 0xFFFFFFFFFFFFFFFF),
     kLargest, kNoFlags},
    {"largest finite plus half an ulp overflows", kAdd, kLargest, X(0x7FBE, kTop), kInfinity,
     kOverflow},
    {"largest finite doubled overflows", kAdd, kLargest, kLargest, kInfinity, kOverflow},
    {"negative overflow gives -inf", kSub, kNegativeLargest, kLargest, kNegativeInfinity,
     kOverflow},
    {"largest finite times two overflows", kMul, kLargest, kTwo, kInfinity, kOverflow},
    {"largest finite over one half overflows", kDiv, kLargest, kHalf, kInfinity, kOverflow},
    {"one over the smallest denormal overflows", kDiv, kOne, kSmallestDenormal, kInfinity,
     kOverflow},

    // Gradual underflow down to zero.
    {"smallest normal halved is denormal", kMul, kSmallestNormal, kHalf, X(0x0000, kTop >> 1),
     kNoFlags},
    {"smallest normal over almost two", kDiv, kSmallestNormal, X(0x3FFF, 0xFFFFFFFFFFFFFFFF),
     X(0x0000, 0x4000000000000000), kNoFlags},
    {"one over the largest finite is denormal", kDiv, kOne, kLargest, X(0x0000, 0x2000000000000000),
     kNoFlags},
    {"three smallest denormals halved tie up to even", kDiv, X(0x0000, 3), kTwo, X(0x0000, 2),
     kNoFlags},
    {"smallest denormal halved ties down to zero", kMul, kSmallestDenormal, kHalf, kZero, kNoFlags},
    {"smallest denormal times 3/4 rounds up", kMul, kSmallestDenormal,
     X(0x3FFE, 0xC000000000000000), kSmallestDenormal, kNoFlags},
    {"smallest denormal over 1.5 rounds up", kDiv, kSmallestDenormal, X(0x3FFF, 0xC000000000000000),
     kSmallestDenormal, kNoFlags},
    {"a negative quarter denormal is -0", kMul, X(0x8000, 1), X(0x3FFD, kTop), kNegativeZero,
     kNoFlags},
    {"smallest normal squared is zero", kMul, kSmallestNormal, kSmallestNormal, kZero, kNoFlags},
    {"cancellation leaves the smallest denormal", kSub, X(0x0001, 0x8000000000000001),
     kSmallestNormal, kSmallestDenormal, kNoFlags},
    {"two denormals add up to the smallest normal", kAdd, X(0x0000, 0x7FFFFFFFFFFFFFFF),
     kSmallestDenormal, kSmallestNormal, kNoFlags},
    {"a denormal rounding carries into the smallest normal", kMul, X(0x0001, 0xFFFFFFFFFFFFFFFF),
     kHalf, kSmallestNormal, kNoFlags},
    {"a denormal plus zero stays", kAdd, kSmallestDenormal, kZero, kSmallestDenormal, kNoFlags},
    {"a pseudo-denormal plus zero becomes normal", kAdd, kPseudoDenormal, kZero, kSmallestNormal,
     kNoFlags},
    {"a pseudo-denormal times one becomes normal", kMul, kPseudoDenormal, kOne, kSmallestNormal,
     kNoFlags},
    {"pseudo-denormals weigh as the smallest exponent", kAdd, kPseudoDenormal, kPseudoDenormal,
     X(0x0002, kTop), kNoFlags},

    // Infinities and the invalid operations.
    {"inf + inf", kAdd, kInfinity, kInfinity, kInfinity, kNoFlags},
    {"1 + -inf", kAdd, kOne, kNegativeInfinity, kNegativeInfinity, kNoFlags},
    {"inf - inf is invalid", kSub, kInfinity, kInfinity, kDefaultNaN, kInvalid},
    {"inf + -inf is invalid", kAdd, kInfinity, kNegativeInfinity, kDefaultNaN, kInvalid},
    {"0 * inf is invalid", kMul, kZero, kInfinity, kDefaultNaN, kInvalid},
    {"inf * -2", kMul, kInfinity, X(0xC000, kTop), kNegativeInfinity, kNoFlags},
    {"0 / 0 is invalid, not a division by zero", kDiv, kZero, kNegativeZero, kDefaultNaN, kInvalid},
    {"inf / inf is invalid", kDiv, kInfinity, kNegativeInfinity, kDefaultNaN, kInvalid},
    {"1 / 0 is inf with divide_by_zero", kDiv, kOne, kZero, kInfinity, kDivideByZero},
    {"1 / -0 is -inf", kDiv, kOne, kNegativeZero, kNegativeInfinity, kDivideByZero},
    {"a denormal over 0 is a division by zero", kDiv, kSmallestDenormal, kZero, kInfinity,
     kDivideByZero},
    {"inf / 0 is inf, without a flag", kDiv, kInfinity, kZero, kInfinity, kNoFlags},
    {"-1 / inf is -0", kDiv, kNegativeOne, kInfinity, kNegativeZero, kNoFlags},

    // NaN propagation.
    {"a signalling NaN is quieted and invalid", kAdd, kSignalingNaN, kOne,
     X(0x7FFF, 0xC000000000000001), kInvalid},
    {"a quiet NaN passes without a flag", kMul, kOne, X(0xFFFF, 0xC000000000000005),
     X(0xFFFF, 0xC000000000000005), kNoFlags},
    {"a subtracted NaN keeps its sign", kSub, kOne, X(0x7FFF, 0xC000000000000003),
     X(0x7FFF, 0xC000000000000003), kNoFlags},
    {"two quiet NaNs: the larger significand", kAdd, kQuietNaN, X(0xFFFF, 0xC000000000000002),
     X(0xFFFF, 0xC000000000000002), kNoFlags},
    {"two signalling NaNs: the larger significand, quieted", kDiv, kSignalingNaN,
     X(0xFFFF, 0x8000000000000002), X(0xFFFF, 0xC000000000000002), kInvalid},
    {"a quiet NaN beats a signalling one with a larger significand", kAdd, kQuietNaN,
     X(0x7FFF, 0x8000000000000002), kQuietNaN, kInvalid},
    {"equal NaN significands: the positive one", kMul, X(0xFFFF, 0xC000000000000001), kQuietNaN,
     kQuietNaN, kNoFlags},
    {"NaN / 0 is the NaN, no division by zero", kDiv, kQuietNaN, kZero, kQuietNaN, kNoFlags},
    {"0 * NaN is the NaN", kMul, kZero, kQuietNaN, kQuietNaN, kNoFlags},

    // Encodings the x87 refuses.
    {"an unnormal is invalid", kAdd, kUnnormal, kOne, kDefaultNaN, kInvalid},
    {"a pseudo-zero is invalid", kMul, kPseudoZero, kZero, kDefaultNaN, kInvalid},
    {"a pseudo-infinity is invalid", kDiv, kOne, kPseudoInfinity, kDefaultNaN, kInvalid},
    {"a pseudo-NaN beats a quiet NaN", kSub, kQuietNaN, kPseudoNaN, kDefaultNaN, kInvalid},
};

// A function rather than a test body, because the test with the host rounding upward runs the same
// rows.
void CheckArithmeticRows() {
  for (const ArithmeticRow& row : kArithmeticRows) {
    SCOPED_TRACE(row.reason);
    // Flags accumulate, so each row needs its own object or it would inherit those of the rows
    // before it.
    ExtendedFlags flags;
    const Extended result = Apply(row.operation, row.a, row.b, flags);
    // This equality has to hold for a NaN with the same bits, since NaNs are among the expected
    // results; the numeric Equal would be false for them.
    EXPECT_EQ(result, row.expected)
        << Hex(row.a) << " " << OperationName(row.operation) << " " << Hex(row.b);
    EXPECT_EQ(FlagNames(flags), FlagNames(row.flags));
  }
}

TEST(ExtendedArithmeticTest, Rows) { CheckArithmeticRows(); }

// The addition in the middle raises nothing and must not clear the division's flag; the overflow
// then joins it. Only the flags matter here, so the results are dropped.
TEST(ExtendedArithmeticTest, FlagsAreSticky) {
  ExtendedFlags flags;
  Divide(kOne, kZero, flags);
  Add(kOne, kOne, flags);
  Multiply(kLargest, kLargest, flags);
  EXPECT_EQ(FlagNames(flags), " overflow divide_by_zero");
}

// A single bool is enough for the flags: in no row may rounding raise overflow or divide_by_zero.
struct RoundRow {
  const char* reason;
  Extended x;
  Extended expected;
  bool invalid;
};

// At exponent 0x403D the lowest significand bit weighs one half, so an odd significand is a tie.
// 0x8000000000000003 is 2^62 + 3/2, halfway between 2^62 + 1 and 2^62 + 2, and goes to the even
// one, whose significand ends in 4. From 0x403E on the lowest bit weighs at least 1 and nothing is
// left to round.
const RoundRow kRoundRows[] = {
    {"one half ties to even zero", kHalf, kZero, false},
    {"minus one half keeps its sign", X(0xBFFE, kTop), kNegativeZero, false},
    {"just above one half", X(0x3FFE, 0x8000000000000001), kOne, false},
    {"just below one half", X(0x3FFD, 0xFFFFFFFFFFFFFFFF), kZero, false},
    {"1.5 ties up to two", X(0x3FFF, 0xC000000000000000), kTwo, false},
    {"2.5 ties down to two", X(0x4000, 0xA000000000000000), kTwo, false},
    {"-2.5 ties to -2", X(0xC000, 0xA000000000000000), X(0xC000, kTop), false},
    {"2^62 + 1/2 ties to 2^62", X(0x403D, 0x8000000000000001), X(0x403D, kTop), false},
    {"2^62 + 3/2 ties to 2^62 + 2", X(0x403D, 0x8000000000000003), X(0x403D, 0x8000000000000004),
     false},
    {"2^63 - 1/2 carries into 2^63", X(0x403D, 0xFFFFFFFFFFFFFFFF), X(0x403E, kTop), false},
    {"2^63 and above are integers", X(0x403E, 0xFFFFFFFFFFFFFFFF), X(0x403E, 0xFFFFFFFFFFFFFFFF),
     false},
    {"the largest finite", kLargest, kLargest, false},
    {"a denormal goes to zero", X(0x8000, 0x7FFFFFFFFFFFFFFF), kNegativeZero, false},
    {"a pseudo-denormal goes to zero", kPseudoDenormal, kZero, false},
    {"-0 stays", kNegativeZero, kNegativeZero, false},
    {"-inf stays", kNegativeInfinity, kNegativeInfinity, false},
    {"a quiet NaN stays", kQuietNaN, kQuietNaN, false},
    {"a signalling NaN is quieted", X(0xFFFF, 0x8000000000000005), X(0xFFFF, 0xC000000000000005),
     true},
    {"an unnormal is invalid", kUnnormal, kDefaultNaN, true},
    {"a pseudo-NaN is invalid", kPseudoNaN, kDefaultNaN, true},
};

void CheckRoundRows() {
  for (const RoundRow& row : kRoundRows) {
    SCOPED_TRACE(row.reason);
    ExtendedFlags flags;
    EXPECT_EQ(RoundToIntegral(row.x, flags), row.expected) << Hex(row.x);
    // The full set is compared, so a valid row also proves that no flag was raised at all.
    EXPECT_EQ(FlagNames(flags), FlagNames(row.invalid ? kInvalid : kNoFlags));
  }
}

TEST(ExtendedRoundToIntegralTest, Rows) { CheckRoundRows(); }

// There is no flag column because ToUint64 takes no flags; input out of range shows only in the
// returned value.
struct ToUint64Row {
  const char* reason;
  Extended x;
  uint64_t expected;
};

// This conversion truncates where RoundToIntegral rounds: 3.5 gives 3, and the largest value below
// one gives 0. Out of range it clamps to the nearer end, and a NaN counts as zero.
const ToUint64Row kToUint64Rows[] = {
    {"one", kOne, 1},
    {"a fraction is cut off", X(0x4000, 0xE000000000000000), 3},
    {"below one", X(0x3FFE, 0xFFFFFFFFFFFFFFFF), 0},
    {"2^64 - 1", X(0x403E, 0xFFFFFFFFFFFFFFFF), UINT64_MAX},
    {"2^64 saturates", X(0x403F, kTop), UINT64_MAX},
    {"the largest finite saturates", kLargest, UINT64_MAX},
    {"inf saturates", kInfinity, UINT64_MAX},
    {"a negative value gives zero", X(0xC03E, kTop), 0},
    {"-inf gives zero", kNegativeInfinity, 0},
    {"a NaN gives zero", kQuietNaN, 0},
    {"a denormal gives zero", kPseudoDenormal, 0},
};

void CheckToUint64Rows() {
  for (const ToUint64Row& row : kToUint64Rows) {
    EXPECT_EQ(ToUint64(row.x), row.expected) << row.reason << ": " << Hex(row.x);
  }
}

TEST(ExtendedToUint64Test, Rows) { CheckToUint64Rows(); }

// All three answers are stored because none follows from the others once a NaN is involved: then
// neither a < b nor b <= a holds.
struct CompareRow {
  const char* reason;
  Extended a;
  Extended b;
  bool less;
  bool less_or_equal;
  bool equal;
};

// The sign of a zero is ignored, and a pseudo-denormal equals the normal number of the same value.
// A NaN or a refused encoding makes every answer false, even against itself.
const CompareRow kCompareRows[] = {
    {"1 < 2", kOne, kTwo, true, true, false},
    {"2 > 1", kTwo, kOne, false, false, false},
    {"1 == 1", kOne, kOne, false, true, true},
    {"+0 == -0", kZero, kNegativeZero, false, true, true},
    {"-0 == +0", kNegativeZero, kZero, false, true, true},
    {"-1 < +0", kNegativeOne, kZero, true, true, false},
    {"+0 < smallest denormal", kZero, kSmallestDenormal, true, true, false},
    {"-smallest denormal < -0", X(0x8000, 1), kNegativeZero, true, true, false},
    {"-2 < -1", X(0xC000, kTop), kNegativeOne, true, true, false},
    {"-1 > -2", kNegativeOne, X(0xC000, kTop), false, false, false},
    {"-inf < -largest", kNegativeInfinity, kNegativeLargest, true, true, false},
    {"largest < inf", kLargest, kInfinity, true, true, false},
    {"inf == inf", kInfinity, kInfinity, false, true, true},
    {"largest denormal < smallest normal", X(0x0000, 0x7FFFFFFFFFFFFFFF), kSmallestNormal, true,
     true, false},
    {"a pseudo-denormal equals the smallest normal", kPseudoDenormal, kSmallestNormal, false, true,
     true},
    {"NaN against 1", kQuietNaN, kOne, false, false, false},
    {"1 against NaN", kOne, kQuietNaN, false, false, false},
    {"a NaN against itself", kQuietNaN, kQuietNaN, false, false, false},
    {"a signalling NaN against inf", kSignalingNaN, kInfinity, false, false, false},
    {"an unnormal against itself", kUnnormal, kUnnormal, false, false, false},
    {"a pseudo-infinity against 1", kPseudoInfinity, kOne, false, false, false},
};

void CheckCompareRows() {
  for (const CompareRow& row : kCompareRows) {
    SCOPED_TRACE(row.reason);
    EXPECT_EQ(Less(row.a, row.b), row.less);
    EXPECT_EQ(LessOrEqual(row.a, row.b), row.less_or_equal);
    EXPECT_EQ(Equal(row.a, row.b), row.equal);
  }
}

TEST(ExtendedCompareTest, Rows) { CheckCompareRows(); }

// The software type must not notice the host's rounding direction.
class HostRoundingUpwardTest : public ::testing::Test {
 protected:
  // The old direction has to be read before the new one is set, or TearDown would have nothing to
  // go back to.
  void SetUp() override {
#if defined(FE_UPWARD)
    saved_ = std::fegetround();
    // The direction is read back as well, so the test runs only if the host really reports
    // rounding upward.
    changed_ = std::fesetround(FE_UPWARD) == 0 && std::fegetround() == FE_UPWARD;
#endif
    // Also reached where FE_UPWARD is not defined, since changed_ then keeps its initial false.
    // Skipping in SetUp keeps the test body from running, but TearDown still does.
    if (!changed_) GTEST_SKIP() << "the host rounding direction cannot be set upward";
  }
  // The rounding direction belongs to the thread, not to the test, and would otherwise leak into
  // every later test that uses floating point.
  void TearDown() override {
    if (changed_) std::fesetround(saved_);
  }

 private:
  int saved_ = 0;
  // True only once the upward direction is in force; it guards both the skip and the restoring, so
  // saved_ is never applied without having been read.
  bool changed_ = false;
};

TEST_F(HostRoundingUpwardTest, TablesGiveTheSameBits) {
  CheckArithmeticRows();
  CheckRoundRows();
  CheckToUint64Rows();
  CheckCompareRows();
}

// ---- Generated operands, TestFloat style: interesting exponents times significand patterns,
// plus weighted random cases.

uint16_t WithSign(bool negative, int biased_exponent) {
  // The exponent must lie within 0 to 0x7FFF; a larger or negative one would spill into the sign
  // bit.
  return static_cast<uint16_t>((negative ? 0x8000 : 0) | biased_exponent);
}

// Half of the draws are near the ends of the normal range, a quarter lie within 66 binades of one,
// and the rest come from the whole range. Exponent 0 is not among them, so denormals have to come
// from the callers.
int InterestingExponent(Random& random) {
  switch (random.Below(8)) {
    case 0:
      return random.Int(1, 3);
    case 1:
      return random.Int(0x7FFC, 0x7FFE);
    case 2:
    case 3:
      // Two case labels lead here, which doubles the weight of this range. A distance of 66 goes
      // just past the 64 bits of a significand.
      return random.Int(0x3FFF - 66, 0x3FFF + 66);
    case 4:
      return random.Int(1, 70);
    case 5:
      return random.Int(0x7FFE - 70, 0x7FFE);
    default:
      return random.Int(1, 0x7FFE);
  }
}

// A finite operand of about 2^(biased - 16383); below the normal range it becomes the denormal
// of that size, or the smallest denormal.
Extended FiniteNear(Random& random, bool negative, int biased) {
  // Setting the integer bit makes the value normal at any positive exponent, and ensures that a
  // shift of up to 63 below leaves at least one bit.
  uint64_t significand = PatternBits(random) | kTop;
  if (biased <= 0) {
    // Exponent 0 weighs as 1, so a request for 0 already needs one place of shift. For biased = -2
    // the shift is 3, which keeps the magnitude near 2^(-2 - 16383).
    const int shift = 1 - biased;
    // Shifting a 64-bit value by 64 or more is undefined in C++, so those requests get the
    // smallest denormal directly.
    significand = shift < 64 ? significand >> shift : 1;
    biased = 0;
  }
  return X(WithSign(negative, biased), significand);
}

// Never returns a zero: each branch either sets the integer bit or replaces an empty significand
// by 1.
Extended RandomFinite(Random& random) {
  const bool negative = random.OneIn(2);
  if (random.OneIn(8)) {
    // Denormals, one in eight of them pseudo-denormals.
    if (random.OneIn(8)) return X(WithSign(negative, 0), PatternBits(random) | kTop);
    // A shift of at least one place clears the integer bit, which makes this a true denormal; its
    // width varies with the shift.
    const uint64_t significand = PatternBits(random) >> random.Int(1, 63);
    return X(WithSign(negative, 0), significand != 0 ? significand : 1);
  }
  return FiniteNear(random, negative, InterestingExponent(random));
}

// One draw in eight is special: zero, infinity, quiet NaN, signalling NaN or a refused encoding,
// each one in forty. The rest are finite.
Extended RandomOperand(Random& random) {
  const bool negative = random.OneIn(2);
  switch (random.Below(40)) {
    case 0:
      return X(WithSign(negative, 0), 0);
    case 1:
      return X(WithSign(negative, 0x7FFF), kTop);
    case 2:  // quiet NaN
      // The shift by two leaves bits 62 and 63 to the constants, so random bits can neither unset
      // the quiet bit nor the integer bit.
      return X(WithSign(negative, 0x7FFF), kTop | (uint64_t{1} << 62) | (PatternBits(random) >> 2));
    case 3: {  // signalling NaN
      // An empty payload would turn the signalling NaN into an infinity, hence the 1.
      const uint64_t payload = PatternBits(random) >> 2;
      return X(WithSign(negative, 0x7FFF), kTop | (payload != 0 ? payload : 1));
    }
    case 4:  // pseudo-infinity, pseudo-NaN, unnormal, pseudo-zero
      // Shifting right by one clears the integer bit under the exponent 0x7FFF: zero bits give a
      // pseudo-infinity, others a pseudo-NaN.
      if (random.OneIn(3)) return X(WithSign(negative, 0x7FFF), PatternBits(random) >> 1);
      // The same with an ordinary exponent: an unnormal, or a pseudo-zero if no bits are left.
      return X(WithSign(negative, random.Int(1, 0x7FFE)),
               PatternBits(random) >> random.Int(1, 64 - 1));
    default:
      return RandomFinite(random);
  }
}

// Denormals are stored with exponent 0 but scaled like exponent 1, so exponent arithmetic has to
// go through this instead of the stored field.
int EffectiveExponent(Extended x) { return std::max<int>(x.biased_exponent(), 1); }

// The values are used as numbers: SweepSeed mixes them into the seed and SweepRowName indexes its
// names with them, so the order matters.
enum class Sweep { kSums, kDifferences, kProducts, kQuotients, kRounding, kComparisons };

// The second operand: often independent, otherwise placed where the pair is interesting for the
// operation (close exponents for sums, results near the ends of the range for products and
// quotients, near or equal values for comparisons).
Extended PairedOperand(Random& random, Sweep sweep, Extended a, bool finite_only) {
  // An infinity or a NaN has no magnitude to place a partner against, so it always gets an
  // independent one.
  if (random.OneIn(3) || a.biased_exponent() == 0x7FFF) {
    return finite_only ? RandomFinite(random) : RandomOperand(random);
  }
  const int ea = EffectiveExponent(a);
  const bool negative = random.OneIn(2);
  // The biased exponent wanted for the result of a product or quotient: around and below the
  // smallest, around the largest, or near one. It is drawn for the other sweeps too, so moving the
  // draw would change their random sequence for a given seed.
  int target = 0;
  switch (random.Below(3)) {
    case 0:
      target = random.Int(-70, 3);
      break;
    case 1:
      target = random.Int(0x7FFE - 3, 0x7FFE + 3);
      break;
    default:
      target = random.Int(0x3FFF - 2, 0x3FFF + 2);
      break;
  }
  int eb = 0;
  switch (sweep) {
    case Sweep::kSums:
    case Sweep::kDifferences:
    case Sweep::kComparisons: {
      // Half of the distances are at most 3, where subtraction cancels; the others reach 70, past
      // the point where the smaller operand lies wholly below the larger one's last bit.
      const int delta = random.OneIn(2) ? random.Int(-3, 3) : random.Int(-70, 70);
      if (random.OneIn(3)) {
        // Nearly the same significand: deep cancellation and near-equal comparisons.
        const uint64_t near = a.significand() ^ (PatternBits(random) >> random.Int(1, 63));
        // In half of the cases the exponent moves by at most one, which gives neighbours on both
        // sides of a binade boundary.
        const int shift = random.OneIn(2) ? 0 : random.Int(-1, 1);
        // The exponent is clamped to the finite range, and the integer bit follows it: cleared at
        // exponent 0, set elsewhere. Clearing it can leave a zero, which CheckCase passes over
        // when the oracle is finite_only.
        return X(WithSign(negative, std::clamp(a.biased_exponent() + shift, 0, 0x7FFE)),
                 a.biased_exponent() + shift <= 0 ? near & ~kTop : near | kTop);
      }
      eb = ea + delta;
      break;
    }
    case Sweep::kProducts:
      // A product has the exponent ea + eb - 0x3FFF, up to a carry, and this solves it for eb.
      // With ea = 0x4004 and target = 0x7FFE it gives eb = 0x7FF9.
      eb = target - ea + 0x3FFF;
      break;
    case Sweep::kQuotients:
      // Likewise for a quotient, whose exponent is ea - eb + 0x3FFF, up to one place.
      eb = ea - target + 0x3FFF;
      break;
    case Sweep::kRounding:
      break;
  }
  // Some targets cannot be reached from this first operand, for instance a huge product from a
  // tiny factor. An independent operand is then drawn; exponents down to -70 are left to
  // FiniteNear, which makes denormals of them.
  if (eb > 0x7FFE || eb < -70) return finite_only ? RandomFinite(random) : RandomOperand(random);
  return FiniteNear(random, negative, eb);
}

// Values where rounding to an integer is decided: from below one half up to 2^64.
Extended RoundOperand(Random& random, bool finite_only) {
  // A quarter of the operands are unrelated to the rounding range, so denormals, huge values and,
  // if allowed, special encodings are covered too.
  if (random.OneIn(4)) return finite_only ? RandomFinite(random) : RandomOperand(random);
  return FiniteNear(random, random.OneIn(2), random.Int(0x3FFF - 3, 0x3FFF + 64));
}

std::string DescribeBinary(Extended a, const char* operation, Extended b, const std::string& want,
                           const std::string& got) {
  return Hex(a) + " " + operation + " " + Hex(b) + ": expected " + want + ", software gave " + got;
}

std::string Outcome(Extended x, const ExtendedFlags& flags) { return Hex(x) + FlagNames(flags); }

// Packs the three answers into one text, so a single comparison catches a difference in any of
// them and the report can print both sides as they are.
std::string CompareOutcome(bool less, bool less_or_equal, bool equal) {
  return std::string(less ? "<" : "!<") + (less_or_equal ? " <=" : " !<=") +
         (equal ? " ==" : " !=");
}

// The default stands for kSums. CheckCase handles rounding and comparisons before it would call
// this, so they are not turned into additions.
Operation ArithmeticOf(Sweep sweep) {
  switch (sweep) {
    case Sweep::kDifferences:
      return Operation::kSubtract;
    case Sweep::kProducts:
      return Operation::kMultiply;
    case Sweep::kQuotients:
      return Operation::kDivide;
    default:
      return Operation::kAdd;
  }
}

// ---- A slow, exact oracle: big integers and one rounding rule, no alignment tricks. It checks
// finite non-zero operands everywhere, also where no x87 is at hand.

constexpr int64_t kSmallestDenormalExponent = 1 - 16383 - 63;  // its value is 2^this

// A finite operand as an exact integer times a power of two.
struct Exact {
  bool negative;
  BigUint magnitude;
  // The weight of the magnitude's lowest bit, not of its highest, so it is negative for values as
  // ordinary as one.
  int64_t exponent;
};

Exact ToExact(Extended x) {
  // The integer bit weighs 2^(exponent - 16383) and the lowest bit sits 63 places below it. One
  // becomes 2^63 * 2^-63. The result means something only for finite operands of supported
  // encodings.
  return {x.sign(), BigUint(x.significand()), int64_t{EffectiveExponent(x)} - 16383 - 63};
}

// floor(n * 2^shift / d) and the matching remainder and divisor.
void ScaledQuotient(const BigUint& n, const BigUint& d, int64_t shift, BigUint* quotient,
                    BigUint* remainder, BigUint* divisor) {
  // Sums, products and integer rounding all come with d = 1, where shifts and a mask replace the
  // long division.
  const bool d_is_one = Compare(d, BigUint(1)) == 0;
  if (shift >= 0) {
    *divisor = d;
    if (d_is_one) {
      *quotient = n.ShiftedLeft(shift);
      *remainder = BigUint();
    } else {
      BigUint::DivideWithRemainder(n.ShiftedLeft(shift), d, quotient, remainder);
    }
    return;
  }
  *divisor = d.ShiftedLeft(-shift);
  // With a negative shift the divisor was scaled up instead of the numerator being cut, so no bits
  // are lost. For n = 13, d = 1 and shift = -2 the quotient is 3, the remainder 1 and the divisor
  // 4.
  if (d_is_one) {
    *quotient = n.ShiftedRight(-shift);
    *remainder = n.LowBits(-shift);
  } else {
    BigUint::DivideWithRemainder(n, *divisor, quotient, remainder);
  }
}

// The Extended nearest to (-1)^negative * n / d * 2^exponent, ties to even, on the grid whose
// finest step is 2^min_step (the smallest denormal for arithmetic, 1 for integers).
Extended RoundExact(bool negative, const BigUint& n, const BigUint& d, int64_t exponent,
                    int64_t min_step, bool* overflow) {
  *overflow = false;
  // Zero has to leave before the loop below: its quotient never reaches 64 bits, so the search
  // would not end.
  if (n.IsZero()) return X(WithSign(negative, 0), 0);
  // Find the step that gives a 64-bit quotient, then keep to the grid.
  int64_t step = exponent + n.BitLength() - d.BitLength() - 64;
  BigUint quotient;
  BigUint remainder;
  BigUint divisor;
  // The first guess gives a quotient of 64 or 65 bits, so at most one correction follows. For the
  // value one, n = 2^63 and the first shift is 1, which gives 65 bits; one step up gives exactly
  // 64.
  for (;;) {
    ScaledQuotient(n, d, exponent - step, &quotient, &remainder, &divisor);
    const int64_t length = quotient.BitLength();
    if (length == 64) break;
    step += length > 64 ? 1 : -1;
  }
  // The quotient is computed anew from n on the coarser grid instead of being shortened. That
  // keeps the remainder complete, so the value is rounded once and not twice.
  if (step < min_step) {
    step = min_step;
    ScaledQuotient(n, d, exponent - step, &quotient, &remainder, &divisor);
  }
  // Twice the remainder against the divisor tells whether the discarded part is below, at or above
  // one half, without any fraction.
  const int order = Compare(remainder.ShiftedLeft(1), divisor);
  uint64_t m = quotient.Low64();
  // Exactly one half rounds up only if the kept quotient is odd, which makes it even.
  if (order > 0 || (order == 0 && (m & 1) != 0)) {
    ++m;
    // Only 2^64 - 1 wraps to zero here. The true value 2^64 is then written as 2^63 with a step
    // twice as large.
    if (m == 0) {
      m = kTop;
      ++step;
    }
  }
  // A value rounded away entirely keeps its sign, so a tiny negative result is -0.
  if (m == 0) return X(WithSign(negative, 0), 0);
  // On the integer grid m may be short and has to be moved up to the integer bit: 2 at step 0
  // becomes 2^63 at step -62. On the denormal grid the step is already the smallest, so the loop
  // does nothing.
  while (m < kTop && step > kSmallestDenormalExponent) {
    m <<= 1;
    --step;
  }
  // Still short at the finest step, so this is a denormal. One that rounded up to kTop goes on
  // instead and gets the exponent -16445 + 63 + 16383 = 1, the smallest normal.
  if (m < kTop) return X(WithSign(negative, 0), m);
  const int64_t biased = step + 63 + 16383;
  // Tested after rounding, so a value just under the limit that rounds past it overflows as well.
  if (biased > 0x7FFE) {
    *overflow = true;
    return X(WithSign(negative, 0x7FFF), kTop);
  }
  return X(WithSign(negative, static_cast<int>(biased)), m);
}

// Both operands must be finite, non-zero and of a supported encoding; CheckCase filters out the
// others before any finite_only oracle is called.
Extended ExactArithmetic(Operation operation, Extended a, Extended b, bool* overflow) {
  Exact x = ToExact(a);
  Exact y = ToExact(b);
  const BigUint one(1);
  switch (operation) {
    case Operation::kSubtract:
      // From here on a difference is a sum with the second sign flipped, so both share the code
      // below.
      y.negative = !y.negative;
      [[fallthrough]];
    case Operation::kAdd: {
      // Both magnitudes are brought to the lower exponent by shifting left, which loses nothing.
      // They may grow by up to 32765 bits for the largest value against a denormal, which is why
      // this oracle is slow.
      const int64_t low = std::min(x.exponent, y.exponent);
      const BigUint xs = x.magnitude.ShiftedLeft(x.exponent - low);
      const BigUint ys = y.magnitude.ShiftedLeft(y.exponent - low);
      if (x.negative == y.negative) {
        return RoundExact(x.negative, xs + ys, one, low, kSmallestDenormalExponent, overflow);
      }
      const int order = Compare(xs, ys);
      // Exact cancellation gives +0 whatever the signs of the operands, as rounding to nearest
      // demands.
      if (order == 0) return RoundExact(false, BigUint(), one, 0, 0, overflow);
      // The smaller magnitude is taken from the larger, so the difference is never negative, and
      // the sign is that of the larger operand.
      return order > 0
                 ? RoundExact(x.negative, xs - ys, one, low, kSmallestDenormalExponent, overflow)
                 : RoundExact(y.negative, ys - xs, one, low, kSmallestDenormalExponent, overflow);
    }
    case Operation::kMultiply:
      return RoundExact(x.negative != y.negative, x.magnitude * y.magnitude, one,
                        x.exponent + y.exponent, kSmallestDenormalExponent, overflow);
    case Operation::kDivide:
      // The magnitudes go in as numerator and denominator, so the division is done only once,
      // inside RoundExact, where its remainder decides the rounding.
      return RoundExact(x.negative != y.negative, x.magnitude, y.magnitude, x.exponent - y.exponent,
                        kSmallestDenormalExponent, overflow);
  }
  return kZero;
}

Extended ExactRoundToIntegral(Extended a) {
  const Exact x = ToExact(a);
  bool overflow = false;
  // A smallest step of 2^0 turns the general rounding into rounding to integers. For 2.5 the
  // quotient is 2 and twice the remainder equals the divisor, a tie that stays at the even 2.
  // Finite input cannot overflow here, so that result is ignored.
  return RoundExact(x.negative, x.magnitude, BigUint(1), x.exponent, 0, &overflow);
}

// -1, 0 or 1 as a is below, equal to or above b.
int ExactCompare(Extended a, Extended b) {
  const Exact x = ToExact(a);
  const Exact y = ToExact(b);
  // Different signs decide at once, which is right only because zeros are excluded: -0 and +0
  // would otherwise come out as unequal.
  if (x.negative != y.negative) return x.negative ? -1 : 1;
  const int64_t low = std::min(x.exponent, y.exponent);
  const int order =
      Compare(x.magnitude.ShiftedLeft(x.exponent - low), y.magnitude.ShiftedLeft(y.exponent - low));
  // Among negative numbers the larger magnitude is the lower value, so the order is turned round.
  return x.negative ? -order : order;
}

uint64_t SweepSeed(uint64_t seed, Sweep sweep) {
  // One is added because kSums has the value 0 and would otherwise leave the seed as it is. Each
  // sweep thus gets a different random sequence from the same seed.
  return seed ^ (0x9E3779B97F4A7C15 * (static_cast<uint64_t>(sweep) + 1));
}

const char* SweepName(Sweep sweep) {
  switch (sweep) {
    case Sweep::kSums:
      return "add";
    case Sweep::kDifferences:
      return "subtract";
    case Sweep::kProducts:
      return "multiply";
    case Sweep::kQuotients:
      return "divide";
    case Sweep::kRounding:
      return "round to integral";
    case Sweep::kComparisons:
      return "compare";
  }
  return "?";
}

// Draws operand pairs for one sweep; the first operand alone for rounding.
void DrawPair(Random& random, Sweep sweep, bool finite_only, Extended* a, Extended* b) {
  // Rounding has a single operand; kZero only fills the place of the second.
  if (sweep == Sweep::kRounding) {
    *a = RoundOperand(random, finite_only);
    *b = kZero;
    return;
  }
  *a = finite_only ? RandomFinite(random) : RandomOperand(random);
  *b = PairedOperand(random, sweep, *a, finite_only);
  // The operand that was placed on purpose may thus stand on either side. For quotients the swap
  // also turns a result near overflow into one near underflow.
  if (random.OneIn(2)) std::swap(*a, *b);
}

// Significands with the structure where alignment, sticky-bit and carry faults show.
constexpr uint64_t kStructuredSignificands[] = {
    kTop,
    kTop | 1,
    kTop | 2,
    kTop | 3,
    kTop | (uint64_t{1} << 31),
    kTop | (uint64_t{1} << 32),
    kTop | (uint64_t{1} << 62),
    0xC000000000000001,
    0x8000000080000000,
    0x80000000FFFFFFFF,
    0xFFFFFFFF00000000,
    0xFFFFFFFF00000001,
    0xFFFFFFFFFFFFFFFC,
    0xFFFFFFFFFFFFFFFE,
    0xFFFFFFFFFFFFFFFF,
    0xBFFFFFFFFFFFFFFF,
    0xAAAAAAAAAAAAAAAA,
    0xD555555555555555,
};

// A value 2^(biased - 16383) times the significand's fraction; below the normal range the
// significand is shifted onto the denormal grid (and may lose bits, which is fine here).
Extended Structured(bool negative, int biased, uint64_t significand) {
  // Unlike FiniteNear this keeps the given pattern, so the same significands come back at every
  // exponent.
  if (biased <= 0) {
    const int shift = 1 - biased;
    significand = shift < 64 ? significand >> shift : 0;
    // A pattern shifted out completely becomes the smallest denormal, since a zero would be passed
    // over by the finite_only oracle.
    if (significand == 0) significand = 1;
    biased = 0;
  }
  return X(WithSign(negative, biased), significand);
}

// Cross products of significand patterns with the exponents that matter for each operation:
// every alignment distance up to past 128 bits for sums, results on both sides of the underflow
// and overflow thresholds for products and quotients, every fraction length for rounding.
// Every class of encoding, both signs: each against each.
constexpr Extended kSpecialValues[] = {
    kZero,
    kNegativeZero,
    kOne,
    kNegativeOne,
    kThree,
    kLargest,
    kNegativeLargest,
    kSmallestNormal,
    kSmallestDenormal,
    X(0x8000, 0x7FFFFFFFFFFFFFFF),
    kPseudoDenormal,
    X(0x8000, 0xC000000000000000),
    kInfinity,
    kNegativeInfinity,
    kDefaultNaN,
    X(0x7FFF, 0xC000000000000000),
    kQuietNaN,
    X(0xFFFF, 0xC000000000000001),
    X(0x7FFF, 0xFFFFFFFFFFFFFFFF),
    kSignalingNaN,
    X(0xFFFF, 0x8000000000000001),
    X(0x7FFF, 0xBFFFFFFFFFFFFFFF),
    kUnnormal,
    X(0x8001, 0x7FFFFFFFFFFFFFFF),
    kPseudoZero,
    kPseudoInfinity,
    X(0xFFFF, 0),
    kPseudoNaN,
    X(0xFFFF, 0x7FFFFFFFFFFFFFFF),
};

// Calls visit with a fixed list of pairs that uses no random numbers, so these cases are the same
// in every run whatever the seed. For rounding the second operand is kZero throughout.
template <typename Visit>
void ForEachStructuredPair(Sweep sweep, Visit visit) {
  for (const Extended a : kSpecialValues) {
    if (sweep == Sweep::kRounding) {
      visit(a, kZero);
      continue;
    }
    for (const Extended b : kSpecialValues) visit(a, b);
  }
  for (const uint64_t p : kStructuredSignificands) {
    switch (sweep) {
      case Sweep::kRounding:
        // From one eighth up to the binade of 2^64, so the binary point passes through each
        // position of the significand and out at both ends.
        for (int biased = 0x3FFF - 3; biased <= 0x3FFF + 64; ++biased) {
          visit(Structured(false, biased, p), kZero);
          visit(Structured(true, biased, p), kZero);
        }
        // This continues the loop over p, not the switch, so rounding skips the pairing with a
        // second pattern.
        continue;
      default:
        break;
    }
    for (const uint64_t q : kStructuredSignificands) {
      switch (sweep) {
        case Sweep::kSums:
        case Sweep::kDifferences:
          // The larger operand is put at one, near the denormals and at the top. From 66 and 2 the
          // smaller one slides down into the denormal range, and at 0x7FFE a carry overflows.
          for (const int high : {0x3FFF, 66, 2, 0x7FFE}) {
            for (int distance = 0; distance <= 135; ++distance) {
              for (const bool negative : {false, true}) {
                const Extended a = Structured(false, high, p);
                const Extended b = Structured(negative, high - distance, q);
                // Both orders are visited, because the software has to align correctly whichever
                // operand is the smaller, and a difference changes its sign.
                visit(a, b);
                visit(b, a);
              }
            }
          }
          break;
        case Sweep::kProducts:
        case Sweep::kQuotients:
          // The target is the biased exponent of the result. The two jumps in the body leave three
          // stretches: -66 to 2, 0x3FFE to 0x4000, and 0x7FFB to 0x8001.
          for (int target = -66; target <= 0x8001; ++target) {
            if (target == 3) target = 0x3FFF - 1;
            if (target == 0x3FFF + 2) target = 0x7FFE - 3;
            // Half of the distance goes to each operand, so both stay normal while the result
            // crosses a threshold. For target = 0x7FFE, ea is 0x5FFE and eb is 0x5FFF for a
            // product or 0x1FFF for a quotient.
            const int ea = 0x3FFF + (target - 0x3FFF) / 2;
            const int eb = sweep == Sweep::kProducts ? target - ea + 0x3FFF : ea - target + 0x3FFF;
            // Odd targets make the second operand negative, so both signs occur at each threshold.
            // The test is against 0 because the remainder of a negative odd number is -1 in C++.
            visit(Structured(false, ea, p), Structured(target % 2 != 0, eb, q));
          }
          break;
        case Sweep::kComparisons:
          for (int delta = -1; delta <= 1; ++delta) {
            for (const bool negative : {false, true}) {
              // Equal signs with exponents at most one apart, where the significands often decide.
              visit(Structured(negative, 0x3FFF, p), Structured(negative, 0x3FFF + delta, q));
              // Opposite signs at the bottom of the range; delta = -1 turns the second operand
              // into a denormal.
              visit(Structured(negative, 1, p), Structured(!negative, 1 + delta, q));
            }
          }
          break;
        case Sweep::kRounding:
          break;
      }
    }
  }
}

// What an oracle gives for one operation.
struct Oracle {
  const char* name;
  bool finite_only;  // handles finite non-zero operands of supported encodings only
  // The oracle has to set the flags itself, exactly as the software is expected to, because they
  // are compared along with the result.
  Extended (*arithmetic)(Operation operation, Extended a, Extended b, ExtendedFlags* flags);
  Extended (*round)(Extended a, ExtendedFlags* flags);
  // Has to return text in the format of CompareOutcome, since it is compared with that as a
  // string.
  std::string (*compare)(Extended a, Extended b);
};

bool IsFiniteNonZeroSupported(Extended x) {
  const int e = x.biased_exponent();
  // The exponent 0x7FFF covers infinities, NaNs and their pseudo forms alike.
  if (e == 0x7FFF || x.IsZero()) return false;
  // With exponent 0 the integer bit may be either way, so pseudo-denormals are accepted. Otherwise
  // it has to be set, which rules out unnormals and pseudo-zeros.
  return e == 0 || (x.significand() & kTop) != 0;
}

void CheckCase(const Oracle& oracle, Sweep sweep, Extended a, Extended b, MismatchReport& report) {
  // The second operand is not tested for rounding: it is the filler kZero there, and testing it
  // would drop every rounding case.
  if (oracle.finite_only && (!IsFiniteNonZeroSupported(a) ||
                             (sweep != Sweep::kRounding && !IsFiniteNonZeroSupported(b)))) {
    return;
  }
  if (sweep == Sweep::kRounding) {
    ExtendedFlags want_flags;
    const Extended want = oracle.round(a, &want_flags);
    ExtendedFlags flags;
    const Extended got = RoundToIntegral(a, flags);
    // Result bits and flags both have to agree, so a right value with a missing flag is a mismatch
    // too.
    if (got != want || FlagNames(flags) != FlagNames(want_flags)) {
      report.Add("round(" + Hex(a) + "): expected " + Outcome(want, want_flags) +
                 ", software gave " + Outcome(got, flags));
    }
  } else if (sweep == Sweep::kComparisons) {
    const std::string want = oracle.compare(a, b);
    const std::string got = CompareOutcome(Less(a, b), LessOrEqual(a, b), Equal(a, b));
    if (got != want) report.Add(DescribeBinary(a, "?", b, want, got));
  } else {
    // Only the four arithmetic sweeps get this far, which is what ArithmeticOf relies on.
    const Operation operation = ArithmeticOf(sweep);
    ExtendedFlags want_flags;
    const Extended want = oracle.arithmetic(operation, a, b, &want_flags);
    ExtendedFlags flags;
    const Extended got = Apply(operation, a, b, flags);
    if (got != want || FlagNames(flags) != FlagNames(want_flags)) {
      report.Add(DescribeBinary(a, OperationName(operation), b, Outcome(want, want_flags),
                                Outcome(got, flags)));
    }
  }
}

// The structured cases, then random_count random ones.
void RunSweep(const Oracle& oracle, Sweep sweep, uint64_t random_count) {
  // The constant is the default. The seed in use goes into the report as well, and setting it
  // through the environment draws the same operands again.
  const uint64_t seed = SeedFromEnvironment(0x5EEDC0DE12345678);
  MismatchReport report(std::string(oracle.name) + " " + SweepName(sweep), seed);
  ForEachStructuredPair(sweep,
                        [&](Extended a, Extended b) { CheckCase(oracle, sweep, a, b, report); });
  Random random(SweepSeed(seed, sweep));
  // finite_only reaches the generator as well, so few draws are wasted on operands that CheckCase
  // would pass over.
  for (uint64_t i = 0; i < random_count; ++i) {
    Extended a;
    Extended b;
    DrawPair(random, sweep, oracle.finite_only, &a, &b);
    CheckCase(oracle, sweep, a, b, report);
  }
}

Extended ExactArithmeticOracle(Operation operation, Extended a, Extended b, ExtendedFlags* flags) {
  *flags = ExtendedFlags();
  // Overflow is the only flag that finite non-zero operands can raise here: an invalid operation
  // or a division by zero needs a zero, an infinity, a NaN or a refused encoding.
  return ExactArithmetic(operation, a, b, &flags->overflow);
}

Extended ExactRoundOracle(Extended a, ExtendedFlags* flags) {
  *flags = ExtendedFlags();
  // The flags stay empty because rounding a finite number raises none of the three.
  return ExactRoundToIntegral(a);
}

std::string ExactCompareOracle(Extended a, Extended b) {
  // Without NaNs exactly one of below, equal and above holds, so all three answers follow from one
  // number.
  const int order = ExactCompare(a, b);
  return CompareOutcome(order < 0, order <= 0, order == 0);
}

// The true is finite_only; without it the sweeps would hand infinities and NaNs to ToExact, which
// reads them as ordinary numbers.
constexpr Oracle kExactOracle = {"exact", true, ExactArithmeticOracle, ExactRoundOracle,
                                 ExactCompareOracle};
// 32768 random pairs per sweep before scaling, 64 times fewer than for the hardware, because each
// one costs big-integer work.
constexpr uint64_t kExactCount = uint64_t{1} << 15;

TEST(ExtendedExactOracleTest, Add) {
  RunSweep(kExactOracle, Sweep::kSums, kExactCount * SweepScale());
}
TEST(ExtendedExactOracleTest, Subtract) {
  RunSweep(kExactOracle, Sweep::kDifferences, kExactCount * SweepScale());
}
TEST(ExtendedExactOracleTest, Multiply) {
  RunSweep(kExactOracle, Sweep::kProducts, kExactCount * SweepScale());
}
TEST(ExtendedExactOracleTest, Divide) {
  RunSweep(kExactOracle, Sweep::kQuotients, kExactCount * SweepScale());
}
TEST(ExtendedExactOracleTest, RoundToIntegral) {
  RunSweep(kExactOracle, Sweep::kRounding, kExactCount * SweepScale());
}
TEST(ExtendedExactOracleTest, Compare) {
  RunSweep(kExactOracle, Sweep::kComparisons, kExactCount * SweepScale());
}

// ---- The x87 unit as the oracle: every operand class, specials included, and the flags.

Extended HardwareArithmetic(Operation operation, Extended a, Extended b, ExtendedFlags* flags) {
  // Listed in the order of the enumerators of Operation, whose value is the index below.
  constexpr x87::Operation kOperations[] = {x87::Operation::kAdd, x87::Operation::kSubtract,
                                            x87::Operation::kMultiply, x87::Operation::kDivide};
  return x87::Arithmetic(kOperations[static_cast<int>(operation)], a, b, flags);
}

std::string HardwareCompare(Extended a, Extended b) {
  const x87::Order order = x87::Compare(a, b);
  return CompareOutcome(order.less, order.less_or_equal, order.equal);
}

// With finite_only false the x87 also judges zeros, infinities, NaNs and refused encodings, which
// the exact oracle leaves out.
constexpr Oracle kX87Oracle = {"x87", false, HardwareArithmetic, x87::RoundToIntegral,
                               HardwareCompare};

constexpr uint64_t kHardwareCount = uint64_t{1} << 21;

// These become part of the test names, where blanks are not allowed, so SweepName with its "round
// to integral" cannot serve here.
std::string SweepRowName(Sweep sweep) {
  constexpr const char* kNames[] = {"Add",    "Subtract",        "Multiply",
                                    "Divide", "RoundToIntegral", "Compare"};
  return kNames[static_cast<int>(sweep)];
}

class ExtendedX87Test : public ::testing::TestWithParam<Sweep> {};

TEST_P(ExtendedX87Test, Sweep) {
  // An empty reason means that the unit can be used. Elsewhere the test is skipped with the reason
  // shown, and the exact oracle is what remains.
  if (const std::string reason = x87::X87Unavailable(); !reason.empty()) GTEST_SKIP() << reason;
  RunSweep(kX87Oracle, GetParam(), kHardwareCount * SweepScale());
}

// Each sweep is a test of its own, so it can be run alone and a mismatch in one does not hide the
// others.
INSTANTIATE_TEST_SUITE_P(Sweeps, ExtendedX87Test,
                         ::testing::Values(Sweep::kSums, Sweep::kDifferences, Sweep::kProducts,
                                           Sweep::kQuotients, Sweep::kRounding,
                                           Sweep::kComparisons),
                         [](const auto& row) { return SweepRowName(row.param); });

}  // namespace
}  // namespace realcheck
