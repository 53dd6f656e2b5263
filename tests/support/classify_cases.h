// The classifying of realcheck-compare's reader: its plain definition, each form's results,
// and the table of bytes over which every form is held against the portable one and that against
// the plain test (counts of blocks where the forms' counting and pairing of blocks turn, every
// byte value at every place, mixed runs). For the unit tests, and for the builds of other
// platforms, whose forms run under their emulators (tests/cross/classify_check.cc).
#ifndef REALCHECK_TESTS_SUPPORT_CLASSIFY_CASES_H_
#define REALCHECK_TESTS_SUPPORT_CLASSIFY_CASES_H_

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "library/compare/token_reader.h"
#include "tests/support/random.h"

namespace realcheck::support {

using compare::BlocksSummary;
using compare::ClassifyUnit;
using compare::kChunkBytes;

struct Classified {
  std::vector<uint64_t> space;
  std::vector<uint64_t> newline;  // the plain test's only: the forms count the line feeds
  uint64_t newlines = 0;
  uint64_t every = ~uint64_t{0};
};

inline Classified ClassifyAll(ClassifyUnit unit, const std::string& bytes) {
  const size_t blocks = bytes.size() / 64;
  Classified out;
  // One word more after the blocks, to see that no form writes past them.
  out.space.assign(blocks + 1, 0x5A5A5A5A5A5A5A5A);
  const BlocksSummary summary =
      compare::ClassifyBlocks(unit, bytes.data(), blocks, out.space.data());
  out.newlines = summary.newlines;
  out.every = summary.every;
  return out;
}

// The plain test of each byte.
inline Classified Plainly(const std::string& bytes) {
  const size_t blocks = bytes.size() / 64;
  Classified out;
  out.space.assign(blocks + 1, 0x5A5A5A5A5A5A5A5A);
  out.newline.assign(blocks + 1, 0x5A5A5A5A5A5A5A5A);
  for (size_t k = 0; k < blocks; ++k) {
    out.space[k] = out.newline[k] = 0;
    for (size_t i = 0; i < 64; ++i) {
      const auto c = static_cast<uint8_t>(bytes[64 * k + i]);
      out.space[k] |= uint64_t{compare::IsSpace(c)} << i;
      out.newline[k] |= uint64_t{c == '\n'} << i;
      out.newlines += c == '\n' ? 1 : 0;
    }
    out.every &= out.space[k];
  }
  return out;
}

struct ClassifyRow {
  const char* name;
  std::string (*make)();
};
// For the suites' names of the rows.
inline void PrintTo(const ClassifyRow& row, std::ostream* os) { *os << row.name; }

inline std::string Filled(size_t blocks, char c) { return std::string(64 * blocks, c); }

inline std::string WithByte(std::string bytes, size_t at, char c) {
  bytes[at] = c;
  return bytes;
}

inline std::string Whitespace(size_t blocks) {
  std::string bytes(64 * blocks, ' ');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = " \t\n\v\f\r"[i * 5 % 6];
  return bytes;
}

// Every byte value at every place of a block, over runs of each filler.
inline std::string EveryByteEverywhere() {
  std::string bytes;
  for (const char filler : {'x', ' ', '\n', '\t', '\0', '\x80'}) {
    for (int c = 0; c < 256; ++c) {
      std::string block(64, filler);
      block[static_cast<size_t>(c) % 64] = static_cast<char>(c);
      block[(static_cast<size_t>(c) * 7 + 3) % 64] = static_cast<char>(255 - c);
      bytes += block;
    }
  }
  return bytes;
}

inline std::string Mixed(uint64_t seed, size_t blocks) {
  Random random(seed);
  std::string bytes(64 * blocks, ' ');
  const int space_odds = random.Int(1, 8);
  for (char& c : bytes) {
    c = random.OneIn(static_cast<uint64_t>(space_odds)) ? static_cast<char>(random.Below(256))
                                                        : random.Pick(" \t\n\v\f\r");
  }
  return bytes;
}

inline const ClassifyRow kClassifyRows[] = {
    {"NoBlock", [] { return std::string(); }},
    {"OneBlockOfLineFeeds", [] { return Filled(1, '\n'); }},
    // The SSE2 form counts line feeds in byte lanes, summed every 63 blocks.
    {"SixtyTwoBlocksOfLineFeeds", [] { return Filled(62, '\n'); }},
    {"SixtyThreeBlocksOfLineFeeds", [] { return Filled(63, '\n'); }},
    {"SixtyFourBlocksOfLineFeeds", [] { return Filled(64, '\n'); }},
    // The AVX2 form, every 127.
    {"HundredTwentySixBlocksOfLineFeeds", [] { return Filled(126, '\n'); }},
    {"HundredTwentySevenBlocksOfLineFeeds", [] { return Filled(127, '\n'); }},
    {"HundredTwentyEightBlocksOfLineFeeds", [] { return Filled(128, '\n'); }},
    {"AChunkOfLineFeeds", [] { return Filled(kChunkBytes / 64, '\n'); }},
    {"AChunkOfTabs", [] { return Filled(kChunkBytes / 64, '\t'); }},
    {"AChunkOfLetters", [] { return Filled(kChunkBytes / 64, 'q'); }},
    // The forms take blocks in twos, and tell whether all of them are whitespace.
    {"ThreeBlocksOfWhitespace", [] { return Whitespace(3); }},
    {"WhitespaceAndALetterFirst", [] { return WithByte(Whitespace(129), 0, 'x'); }},
    {"WhitespaceAndALetterLast", [] { return WithByte(Whitespace(129), 64 * 129 - 1, 'x'); }},
    {"WhitespaceAndALetterInTheOddBlock",
     [] { return WithByte(Whitespace(127), 64 * 126 + 5, 'x'); }},
    {"EveryByteEverywhere", EveryByteEverywhere},
    {"MixedOneBlock", [] { return Mixed(1, 1); }},
    {"MixedSixtyFiveBlocks", [] { return Mixed(2, 65); }},
    {"MixedOddCount", [] { return Mixed(3, 127); }},
    {"MixedChunk", [] { return Mixed(4, kChunkBytes / 64); }},
};

// The forms besides the portable one, each where the build and the processor have its unit.
struct ClassifyForm {
  ClassifyUnit unit;
  const char* name;
};
inline const ClassifyForm kClassifyForms[] = {
    {ClassifyUnit::kSse2, "sse2"}, {ClassifyUnit::kAvx2, "avx2"}, {ClassifyUnit::kNeon, "neon"}};

}  // namespace realcheck::support

#endif  // REALCHECK_TESTS_SUPPORT_CLASSIFY_CASES_H_
