#include "library/blank_scan.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "library/blank_scan_internal.h"

namespace realcheck::blank_scan_internal {

// Names the scan in a failure message; found by argument lookup, so beside Scanner.
void PrintTo(const Scanner& scanner, std::ostream* out) { *out << scanner.name; }

namespace {

constexpr uint8_t kBlanks[] = {0x09, 0x0A, 0x0D, 0x20};

// Bytes that must stop the scan, each beside a blank in a way that a wrong comparison, a signed
// comparison or a lookup by the low four bits could confuse with one.
struct NonBlankRow {
  uint8_t byte;
  const char* reason;
};
constexpr NonBlankRow kNonBlanks[] = {
    {0x00, "NUL: the low four bits of a space"},
    {0x08, "one below tab"},
    {0x0B, "one above line feed"},
    {0x0C, "form feed, one below carriage return"},
    {0x0E, "one above carriage return"},
    {0x19, "low four bits of tab"},
    {0x1A, "the end marker"},
    {0x1F, "one below space"},
    {0x21, "one above space"},
    {0x2A, "low four bits of line feed"},
    {0x3D, "low four bits of carriage return"},
    {0x30, "low four bits of space"},
    {0x7F, "the highest positive byte"},
    {0x80, "the lowest negative byte"},
    {0x89, "tab with the high bit"},
    {0x8A, "line feed with the high bit"},
    {0x8D, "carriage return with the high bit"},
    {0xA0, "space with the high bit"},
    {0xFF, "all bits"},
};

// The filler of a blank run: one of the four blanks, or all four in turn.
constexpr int kMixed = -1;
constexpr int kFillers[] = {0x09, 0x0A, 0x0D, 0x20, kMixed};

uint8_t FillerByte(int filler, size_t i) {
  return filler == kMixed ? kBlanks[i % 4] : static_cast<uint8_t>(filler);
}

class BlankScanTest : public testing::TestWithParam<Scanner> {
 protected:
  void SetUp() override {
    if (!GetParam().runs_here()) GTEST_SKIP() << GetParam().name << " does not run here";
  }

  // The offset of the scan's answer.
  size_t Scan(const uint8_t* begin, size_t size) const {
    return static_cast<size_t>(GetParam().scan(begin, begin + size) - begin);
  }
};

// Every length up to past the widest loop and its tail, every position of the first non-blank
// (the length itself standing for none), every filler and every non-blank of the table. The
// range is a heap block of exactly its size, so that AddressSanitizer sees a read past either end;
// after the first non-blank come more non-blanks and blanks in turn, so that the scan must find the
// first of several.
TEST_P(BlankScanTest, FindsTheFirstNonBlank) {
  for (size_t length = 0; length <= 130; ++length) {
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[length]);
    for (size_t position = 0; position <= length; ++position) {
      for (int filler : kFillers) {
        for (const NonBlankRow& row : kNonBlanks) {
          for (size_t i = 0; i < length; ++i) {
            if (i < position || (i - position) % 2 == 1)
              bytes[i] = FillerByte(filler, i);
            else
              bytes[i] = row.byte;
          }
          ASSERT_EQ(Scan(bytes.get(), length), position)
              << "length " << length << ", filler 0x" << std::hex << filler << ", non-blank 0x"
              << unsigned{row.byte} << " (" << row.reason << ")";
        }
      }
    }
  }
}

// Each of the 256 byte values, alone in a run of spaces, at every position: only the four blanks
// are passed over.
TEST_P(BlankScanTest, StopsAtEveryByteButTheFourBlanks) {
  constexpr size_t kLength = 130;
  uint8_t bytes[kLength];
  for (unsigned value = 0; value <= 0xFF; ++value) {
    const bool blank = value == 0x09 || value == 0x0A || value == 0x0D || value == 0x20;
    for (size_t position = 0; position < kLength; ++position) {
      for (size_t i = 0; i < kLength; ++i) bytes[i] = ' ';
      bytes[position] = static_cast<uint8_t>(value);
      ASSERT_EQ(Scan(bytes, kLength), blank ? kLength : position)
          << "byte 0x" << std::hex << value << " at " << std::dec << position;
    }
  }
}

// A run of blanks at every alignment, between non-blank bytes that the scan must not look at.
TEST_P(BlankScanTest, NeverLooksOutsideTheRange) {
  constexpr size_t kMaxLength = 130;
  alignas(64) uint8_t bytes[64 + kMaxLength + 64];
  for (size_t offset = 0; offset < 64; ++offset) {
    for (size_t length = 0; length <= kMaxLength; ++length) {
      for (uint8_t& byte : bytes) byte = 'x';
      for (size_t i = 0; i < length; ++i) bytes[offset + i] = kBlanks[i % 4];
      ASSERT_EQ(Scan(bytes + offset, length), length) << "offset " << offset;
    }
  }
}

// Long runs, as the checker meets them in trailing blanks: a whole read buffer, and lengths that
// leave every size of tail after the wide loop.
TEST_P(BlankScanTest, CrossesLongRuns) {
  constexpr size_t kLengths[] = {4096, 4096 + 1, 4096 + 31, 4096 + 63, size_t{128} << 10};
  for (size_t length : kLengths) {
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[length]);
    for (size_t i = 0; i < length; ++i) bytes[i] = kBlanks[(i * 7) % 4];
    ASSERT_EQ(Scan(bytes.get(), length), length) << "length " << length;
    for (size_t position : {length - 1, length / 2 + 5, size_t{100}}) {
      const uint8_t saved = bytes[position];
      bytes[position] = '7';
      ASSERT_EQ(Scan(bytes.get(), length), position) << "length " << length;
      bytes[position] = saved;
    }
  }
}

#if REALCHECK_BLANK_SCAN_AVX2
// Our own question to the processor, against the compiler's.
TEST(CpuHasAvx2Test, AgreesWithTheCompilersQuery) {
  __builtin_cpu_init();
  EXPECT_EQ(CpuHasAvx2(), __builtin_cpu_supports("avx2") != 0);
}
#endif

INSTANTIATE_TEST_SUITE_P(Scans, BlankScanTest, testing::ValuesIn(kScanners),
                         [](const testing::TestParamInfo<Scanner>& row) {
                           return std::string(row.param.name);
                         });

}  // namespace
}  // namespace realcheck::blank_scan_internal
