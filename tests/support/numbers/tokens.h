// The one generator of number tokens: tokens across the whole number syntax, weighted towards the
// places where parsing, scaling and rounding can go wrong (2^64, the ends of the range, exponents
// at the syntax's limits, ties of the decimal value), and tokens that are almost numbers (pieces
// where the rules meet, number characters in any order, one edit away from a number, any bytes).
// Integers only, so that every platform makes the same tokens from the same seed. A token is at
// most 255 bytes, the longest a stream lets through, and may be empty.
#ifndef REALCHECK_TESTS_SUPPORT_NUMBERS_TOKENS_H_
#define REALCHECK_TESTS_SUPPORT_NUMBERS_TOKENS_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>

#include "tests/support/random.h"

namespace realcheck::support {

class TokenGenerator {
 public:
  static constexpr size_t kMaxLength = 255;

  explicit TokenGenerator(uint64_t seed) : random_(seed) {}

  std::string Next() {
    std::string token;
    switch (Below(16)) {
      case 0:
        token = Digits(Length());
        break;
      case 1:
      case 2:
        token = Number();
        break;
      case 3:
        token = Mantissa() + ExponentLetter() + ExponentSign() + Hexadecimal();
        break;
      case 4:
        token = NearTwoToThe64();
        break;
      case 5:
        token = NearRangeEnds();
        break;
      case 6:
        token = Garbage();
        break;
      case 7:
      case 8:
        token = Mutated(Number());
        break;
      case 9:
        token = Pieces();
        break;
      case 10:
        token = Shuffled();
        break;
      case 11:
      case 12:
        token = HardRounding();
        break;
      default:
        token = NumberLike();
        break;
    }
    if (token.size() > kMaxLength) token.resize(kMaxLength);
    return token;
  }

 private:
  uint64_t Below(uint64_t bound) { return random_.Below(bound); }
  bool OneIn(uint64_t n) { return random_.OneIn(n); }
  char Pick(std::string_view chars) { return random_.Pick(chars); }

  size_t Length() {
    switch (Below(4)) {
      case 0:
        return 1 + Below(4);
      case 1:
        return 1 + Below(20);
      case 2:
        return 15 + Below(10);  // around the 19 to 20 digits of 2^64
      default:
        return 1 + Below(255);
    }
  }

  std::string Digits(size_t count) {
    std::string digits;
    const bool sparse = OneIn(4);  // mostly zeros, for exact and tie cases
    for (size_t i = 0; i < count; ++i) {
      const uint64_t digit = sparse ? (OneIn(5) ? 1 + Below(9) : 0) : Below(10);
      digits += static_cast<char>('0' + digit);
    }
    return digits;
  }

  std::string Sign() {
    switch (Below(4)) {
      case 0:
        return "+";
      case 1:
        return "-";
      default:
        return "";
    }
  }

  std::string ExponentSign() {
    switch (Below(3)) {
      case 0:
        return "+";
      case 1:
        return "-";
      default:
        return "";
    }
  }

  std::string ExponentLetter() { return OneIn(2) ? "e" : "E"; }

  std::string Mantissa() {
    std::string text(OneIn(8) ? Below(3) : 0, ' ');
    text += Sign();
    switch (Below(4)) {
      case 0:
        return text + Digits(Length());
      case 1:
        return text + "." + Digits(Length());
      case 2:
        return text + Digits(Length()) + ".";
      default:
        return text + Digits(Length()) + "." + Digits(Length());
    }
  }

  // Decimal exponents around the limits of the syntax and of the range.
  std::string DecimalExponent() {
    static constexpr int kCentres[] = {0,    18,   300,  4096, 4700, 4915,
                                       4932, 4951, 4998, 8192, 9999, 65536};
    int64_t value = 0;
    if (OneIn(6)) {
      value = static_cast<int64_t>(Below(6000));
    } else {
      value = kCentres[Below(std::size(kCentres))] + static_cast<int64_t>(Below(41)) - 20;
    }
    if (value < 0) value = -value;
    std::string text = std::string(OneIn(6) ? Below(30) : 0, '0') + std::to_string(value);
    if (OneIn(40)) text += Digits(1 + Below(30));  // very long exponents
    return text;
  }

  std::string Hexadecimal() {
    static constexpr uint32_t kCentres[] = {0,          1,          0x1386, 0xFFFFEC7A, 0xFFFFFFFF,
                                            0x7FFFFFFF, 0x80000000, 0x1000, 0x133F,     0xFFFFECC1};
    uint32_t word = 0;
    if (OneIn(5)) {
      word = static_cast<uint32_t>(random_.Next());
    } else {
      word = kCentres[Below(std::size(kCentres))] + static_cast<uint32_t>(Below(9)) - 4u;
    }
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, OneIn(2) ? "%X" : "%x", static_cast<unsigned>(word));
    // Appended piece by piece: GCC 12 at -O3 warns of an overlap in "$" + std::string.
    std::string text = "$";
    text.append(OneIn(3) ? Below(12) : 0, '0');
    text += buffer;
    if (OneIn(8)) text += Pick("0123456789abcdefABCDEF");  // 33 bits
    return text;
  }

  std::string Number() {
    std::string text = Mantissa();
    if (OneIn(4)) return text;
    text += ExponentLetter() + ExponentSign();
    return text + (OneIn(5) ? Hexadecimal() : DecimalExponent());
  }

