// Every way the comparison tells two tokens equal or not, held against the plain definitions over
// the lengths where its paths part: the inline compare of up to 32 bytes in its pieces (below 4,
// 4 to 7, 8 to 15, 16 to 32), the long one beyond, the case folding in words of eight bytes and
// its tail, the numbers' short and exact readings, the tokens assembled across a chunk's end, and
// the output's chunks taken as the answer's own where they are the same bytes. Each length is a
// row; within it a difference at every position, in words and in numbers, with and without
// case_sensitive and a tolerance.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "library/compare/compare.h"
#include "library/compare/token_reader.h"
#include "tests/support/memory_source.h"

namespace realcheck::compare {
namespace {

using support::MemorySource;

CompareOptions Options(bool case_sensitive, bool numeric) {
  CompareOptions options;
  options.case_sensitive = case_sensitive;
  if (numeric) {
    options.tolerance.has_absolute = true;
    options.tolerance.absolute = "0";
  }
  return options;
}

bool Accepted(const std::string& answer, const std::string& output, const CompareOptions& options) {
  MemorySource answer_source(answer);
  MemorySource output_source(output);
  return Compare(answer_source, output_source, options, "the answer", "the output").outcome ==
         CompareOutcome::kAccepted;
}

char Fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// The definition: byte for byte, or with A to Z taken as a to z.
bool EqualAsStrings(std::string_view a, std::string_view b, bool case_sensitive) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (case_sensitive ? a[i] != b[i] : Fold(a[i]) != Fold(b[i])) return false;
  }
  return true;
}

// Letters of both cases among bytes that fold to nothing else (and bytes above 127 whose low
// seven bits are letters), none of them whitespace, none a digit first: a word to every reading.
std::string Word(size_t length) {
  static constexpr char kBytes[] =
      "qWeRtY@[`{_-Zaz\xc1\xe1"
      "09AzKm";
  std::string word;
  for (size_t i = 0; i < length; ++i) word += kBytes[(i * 7 + length) % (sizeof kBytes - 1)];
  if (!word.empty()) word[0] = 'w';
  return word;
}

// A number of the grammar with `length` bytes: digits, a point after the first when there is room.
std::string Number(size_t length) {
  std::string number;
  for (size_t i = 0; i < length; ++i) {
    number += static_cast<char>('1' + (i * 3 + length) % 9);
  }
  if (length >= 3) number[1] = '.';
  return number;
}

// Another byte that no folding makes equal to `c`, and not whitespace.
char Other(char c) { return static_cast<char>(c ^ 1); }

// The case of an ASCII letter changed; other bytes kept.
char Flipped(char c) {
  const char lower = Fold(c);
  return lower >= 'a' && lower <= 'z' ? static_cast<char>(c ^ 0x20) : c;
}

std::string AllFlipped(std::string token) {
  for (char& c : token) c = Flipped(c);
  return token;
}

// Each pair of one length: the answer's token and the output's.
struct Pair {
  std::string what;
  std::string answer;
  std::string output;
  bool numbers;  // both numbers of the grammar, of the same value only when the same bytes
};

// Differences at every position, or (`sampled`) at the first and last eight and the middle one.
std::vector<Pair> PairsOf(size_t length, bool sampled = false) {
  std::vector<Pair> pairs;
  const std::string word = Word(length);
  const std::string number = Number(length);
  if (length > 0) {
    pairs.push_back({"same word", word, word, false});
    pairs.push_back({"word in the other case", word, AllFlipped(word), false});
    pairs.push_back({"same number", number, number, true});
    pairs.push_back({"one byte more", word, word + "x", false});
    pairs.push_back({"one byte less", word, word.substr(0, length - 1), false});
    pairs.push_back({"one digit more", number, number + "7", true});
  }
  for (size_t at = 0; at < length; ++at) {
    if (sampled && at >= 8 && at + 8 < length && at != length / 2) continue;
    const std::string place = " at " + std::to_string(at);
    std::string other = word;
    other[at] = Other(other[at]);
    pairs.push_back({"byte" + place, word, other, false});
    // The folding must still find it where every other byte differs in case.
    std::string flipped = AllFlipped(word);
    flipped[at] = Other(word[at]);
    pairs.push_back({"byte among flipped ones" + place, word, flipped, false});
    std::string one_flipped = word;
    one_flipped[at] = Flipped(word[at]);
    if (one_flipped != word) pairs.push_back({"case" + place, word, one_flipped, false});
    // A byte that is not a letter and the one that differs from it as a letter's cases do.
    std::string case_like = word;
    case_like[at] = static_cast<char>(word[at] ^ 0x20);
    if (one_flipped == word && !IsSpace(static_cast<uint8_t>(case_like[at]))) {
      pairs.push_back({"case-like byte" + place, word, case_like, false});
    }
    if (number[at] != '.') {
      std::string digit = number;
      digit[at] = digit[at] == '9' ? '1' : static_cast<char>(digit[at] + 1);
      pairs.push_back({"digit" + place, number, digit, true});
    }
  }
  return pairs;
}

