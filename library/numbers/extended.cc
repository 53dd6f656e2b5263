// Software arithmetic on the x87 80-bit format, bit for bit as the hardware gives it with all
// exceptions masked, precision control at 64 bits and rounding to nearest.
//
// Three layers: integer primitives; RoundAndPack, the one place where a result is rounded and
// overflow is decided; the operations. Only integer arithmetic is used, so no host floating
// type can round anything on the way.
#include "library/numbers/extended.h"

#include <cassert>
#include <cstdint>

namespace realcheck {
namespace {

constexpr uint64_t kLeadingBit = uint64_t{1} << 63;
constexpr uint64_t kQuietBit = uint64_t{1} << 62;
constexpr uint64_t kHalf = uint64_t{1} << 63;  // the rounding bit of a 64-bit extra word
constexpr int32_t kMaxExponent = Extended::kMaxBiasedExponent;

// The x87's default NaN ("real indefinite"), the result of every invalid operation.
constexpr Extended kDefaultNaN = Extended::FromBits(0xFFFF, 0xC000000000000000);

// ---- Layer 1: integer primitives.

struct Uint128 {
  uint64_t high;
  uint64_t low;
};

// Every compiler that builds the checker (GCC, Clang, MinGW) has a 128-bit integer type.
Uint128 Multiply64x64(uint64_t a, uint64_t b) {
  __extension__ using Product = unsigned __int128;
  const Product p = static_cast<Product>(a) * b;
  return {static_cast<uint64_t>(p >> 64), static_cast<uint64_t>(p)};
}

// x must not be 0.
int CountLeadingZeros64(uint64_t x) {
  assert(x != 0);
  return __builtin_clzll(x);
}

uint64_t NonZero(uint64_t bits) { return bits != 0 ? 1 : 0; }

// x shifted right by count >= 0; every bit shifted out is ORed into the lowest bit (the sticky
// bit), so that rounding at any position at least two bits higher sees the same thing as the
// exact value.
Uint128 ShiftRightJam128(Uint128 x, int64_t count) {
  assert(count >= 0);
  if (count == 0) return x;
  if (count < 64) {
    const int left = static_cast<int>(64 - count);
    const int right = static_cast<int>(count);
    const uint64_t lost = x.low << left;
    return {x.high >> right, (x.high << left) | (x.low >> right) | NonZero(lost)};
  }
  if (count == 64) return {0, x.high | NonZero(x.low)};
  if (count < 128) {
    const int left = static_cast<int>(128 - count);
    const int right = static_cast<int>(count - 64);
    const uint64_t lost = (x.high << left) | x.low;
    return {0, (x.high >> right) | NonZero(lost)};
  }
  return {0, NonZero(x.high | x.low)};
}

// floor((high * 2^64 + low) / divisor) for a divisor with its top bit set and high < divisor, so
// the quotient fits 64 bits; the remainder goes to *remainder. Long division in two 32-bit
// digits, each first estimated from the divisor's top half and then corrected (at most twice).
uint64_t Divide128By64(uint64_t high, uint64_t low, uint64_t divisor, uint64_t* remainder) {
  constexpr uint64_t kBase = uint64_t{1} << 32;
  const uint64_t divisor_high = divisor >> 32;
  const uint64_t divisor_low = divisor & 0xFFFFFFFF;
  const uint64_t low_high = low >> 32;
  const uint64_t low_low = low & 0xFFFFFFFF;

  uint64_t digit1 = high / divisor_high;
  uint64_t partial = high - digit1 * divisor_high;
  while (digit1 >= kBase || digit1 * divisor_low > ((partial << 32) | low_high)) {
    --digit1;
    partial += divisor_high;
    if (partial >= kBase) break;
  }
  // Modulo 2^64 the subtraction is exact: the true remainder is below the divisor.
  const uint64_t middle = ((high << 32) | low_high) - digit1 * divisor;

  uint64_t digit0 = middle / divisor_high;
  partial = middle - digit0 * divisor_high;
  while (digit0 >= kBase || digit0 * divisor_low > ((partial << 32) | low_low)) {
    --digit0;
    partial += divisor_high;
    if (partial >= kBase) break;
  }
  *remainder = ((middle << 32) | low_low) - digit0 * divisor;
  return (digit1 << 32) | digit0;
}

// ---- Layer 2: rounding and packing.

Extended Infinity(bool sign) {
  return Extended::FromBits(static_cast<uint16_t>((sign ? 0x8000 : 0) | kMaxExponent), kLeadingBit);
}

Extended Zero(bool sign) { return Extended::FromBits(sign ? 0x8000 : 0, 0); }

// The value (significand + extra / 2^64) * 2^(exponent - 16383 - 63), with the significand's top
// bit set and the exponent unbounded, rounded once to nearest-even. Below the normal range the
// significand is first shifted onto the grid of the smallest denormal, 2^-16445, as the x87 does
// with underflow masked; a rounding carry out of a denormal lands on the smallest normal.
Extended RoundAndPack(bool sign, int32_t exponent, uint64_t significand, uint64_t extra,
                      ExtendedFlags& flags) {
  if (exponent <= 0) {
    const Uint128 shifted = ShiftRightJam128({significand, extra}, int64_t{1} - exponent);
    significand = shifted.high;
    extra = shifted.low;
    exponent = 0;
  }
  if (extra > kHalf || (extra == kHalf && (significand & 1) != 0)) {
    ++significand;
    if (significand == 0) {
      significand = kLeadingBit;
      ++exponent;
    } else if (exponent == 0 && significand == kLeadingBit) {
      exponent = 1;
    }
  }
  if (exponent >= kMaxExponent) {
    flags.overflow = true;
    return Infinity(sign);
  }
  return Extended::FromBits(static_cast<uint16_t>((sign ? 0x8000 : 0) | exponent), significand);
}

// ---- Layer 3: the operations.

enum class Kind { kZero, kFinite, kInfinity, kQuietNaN, kSignalingNaN, kUnsupported };

// An operand taken apart. A finite one has its significand normalized (top bit set) and its
// exponent unbounded below, so denormals and pseudo-denormals need no more special cases.
struct Operand {
  Kind kind;
  bool sign;
  int32_t exponent;
  uint64_t significand;
};

Operand Unpack(Extended x) {
  const int32_t biased = x.biased_exponent();
  const uint64_t significand = x.significand();
  Operand operand{Kind::kFinite, x.sign(), biased, significand};
  if (biased == kMaxExponent) {
    // With the explicit bit clear these are pseudo-infinities and pseudo-NaNs, which the x87
    // (since the 387) refuses.
    if ((significand & kLeadingBit) == 0) {
      operand.kind = Kind::kUnsupported;
    } else if (significand == kLeadingBit) {
      operand.kind = Kind::kInfinity;
    } else {
      operand.kind = (significand & kQuietBit) != 0 ? Kind::kQuietNaN : Kind::kSignalingNaN;
    }
  } else if (biased == 0) {
    if (significand == 0) {
      operand.kind = Kind::kZero;
    } else {
      // Denormals and pseudo-denormals alike weigh 2^(1 - 16383 - 63) per unit.
      const int shift = CountLeadingZeros64(significand);
      operand.exponent = 1 - shift;
      operand.significand = significand << shift;
    }
  } else if ((significand & kLeadingBit) == 0) {
    operand.kind = Kind::kUnsupported;  // an unnormal or pseudo-zero
  }
  return operand;
}

bool IsNaNKind(Kind kind) { return kind == Kind::kQuietNaN || kind == Kind::kSignalingNaN; }

Extended Quieted(Extended x) {
  return Extended::FromBits(x.sign_exponent(), x.significand() | kQuietBit);
}

// Handles every case in which an operand is a NaN or an unsupported encoding; returns false when
// neither is. An unsupported operand beats everything and gives the default NaN. Of two NaNs a
// quiet one beats a signalling one; between two of the same kind the larger significand wins,
// and on equal significands the positive one.
bool PropagateSpecialOperands(Extended a, const Operand& ua, Extended b, const Operand& ub,
                              ExtendedFlags& flags, Extended* result) {
  if (ua.kind == Kind::kUnsupported || ub.kind == Kind::kUnsupported) {
    flags.invalid = true;
    *result = kDefaultNaN;
    return true;
  }
  const bool a_nan = IsNaNKind(ua.kind);
  const bool b_nan = IsNaNKind(ub.kind);
  if (!a_nan && !b_nan) return false;
  if (ua.kind == Kind::kSignalingNaN || ub.kind == Kind::kSignalingNaN) flags.invalid = true;
  if (a_nan && b_nan) {
    if (ua.kind != ub.kind) {
      *result = ua.kind == Kind::kQuietNaN ? a : b;
    } else if (a.significand() != b.significand()) {
      *result = Quieted(a.significand() > b.significand() ? a : b);
    } else {
      *result = Quieted(a.sign() ? b : a);
    }
  } else {
    *result = Quieted(a_nan ? a : b);
  }
  return true;
}

Extended InvalidOperation(ExtendedFlags& flags) {
  flags.invalid = true;
  return kDefaultNaN;
}

// |a| + |b| for finite non-zero operands with a.exponent >= b.exponent.
Extended AddMagnitudes(bool sign, const Operand& a, const Operand& b, ExtendedFlags& flags) {
  const Uint128 shifted = ShiftRightJam128({b.significand, 0}, int64_t{a.exponent} - b.exponent);
  const uint64_t sum = a.significand + shifted.high;
  if (sum >= a.significand) return RoundAndPack(sign, a.exponent, sum, shifted.low, flags);
  // Carry out of bit 63: one more shift, keeping the lost bit sticky.
  const uint64_t extra = (sum << 63) | (shifted.low >> 1) | (shifted.low & 1);
  return RoundAndPack(sign, a.exponent + 1, kLeadingBit | (sum >> 1), extra, flags);
}

// |a| - |b| for finite non-zero operands with |a| > |b|. With an exponent difference of 0 or 1
// nothing is lost in the alignment and cancellation is exact; with 2 or more the difference
// keeps at least 63 of its top bits, so the normalizing shift is at most one place and the
// sticky bit stays far below the rounding bit.
Extended SubtractMagnitudes(bool sign, const Operand& a, const Operand& b, ExtendedFlags& flags) {
  const Uint128 shifted = ShiftRightJam128({b.significand, 0}, int64_t{a.exponent} - b.exponent);
  uint64_t low = 0 - shifted.low;
  uint64_t high = a.significand - shifted.high - NonZero(shifted.low);
  int32_t exponent = a.exponent;
  if (high == 0) {
    high = low;
    low = 0;
    exponent -= 64;
  }
  const int shift = CountLeadingZeros64(high);
  if (shift != 0) {
    high = (high << shift) | (low >> (64 - shift));
    low <<= shift;
    exponent -= shift;
  }
  return RoundAndPack(sign, exponent, high, low, flags);
}

bool MagnitudeLess(const Operand& a, const Operand& b) {
  return a.exponent != b.exponent ? a.exponent < b.exponent : a.significand < b.significand;
}

Extended AddOrSubtract(Extended a, Extended b, bool subtract, ExtendedFlags& flags) {
  const Operand ua = Unpack(a);
  Operand ub = Unpack(b);
  Extended result;
  if (PropagateSpecialOperands(a, ua, b, ub, flags, &result)) return result;
  ub.sign = ub.sign != subtract;

  if (ua.kind == Kind::kInfinity || ub.kind == Kind::kInfinity) {
    if (ua.kind != Kind::kInfinity) return Infinity(ub.sign);
    if (ub.kind != Kind::kInfinity || ua.sign == ub.sign) return Infinity(ua.sign);
    return InvalidOperation(flags);
  }
  if (ua.kind == Kind::kZero && ub.kind == Kind::kZero) return Zero(ua.sign && ub.sign);
  // Adding zero still normalizes: a pseudo-denormal comes back as the normal of equal value.
  if (ua.kind == Kind::kZero) return RoundAndPack(ub.sign, ub.exponent, ub.significand, 0, flags);
  if (ub.kind == Kind::kZero) return RoundAndPack(ua.sign, ua.exponent, ua.significand, 0, flags);

  const bool b_larger = MagnitudeLess(ua, ub);
  const Operand& larger = b_larger ? ub : ua;
  const Operand& smaller = b_larger ? ua : ub;
  if (ua.sign == ub.sign) return AddMagnitudes(ua.sign, larger, smaller, flags);
  if (!MagnitudeLess(smaller, larger)) return Zero(false);  // exact cancellation gives +0
  return SubtractMagnitudes(larger.sign, larger, smaller, flags);
}

}  // namespace

Extended Extended::FromBytes(const uint8_t bytes[10]) {
  uint64_t significand = 0;
  for (int i = 7; i >= 0; --i) significand = (significand << 8) | bytes[i];
  const uint16_t sign_exponent = static_cast<uint16_t>(bytes[8] | (bytes[9] << 8));
  return FromBits(sign_exponent, significand);
}

void Extended::ToBytes(uint8_t bytes[10]) const {
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(significand_ >> (8 * i));
  bytes[8] = static_cast<uint8_t>(sign_exponent_);
  bytes[9] = static_cast<uint8_t>(sign_exponent_ >> 8);
}

Extended Add(Extended a, Extended b, ExtendedFlags& flags) {
  return AddOrSubtract(a, b, false, flags);
}

Extended Subtract(Extended a, Extended b, ExtendedFlags& flags) {
  return AddOrSubtract(a, b, true, flags);
}

Extended Multiply(Extended a, Extended b, ExtendedFlags& flags) {
  const Operand ua = Unpack(a);
  const Operand ub = Unpack(b);
  Extended result;
  if (PropagateSpecialOperands(a, ua, b, ub, flags, &result)) return result;
  const bool sign = ua.sign != ub.sign;
  if (ua.kind == Kind::kInfinity || ub.kind == Kind::kInfinity) {
    if (ua.kind == Kind::kZero || ub.kind == Kind::kZero) return InvalidOperation(flags);
    return Infinity(sign);
  }
  if (ua.kind == Kind::kZero || ub.kind == Kind::kZero) return Zero(sign);

  // Both significands lie in [2^63, 2^64), so the product lies in [2^126, 2^128): its top bit
  // is bit 127 or bit 126.
  Uint128 product = Multiply64x64(ua.significand, ub.significand);
  int32_t exponent = ua.exponent + ub.exponent - Extended::kExponentBias + 1;
  if ((product.high & kLeadingBit) == 0) {
    product.high = (product.high << 1) | (product.low >> 63);
    product.low <<= 1;
    --exponent;
  }
  return RoundAndPack(sign, exponent, product.high, product.low, flags);
}

Extended Divide(Extended a, Extended b, ExtendedFlags& flags) {
  const Operand ua = Unpack(a);
  const Operand ub = Unpack(b);
  Extended result;
  if (PropagateSpecialOperands(a, ua, b, ub, flags, &result)) return result;
  const bool sign = ua.sign != ub.sign;
  if (ua.kind == Kind::kInfinity) {
    return ub.kind == Kind::kInfinity ? InvalidOperation(flags) : Infinity(sign);
  }
  if (ub.kind == Kind::kInfinity) return Zero(sign);
  if (ub.kind == Kind::kZero) {
    if (ua.kind == Kind::kZero) return InvalidOperation(flags);
    flags.divide_by_zero = true;
    return Infinity(sign);
  }
  if (ua.kind == Kind::kZero) return Zero(sign);

  // Dividend scaled so that the quotient lies in [2^63, 2^64): by 2^64 when its significand is
  // below the divisor's, else by 2^63.
  int32_t exponent = ua.exponent - ub.exponent + Extended::kExponentBias;
  uint64_t high = ua.significand;
  uint64_t low = 0;
  if (ua.significand < ub.significand) {
    --exponent;
  } else {
    low = high << 63;
    high >>= 1;
  }
  uint64_t remainder = 0;
  const uint64_t quotient = Divide128By64(high, low, ub.significand, &remainder);
  // The remainder's fraction of the divisor, coded as below, at or above one half: that is all
  // that rounding at this or any higher position needs.
  uint64_t extra = 0;
  if (remainder != 0) {
    const uint64_t complement = ub.significand - remainder;
    extra = remainder < complement ? 1 : remainder == complement ? kHalf : kHalf | 1;
  }
  return RoundAndPack(sign, exponent, quotient, extra, flags);
}

Extended RoundToIntegral(Extended x, ExtendedFlags& flags) {
  const Operand ux = Unpack(x);
  switch (ux.kind) {
    case Kind::kUnsupported:
      return InvalidOperation(flags);
    case Kind::kSignalingNaN:
      flags.invalid = true;
      return Quieted(x);
    case Kind::kQuietNaN:
    case Kind::kInfinity:
    case Kind::kZero:
      return x;
    case Kind::kFinite:
      break;
  }
  // Value = significand * 2^(unbiased - 63); the fraction is the low 63 - unbiased bits.
  const int32_t unbiased = ux.exponent - Extended::kExponentBias;
  if (unbiased >= 63) return x;
  if (unbiased < -1) return Zero(ux.sign);
  if (unbiased == -1) {
    // In [0.5, 1): exactly one half goes to the even 0.
    if (ux.significand == kLeadingBit) return Zero(ux.sign);
    return Extended::FromBits(
        static_cast<uint16_t>((ux.sign ? 0x8000 : 0) | Extended::kExponentBias), kLeadingBit);
  }
  const int fraction_bits = 63 - unbiased;
  const uint64_t unit = uint64_t{1} << fraction_bits;
  const uint64_t fraction = ux.significand & (unit - 1);
  const uint64_t half = unit >> 1;
  uint64_t integral = ux.significand - fraction;
  int32_t exponent = ux.exponent;
  if (fraction > half || (fraction == half && (integral & unit) != 0)) {
    integral += unit;
    if (integral == 0) {  // carried out of bit 63
      integral = kLeadingBit;
      ++exponent;
    }
  }
  return Extended::FromBits(static_cast<uint16_t>((ux.sign ? 0x8000 : 0) | exponent), integral);
}

// Encodings the x87 refuses count as NaNs here and give 0.
uint64_t ToUint64(Extended x) {
  const Operand ux = Unpack(x);
  switch (ux.kind) {
    case Kind::kZero:
    case Kind::kQuietNaN:
    case Kind::kSignalingNaN:
    case Kind::kUnsupported:
      return 0;
    case Kind::kInfinity:
      return ux.sign ? 0 : UINT64_MAX;
    case Kind::kFinite:
      break;
  }
  if (ux.sign) return 0;
  const int32_t unbiased = ux.exponent - Extended::kExponentBias;
  if (unbiased < 0) return 0;
  if (unbiased >= 64) return UINT64_MAX;
  return ux.significand >> (63 - unbiased);
}

namespace {

enum class Order { kLess, kEqual, kGreater, kUnordered };

// Unsupported encodings compare unordered, as NaNs do, since the x87 refuses them.
Order Compare(Extended a, Extended b) {
  const Operand ua = Unpack(a);
  const Operand ub = Unpack(b);
  if (ua.kind == Kind::kUnsupported || ub.kind == Kind::kUnsupported || IsNaNKind(ua.kind) ||
      IsNaNKind(ub.kind)) {
    return Order::kUnordered;
  }
  const bool a_zero = ua.kind == Kind::kZero;
  const bool b_zero = ub.kind == Kind::kZero;
  if (a_zero && b_zero) return Order::kEqual;
  // Signs decide unless both are the same; a zero counts as having the other operand's
  // opposite sign.
  const bool a_negative = a_zero ? !ub.sign : ua.sign;
  const bool b_negative = b_zero ? !ua.sign : ub.sign;
  if (a_negative != b_negative) return a_negative ? Order::kLess : Order::kGreater;
  // Same sign, neither zero. Infinities carry exponent 0x7FFF and so order above all finite
  // values; normalized denormals carry exponents below 1.
  if (ua.exponent == ub.exponent && ua.significand == ub.significand) return Order::kEqual;
  const bool magnitude_less = MagnitudeLess(ua, ub);
  return magnitude_less != ua.sign ? Order::kLess : Order::kGreater;
}

}  // namespace

bool Less(Extended a, Extended b) { return Compare(a, b) == Order::kLess; }

bool LessOrEqual(Extended a, Extended b) {
  const Order order = Compare(a, b);
  return order == Order::kLess || order == Order::kEqual;
}

bool Equal(Extended a, Extended b) { return Compare(a, b) == Order::kEqual; }

}  // namespace realcheck
