// Arbitrary bytes, cut to the 255 of a token, through ParseNumber and FormatNumber. Checks
// properties rather than survival alone: every text is 1 to 45 characters in the formatter's
// alphabet, the text of a finite value is itself a number, and on x86 the accepted value and
// its text are those the x87 computes with the same steps. The first ten bytes are also
// formatted as a raw value, so NaNs, infinities and unnormals reach the formatter.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "library/numbers/extended.h"
#include "library/numbers/number_text.h"
#include "library/numbers/powers_of_ten.h"
#include "library/text/short_text.h"
#include "tests/support/numbers/x87_oracle.h"

namespace realcheck {
namespace {

[[noreturn]] void Fail(std::string_view what, std::string_view token, Extended x,
                       std::string_view detail) {
  std::fprintf(stderr, "number_text_fuzzer: %.*s; value 0x%04X:0x%016llX; %.*s; token:",
               static_cast<int>(what.size()), what.data(), static_cast<unsigned>(x.sign_exponent()),
               static_cast<unsigned long long>(x.significand()), static_cast<int>(detail.size()),
               detail.data());
  for (char c : token)
    std::fprintf(stderr, " %02X", static_cast<unsigned>(static_cast<uint8_t>(c)));
  std::fprintf(stderr, "\n");
  std::abort();
}

void CheckText(const ShortText& text, std::string_view token, Extended x) {
  if (text.empty() || text.size() > 45) Fail("text length outside 1..45", token, x, text.view());
  for (char c : text.view()) {
    const bool allowed =
        c == ' ' || c == '-' || c == '+' || c == '.' || c == 'E' || (c >= '0' && c <= '9');
    if (!allowed) Fail("character outside the formatter's alphabet", token, x, text.view());
  }
  // A finite value comfortably inside the range writes a text that reads back as a number.
  const bool finite =
      x.biased_exponent() < 0x7FF0 && (x.biased_exponent() == 0 || (x.significand() >> 63) != 0);
  if (finite && !ParseNumber(text).accepted) {
    Fail("the text of a finite value is not a number", token, x, text.view());
  }
}

using x87::BitsOf;

// The x87 oracle, where the unit can serve as one.
const x87::LargePowers* Oracle() {
  static const x87::LargePowers* const powers = [] {
    if (!x87::X87Unavailable().empty()) return static_cast<x87::LargePowers*>(nullptr);
    static x87::LargePowers library = x87::LargePowersOf(kLargePowersOfTen);
    const x87::LargePowers literal = x87::LiteralLargePowers();
    for (int i = 0; i < 10; ++i) {
      if (!(x87::ToBits(library.power[i]) == x87::ToBits(literal.power[i]))) {
        Fail("a power of ten differs from the compiler's literal", "", kLargePowersOfTen[i], "");
      }
    }
    return &library;
  }();
  return powers;
}

}  // namespace
}  // namespace realcheck

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace realcheck;
  const std::string_view token(reinterpret_cast<const char*>(data),
                               size < ShortText::kMaxLength ? size : ShortText::kMaxLength);
  const ParsedNumber parsed = ParseNumber(ShortText(token));
  ShortText text;
  if (parsed.accepted) {
    text = FormatNumber(parsed.value);
    CheckText(text, token, parsed.value);
  }

  Extended raw;
  if (size >= 10) {
    uint64_t significand = 0;
    for (int i = 7; i >= 0; --i) significand = significand << 8 | data[i];
    raw = Extended::FromBits(static_cast<uint16_t>(data[8] | data[9] << 8), significand);
    CheckText(FormatNumber(raw), token, raw);
  }

  if (const x87::LargePowers* powers = Oracle()) {
    const x87::OracleParse expected = x87::Parse(token, *powers);
    if (parsed.accepted != expected.accepted) {
      Fail(parsed.accepted ? "accepted, the x87 rejects" : "rejected, the x87 accepts", token,
           parsed.value, "");
    }
    if (parsed.accepted) {
      if (!(BitsOf(parsed.value) == expected.value)) {
        char detail[48];
        std::snprintf(detail, sizeof detail, "the x87 gives 0x%04X:0x%016llX",
                      static_cast<unsigned>(expected.value.sign_exponent),
                      static_cast<unsigned long long>(expected.value.significand));
        Fail("value differs from the x87", token, parsed.value, detail);
      }
      const std::string expected_text = x87::Format(expected.value, *powers);
      if (text.view() != expected_text) {
        Fail("text differs from the x87", token, parsed.value,
             std::string(text.view()) + "|" + expected_text);
      }
    }
    if (size >= 10) {
      const std::string expected_text = x87::Format(BitsOf(raw), *powers);
      const ShortText raw_text = FormatNumber(raw);
      if (raw_text.view() != expected_text) {
        Fail("text of the raw value differs from the x87", token, raw,
             std::string(raw_text.view()) + "|" + expected_text);
      }
    }
  }
  return 0;
}