struct LengthRow {
  const char* name;
  size_t length;
};

void PrintTo(const LengthRow& row, std::ostream* os) { *os << row.name; }

class PathsTest : public testing::TestWithParam<LengthRow> {};

// Every pair alone in its files, as the answer's token and the output's.
TEST_P(PathsTest, EveryDifferenceFoundAtEveryPlace) {
  const size_t length = GetParam().length;
  int failures = 0;
  for (const Pair& pair : PairsOf(length)) {
    for (const bool case_sensitive : {false, true}) {
      for (const bool numeric : {false, true}) {
        const bool want = pair.numbers && numeric
                              ? pair.answer == pair.output
                              : EqualAsStrings(pair.answer, pair.output, case_sensitive);
        // Before and after the token, so that its neighbours in the chunk are read too.
        const bool got = Accepted("x " + pair.answer + " y", "x " + pair.output + " y",
                                  Options(case_sensitive, numeric));
        if (got != want && ++failures <= 5) {
          ADD_FAILURE() << pair.what << " (length " << length << ", case_sensitive "
                        << case_sensitive << ", numeric " << numeric
                        << "): " << (got ? "accepted" : "rejected");
        }
      }
    }
  }
}

// Where the output is the answer's bytes up to the pair, its chunk is taken as the answer's own;
// the pair then lies within it, at its end, across it or just after it.
TEST_P(PathsTest, EveryDifferenceFoundBesideTheAnswersOwnBytes) {
  const size_t length = GetParam().length;
  if (length == 0) return;
  int failures = 0;
  const std::string filler_unit = "ab 12 ";
  for (const size_t start :
       {kChunkBytes / 2, kChunkBytes - length, kChunkBytes - (length + 1) / 2, kChunkBytes}) {
    // Filler up to the token's first byte, ending in a blank.
    std::string filler;
    while (filler.size() < start) filler += filler_unit;
    filler.resize(start);
    if (start > 0) filler.back() = ' ';
    for (const Pair& pair : PairsOf(length, length > 100)) {
      for (const bool case_sensitive : {false, true}) {
        const bool numeric = pair.numbers;
        const bool want = numeric ? pair.answer == pair.output
                                  : EqualAsStrings(pair.answer, pair.output, case_sensitive);
        const std::string tail = " 5 z\n";
        const bool got = Accepted(filler + pair.answer + tail, filler + pair.output + tail,
                                  Options(case_sensitive, numeric));
        if (got != want && ++failures <= 5) {
          ADD_FAILURE() << pair.what << " (length " << length << ", from byte " << start
                        << ", case_sensitive " << case_sensitive
                        << "): " << (got ? "accepted" : "rejected");
        }
      }
    }
  }
}

std::vector<LengthRow> Lengths() {
  static std::vector<std::string> names;
  std::vector<size_t> lengths;
  for (size_t n = 0; n <= 40; ++n) lengths.push_back(n);
  for (size_t n : {size_t{63}, size_t{64}, size_t{65}, size_t{1000}}) lengths.push_back(n);
  names.reserve(lengths.size());
  std::vector<LengthRow> rows;
  for (size_t n : lengths) {
    names.push_back("Length" + std::to_string(n));
    rows.push_back({names.back().c_str(), n});
  }
  return rows;
}

INSTANTIATE_TEST_SUITE_P(Table, PathsTest, testing::ValuesIn(Lengths()),
                         [](const testing::TestParamInfo<LengthRow>& row) {
                           return std::string(row.param.name);
                         });

// A token longer than a chunk, assembled across its end: a difference near either end of it and
// at the chunks' seam.
TEST(PathsLong, TokensAcrossChunksDifferAnywhere) {
  const size_t length = kChunkBytes + 5000;
  const std::string word = Word(length);
  const std::string number = Number(length);
  for (const size_t at : {size_t{0}, size_t{3}, size_t{40}, kChunkBytes - 3, kChunkBytes - 2,
                          kChunkBytes - 1, kChunkBytes, length - 33, length - 8, length - 1}) {
    SCOPED_TRACE(at);
    std::string other = word;
    other[at] = Other(other[at]);
    for (const bool case_sensitive : {false, true}) {
      EXPECT_FALSE(Accepted(word, other, Options(case_sensitive, false)));
      EXPECT_FALSE(Accepted(word, AllFlipped(other), Options(case_sensitive, false)));
      std::string one_flipped = word;
      one_flipped[at] = Flipped(word[at]);
      EXPECT_EQ(Accepted(word, one_flipped, Options(case_sensitive, false)),
                !case_sensitive || one_flipped == word);
    }
    if (number[at] != '.') {
      std::string digit = number;
      digit[at] = digit[at] == '9' ? '1' : static_cast<char>(digit[at] + 1);
      EXPECT_FALSE(Accepted(number, digit, Options(false, true)));
    }
  }
  EXPECT_TRUE(Accepted(word, AllFlipped(word), Options(false, false)));
  EXPECT_TRUE(Accepted(number, number, Options(false, true)));
}

}  // namespace
}  // namespace realcheck::compare