  // 2^64 - 4 to 2^64 + 4 and 2^65 - 1, with the point moved and the exponent making up for it.
  std::string NearTwoToThe64() {
    static constexpr const char* kCentres[] = {"18446744073709551612", "18446744073709551614",
                                               "18446744073709551616", "18446744073709551619",
                                               "36893488147419103231", "9223372036854775807",
                                               "9223372036854775809"};
    std::string digits = kCentres[Below(std::size(kCentres))];
    digits.back() = static_cast<char>('0' + Below(10));
    const size_t point = Below(digits.size() + 1);
    const int shift = static_cast<int>(digits.size() - point);
    std::string text = Sign() + digits.substr(0, point) + "." + digits.substr(point);
    if (shift != 0 || OneIn(2)) text += 'e' + std::to_string(shift);
    return text;
  }

  // The largest finite value, the smallest denormal and the underflow boundaries.
  std::string NearRangeEnds() {
    switch (Below(4)) {
      case 0:
        return Sign() + "1.18973149535723176" + Digits(Below(5)) + "e4932";
      case 1:
        return Sign() + Digits(1 + Below(25)) + "e-" + std::to_string(4930 + Below(50));
      case 2:
        return Sign() + "0." + Digits(1 + Below(40)) + "e" + std::to_string(4920 + Below(40));
      default:
        return Sign() + Digits(1 + Below(3)) + "." + Digits(Below(8)) + "e-" +
               std::to_string(4940 + Below(30));
    }
  }

  // The digits of a value near a boundary that the rounding of the accumulator or of the
  // scaling must get exactly right: 17 to 24 significant digits around an exponent of either
  // end, now and then a run of 9s or 0s with a final 5 (ties and near-ties).
  std::string HardRounding() {
    std::string token = OneIn(2) ? "-" : "";
    token += static_cast<char>('1' + Below(9));
    token += '.';
    for (uint64_t n = 16 + Below(8); n > 0; --n) token += static_cast<char>('0' + Below(10));
    if (OneIn(2)) token.append(Below(6), OneIn(2) ? '9' : '0');
    if (OneIn(3)) token += '5';
    static constexpr int kBases[] = {0, 18, -18, 36, -36, 308, -308, 4931, -4931, -4950, -4960};
    const int exponent = kBases[Below(std::size(kBases))] + static_cast<int>(Below(21)) - 10;
    return token + "e" + std::to_string(exponent);
  }

  // A length for a run of digits: mostly short, sometimes past the 64-bit accumulator, now and
  // then long enough to fill the whole token.
  uint64_t RunLength() {
    switch (Below(8)) {
      case 0:
        return 0;
      case 1:
      case 2:
      case 3:
        return 1 + Below(6);
      case 4:
      case 5:
        return 15 + Below(8);  // around 2^64
      case 6:
        return Below(40);
      default:
        return Below(240);
    }
  }

  std::string Run() {
    std::string digits;
    for (uint64_t n = RunLength(); n > 0; --n) digits += static_cast<char>('0' + Below(10));
    return digits;
  }

  // A number with every part optional, the exponent's digits at times missing, and now and then
  // one character wrong.
  std::string NumberLike() {
    std::string token;
    if (OneIn(16)) token.append(1 + Below(3), ' ');
    if (OneIn(3)) token += Pick("+-");
    if (OneIn(64)) token += Pick("+-");
    token += Run();
    if (Below(3) != 0) token += '.' + Run();
    if (Below(3) != 0) {
      token += Pick("eE");
      if (Below(3) != 0) token += Pick("+-");
      if (OneIn(4)) {
        token += OneIn(32) ? "$" : Hexadecimal();
      } else if (!OneIn(32)) {
        token += DecimalExponent();
      }
    }
    if (OneIn(24)) {
      const size_t at = Below(token.size() + 1);
      token.insert(at, 1, Pick(".,eE+-$xX:aAfF\x1a\x7f\x80\xff"));
    }
    return token;
  }

  // Pieces where the rules meet and that reach the exponent limits and the edge of the range,
  // up to nine of them.
  std::string Pieces() {
    static constexpr std::string_view kPieces[] = {"0",        "1",
                                                   "9",        "5",
                                                   ".",        "+",
                                                   "-",        "e",
                                                   "E",        "$",
                                                   "A",        "f",
                                                   "F",        "x",
                                                   " ",        "\x1a",
                                                   "4998",     "4999",
                                                   "4932",     "4933",
                                                   "-4951",    "FFFFFFFF",
                                                   "80000000", "00000000",
                                                   "1387",     "99999999999999999999",
                                                   "\xff",     std::string_view("\0", 1)};
    std::string token;
    for (uint64_t n = Below(10); n > 0; --n) token += kPieces[Below(std::size(kPieces))];
    return token;
  }

  // Characters of numbers in any order.
  std::string Shuffled() {
    std::string token;
    for (uint64_t n = 1 + Below(12); n > 0; --n) token += Pick("0123456789+-.eE$aF ");
    return token;
  }

  std::string Garbage() {
    static constexpr std::string_view kAlphabet = "0123456789.+-eE$aAfFxX ,\t";
    std::string text;
    const size_t length = 1 + Below(OneIn(10) ? 255 : 12);
    for (size_t i = 0; i < length; ++i) {
      text += OneIn(10) ? static_cast<char>(Below(256)) : kAlphabet[Below(kAlphabet.size())];
    }
    return text;
  }

  std::string Mutated(std::string text) {
    static constexpr std::string_view kAlphabet = "0123456789.+-eE$ x";
    const uint64_t edits = 1 + Below(3);
    for (uint64_t i = 0; i < edits; ++i) {
      const size_t at = Below(text.size() + 1);
      const char c = kAlphabet[Below(kAlphabet.size())];
      switch (Below(3)) {
        case 0:
          text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), c);
          break;
        case 1:
          if (at < text.size()) text.erase(at, 1);
          break;
        default:
          if (at < text.size()) text[at] = c;
          break;
      }
    }
    return text;
  }

  Random random_;
};

}  // namespace realcheck::support

#endif  // REALCHECK_TESTS_SUPPORT_NUMBERS_TOKENS_H_
