// The forms of the chunk classifying of realcheck-compare's reader, each held against the portable
// one and that against the plain test of each byte, over counts of blocks and places of bytes.
#include "library/compare/token_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/random.h"

namespace realcheck::compare {
namespace {

struct Classified {
  std::vector<uint64_t> space;
  std::vector<uint64_t> newline;
  uint64_t newlines = 0;
};

Classified ClassifyAll(ClassifyUnit unit, const std::string& bytes) {
  const size_t blocks = bytes.size() / 64;
  Classified out;
  // One word more on each side of the blocks, to see that no form writes past them.
  out.space.assign(blocks + 1, 0x5A5A5A5A5A5A5A5A);
  out.newline.assign(blocks + 1, 0x5A5A5A5A5A5A5A5A);
  out.newlines = ClassifyBlocks(unit, bytes.data(), blocks, out.space.data(), out.newline.data());
  return out;
}

// The plain test of each byte.
Classified Plainly(const std::string& bytes) {
  const size_t blocks = bytes.size() / 64;
  Classified out;
  out.space.assign(blocks + 1, 0x5A5A5A5A5A5A5A5A);
  out.newline.assign(blocks + 1, 0x5A5A5A5A5A5A5A5A);
  for (size_t k = 0; k < blocks; ++k) {
    out.space[k] = out.newline[k] = 0;
    for (size_t i = 0; i < 64; ++i) {
      const auto c = static_cast<uint8_t>(bytes[64 * k + i]);
      out.space[k] |= uint64_t{IsSpace(c)} << i;
      out.newline[k] |= uint64_t{c == '\n'} << i;
      out.newlines += c == '\n' ? 1 : 0;
    }
  }
  return out;
}

struct ClassifyRow {
  const char* name;
  std::string (*make)();
};

std::string Filled(size_t blocks, char c) { return std::string(64 * blocks, c); }

// Every byte value at every place of a block, over runs of each filler.
std::string EveryByteEverywhere() {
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

std::string Mixed(uint64_t seed, size_t blocks) {
  support::Random random(seed);
  std::string bytes(64 * blocks, ' ');
  const int space_odds = random.Int(1, 8);
  for (char& c : bytes) {
    c = random.OneIn(static_cast<uint64_t>(space_odds)) ? static_cast<char>(random.Below(256))
                                                        : random.Pick(" \t\n\v\f\r");
  }
  return bytes;
}

const ClassifyRow kRows[] = {
    {"NoBlock", [] { return std::string(); }},
    {"OneBlockOfLineFeeds", [] { return Filled(1, '\n'); }},
    // The SSE2 form counts line feeds in byte lanes, summed every 63 blocks.
    {"SixtyTwoBlocksOfLineFeeds", [] { return Filled(62, '\n'); }},
    {"SixtyThreeBlocksOfLineFeeds", [] { return Filled(63, '\n'); }},
    {"SixtyFourBlocksOfLineFeeds", [] { return Filled(64, '\n'); }},
    {"AChunkOfLineFeeds", [] { return Filled(kChunkBytes / 64, '\n'); }},
    {"AChunkOfTabs", [] { return Filled(kChunkBytes / 64, '\t'); }},
    {"AChunkOfLetters", [] { return Filled(kChunkBytes / 64, 'q'); }},
    {"EveryByteEverywhere", EveryByteEverywhere},
    {"MixedOneBlock", [] { return Mixed(1, 1); }},
    {"MixedSixtyFiveBlocks", [] { return Mixed(2, 65); }},
    {"MixedOddCount", [] { return Mixed(3, 127); }},
    {"MixedChunk", [] { return Mixed(4, kChunkBytes / 64); }},
};

class ClassifyTest : public testing::TestWithParam<ClassifyRow> {};

TEST_P(ClassifyTest, PortableFormIsThePlainTest) {
  const std::string bytes = GetParam().make();
  const Classified plain = Plainly(bytes);
  const Classified portable = ClassifyAll(ClassifyUnit::kPortable, bytes);
  EXPECT_EQ(portable.space, plain.space);
  EXPECT_EQ(portable.newline, plain.newline);
  EXPECT_EQ(portable.newlines, plain.newlines);
}

TEST_P(ClassifyTest, EveryFormHereIsThePortableOne) {
  const std::string bytes = GetParam().make();
  const Classified portable = ClassifyAll(ClassifyUnit::kPortable, bytes);
  for (const auto& [unit, name] :
       {std::pair{ClassifyUnit::kSse2, "sse2"}, std::pair{ClassifyUnit::kAvx2, "avx2"}}) {
    if (!ClassifyUnitRunsHere(unit)) continue;
    const Classified form = ClassifyAll(unit, bytes);
    EXPECT_EQ(form.space, portable.space) << name;
    EXPECT_EQ(form.newline, portable.newline) << name;
    EXPECT_EQ(form.newlines, portable.newlines) << name;
  }
}

TEST_P(ClassifyTest, OneBlockIsTheChunksFirst) {
  const std::string bytes = GetParam().make();
  if (bytes.empty()) return;
  const Classified portable = ClassifyAll(ClassifyUnit::kPortable, bytes);
  const ByteClasses classes = ClassifyBlock(bytes.data());
  EXPECT_EQ(classes.space, portable.space[0]);
  EXPECT_EQ(classes.newline, portable.newline[0]);
}

INSTANTIATE_TEST_SUITE_P(Table, ClassifyTest, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<ClassifyRow>& row) {
                           return std::string(row.param.name);
                         });

}  // namespace
}  // namespace realcheck::compare
