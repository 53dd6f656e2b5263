// Internal to the exact decimals: exponents of any length. The values one pair needs are read
// from their tokens, and exponents too long for 64 bits are mapped to 64-bit ones that keep every
// outcome, the true value kept beside each for the texts and the closeness.
#ifndef REALCHECK_LIBRARY_NUMBERS_EXPONENT_H_
#define REALCHECK_LIBRARY_NUMBERS_EXPONENT_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "library/numbers/big_natural.h"
#include "library/numbers/decimal.h"
#include "library/numbers/exact_decimal.h"

namespace realcheck::decimal_internal {

// Where exponents are clamped: far beyond any distance a token's digits can bridge, and far
// from overflowing when a few are added.
inline constexpr int64_t kExponentClamp = int64_t{1} << 62;

enum Slot : uint8_t { kOutput, kAnswer, kAbsolute, kRelative, kRelativeAllowed, kSlotCount };

// Exponents longer than 18 digits are read as big integers, then mapped to 64 bits: sorted, with
// every gap between neighbours larger than G (more than four times all the coefficients' digits
// together) shrunk to G. Every comparison SignOfSum and the texts make is between two exponents
// plus offsets smaller than G / 2, so the map keeps each outcome and each small distance; the true
// value is kept beside each mapped one for the texts and the closeness.
class ExponentMap {
 public:
  void Add(int64_t mapped, BigInteger value) { anchors_.emplace_back(mapped, std::move(value)); }
  bool IsIdentity() const { return anchors_.empty(); }

  BigInteger True(int64_t mapped) const;
  // The true value of mapped `a` - mapped `b`, clamped to within +-kExponentClamp.
  int64_t Difference(int64_t a, int64_t b) const;
  int64_t Saturated(int64_t mapped) const;

 private:
  using Anchor = std::pair<int64_t, BigInteger>;
  static uint64_t Distance(int64_t a, int64_t b) {
    return a < b ? static_cast<uint64_t>(b) - static_cast<uint64_t>(a)
                 : static_cast<uint64_t>(a) - static_cast<uint64_t>(b);
  }
  std::vector<Anchor> anchors_;
};

// The values one pair needs, read from their tokens: the output s, the answer a, each ε, and
// relative ε * |a|.
class ExactSet {
 public:
  void Read(Slot slot, const DecimalParts& parts);
  // Relative ε * |a|, and every exponent.
  void Finish();

  bool Present(Slot slot) const { return present_[slot]; }
  const Exact& Value(Slot slot) const { return values_[slot]; }
  const ExponentMap& Map() const { return map_; }

 private:
  void MapLongExponents();

  Exact values_[kSlotCount];
  bool present_[kSlotCount] = {};
  int64_t offset_[kSlotCount] = {};
  bool written_negative_[kSlotCount] = {};
  std::string_view written_[kSlotCount];
  ExponentMap map_;
};

// Reads an ε (not a number of the grammar: nothing allowed).
void ReadTolerance(ExactSet& set, Slot slot, const std::string& epsilon);

// The texts' values: one pair's, read exactly.
ExactSet ReadPair(const DecimalParts& output, const DecimalParts& answer);

}  // namespace realcheck::decimal_internal

#endif  // REALCHECK_LIBRARY_NUMBERS_EXPONENT_H_
