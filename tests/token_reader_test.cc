// The forms of the chunk classifying of realcheck-compare's reader, each held against the portable
// one and that against the plain test of each byte, over counts of blocks and places of bytes;
// and the places of the tokens it reads, which it counts from the chunk's bytes only when asked,
// held against counting every byte before them, over chunk edges and orders of asking.
#include "library/compare/token_reader.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/classify_cases.h"
#include "tests/support/memory_source.h"
#include "tests/support/random.h"

namespace realcheck::compare {
namespace {

using support::Classified;
using support::ClassifyAll;
using support::ClassifyRow;
using support::Plainly;

class ClassifyTest : public testing::TestWithParam<ClassifyRow> {};

TEST_P(ClassifyTest, PortableFormIsThePlainTest) {
  const std::string bytes = GetParam().make();
  const Classified plain = Plainly(bytes);
  const Classified portable = ClassifyAll(ClassifyUnit::kPortable, bytes);
  EXPECT_EQ(portable.space, plain.space);
  EXPECT_EQ(portable.newlines, plain.newlines);
  EXPECT_EQ(portable.every, plain.every);
}

TEST_P(ClassifyTest, EveryFormHereIsThePortableOne) {
  const std::string bytes = GetParam().make();
  const Classified portable = ClassifyAll(ClassifyUnit::kPortable, bytes);
  for (const auto& [unit, name] : support::kClassifyForms) {
    if (!ClassifyUnitRunsHere(unit)) continue;
    const Classified form = ClassifyAll(unit, bytes);
    EXPECT_EQ(form.space, portable.space) << name;
    EXPECT_EQ(form.newlines, portable.newlines) << name;
    EXPECT_EQ(form.every, portable.every) << name;
  }
}

TEST_P(ClassifyTest, OneBlockIsTheChunksFirst) {
  const std::string bytes = GetParam().make();
  if (bytes.empty()) return;
  const Classified plain = Plainly(bytes);
  const ByteClasses classes = ClassifyBlock(bytes.data());
  EXPECT_EQ(classes.space, plain.space[0]);
  EXPECT_EQ(classes.newline, plain.newline[0]);
}

INSTANTIATE_TEST_SUITE_P(Table, ClassifyTest, testing::ValuesIn(support::kClassifyRows),
                         [](const testing::TestParamInfo<ClassifyRow>& row) {
                           return std::string(row.param.name);
                         });

// --- Places.

// Each byte's line and column, counted plainly.
struct PlainPlaces {
  std::vector<uint64_t> line;
  std::vector<uint64_t> column;
  explicit PlainPlaces(const std::string& bytes) {
    uint64_t at_line = 1;
    uint64_t at_column = 1;
    for (size_t i = 0; i <= bytes.size(); ++i) {
      line.push_back(at_line);
      column.push_back(at_column);
      if (i < bytes.size() && bytes[i] == '\n') {
        ++at_line;
        at_column = 1;
      } else {
        ++at_column;
      }
    }
  }
};

struct PlaceRow {
  const char* name;
  std::string (*make)();
};

// Tokens of 1 to `longest` bytes and whitespace runs of 1 to 5 bytes, a line feed in one run of
// `feed_odds`, up to `size` bytes.
std::string Tokens(uint64_t seed, size_t size, int longest, uint64_t feed_odds) {
  support::Random random(seed);
  std::string bytes;
  while (bytes.size() < size) {
    const int length = random.Int(1, longest);
    for (int i = 0; i < length; ++i) bytes += random.Pick("abc019.-XYZ");
    const int run = random.Int(1, 5);
    for (int i = 0; i < run; ++i) bytes += random.Pick(" \t\r\v\f");
    if (random.OneIn(feed_odds))
      bytes[bytes.size() - 1 - random.Below(static_cast<uint64_t>(run))] = '\n';
  }
  return bytes;
}

// Line feeds at and beside each chunk's first and last byte, tokens between them.
std::string FeedsAtChunkEdges() {
  std::string bytes = Tokens(5, 3 * kChunkBytes + 100, 9, 1000000);
  for (size_t edge = kChunkBytes; edge < bytes.size(); edge += kChunkBytes) {
    for (const size_t at : {edge - 2, edge - 1, edge, edge + 1}) bytes[at] = '\n';
  }
  return bytes;
}

// Tokens that cross the chunks' ends, after a line feed near their start or far before it.
std::string TokensAcrossEnds() {
  std::string bytes = "a\nb ";
  for (size_t edge = kChunkBytes; edge < 4 * kChunkBytes; edge += kChunkBytes) {
    const size_t before = (edge / kChunkBytes) * 700;
    bytes += std::string(edge - before - bytes.size() - 3, ' ') + "\nx ";
    bytes += std::string(before + 900, 'q') + (edge == 2 * kChunkBytes ? " " : "\n");
  }
  return bytes;
}

const PlaceRow kPlaceRows[] = {
    {"ShortLines", [] { return Tokens(1, 3 * kChunkBytes, 12, 3); }},
    {"LinesOfAThousandBytes", [] { return Tokens(2, 3 * kChunkBytes, 12, 200); }},
    {"LinesLongerThanAChunk", [] { return Tokens(3, 4 * kChunkBytes, 12, 40000); }},
    {"OneLine", [] { return Tokens(4, 3 * kChunkBytes, 30, 1000000000); }},
    {"FeedsAtChunkEdges", FeedsAtChunkEdges},
    {"TokensAcrossEnds", TokensAcrossEnds},
    {"AChunkOfLineFeedsFirst",
     [] { return std::string(kChunkBytes + 3, '\n') + Tokens(6, kChunkBytes, 8, 2); }},
    {"LineFeedsOnly", [] { return std::string(2 * kChunkBytes + 5, '\n'); }},
    {"Empty", [] { return std::string(); }},
};

void PrintTo(const PlaceRow& row, std::ostream* os) { *os << row.name; }

class PlaceTest : public testing::TestWithParam<PlaceRow> {};

// Every n-th token's place asked for (n = 0: none), and the read position's after every m-th;
// in chunks as the file gives them and in short reads, whose chunks are as short.
TEST_P(PlaceTest, EveryPlaceAskedIsTheBytesCount) {
  const std::string bytes = GetParam().make();
  const PlainPlaces plain(bytes);
  struct Asking {
    uint64_t tokens;
    uint64_t places;
    size_t piece;
  };
  for (const Asking asking : {Asking{1, 0, support::MemorySource::kNever}, Asking{0, 1, 4093},
                              Asking{37, 0, support::MemorySource::kNever}, Asking{5, 3, 1000},
                              Asking{1000, 0, support::MemorySource::kNever},
                              Asking{0, 0, support::MemorySource::kNever}}) {
    support::MemorySource source(bytes, asking.piece);
    TokenReader reader(source);
    uint64_t token = 0;
    uint64_t wrong = 0;
    const auto check = [&](const FileSpan& span, size_t length, const char* what) {
      const size_t at = static_cast<size_t>(span.offset);
      if (at < plain.line.size() && span.line == plain.line[at] &&
          span.column == plain.column[at] && span.length == length) {
        return;
      }
      if (++wrong <= 3) {
        ADD_FAILURE() << what << " of token " << token << " at " << at << ": line " << span.line
                      << ", column " << span.column << " (asking every " << asking.tokens << ", "
                      << asking.places << ", pieces " << asking.piece << ")";
      }
    };
    for (;;) {
      const TokenReader::Status status = reader.Next();
      if (status != TokenReader::Status::kToken) {
        EXPECT_EQ(status, TokenReader::Status::kEnd);
        break;
      }
      ++token;
      if (asking.tokens != 0 && token % asking.tokens == 0) {
        check(reader.token_span(), reader.token().size(), "the start");
        EXPECT_EQ(
            bytes.substr(static_cast<size_t>(reader.token_span().offset), reader.token().size()),
            reader.token());
      }
      if (asking.places != 0 && token % asking.places == 0) check(reader.place(), 0, "the end");
    }
    check(reader.place(), 0, "the file's end");
  }
}

INSTANTIATE_TEST_SUITE_P(Table, PlaceTest, testing::ValuesIn(kPlaceRows),
                         [](const testing::TestParamInfo<PlaceRow>& row) {
                           return std::string(row.param.name);
                         });

}  // namespace
}  // namespace realcheck::compare
