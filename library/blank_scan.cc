#include "library/blank_scan.h"

#include <cstring>

namespace realcheck {

namespace {

constexpr uint64_t kOnes = 0x0101010101010101u;
constexpr uint64_t kHighs = 0x8080808080808080u;

// A high bit in every byte of `word` that equals `byte`; exact (no false positives), so that the
// first marked byte is the first match.
inline uint64_t ByteEquals(uint64_t word, uint8_t byte) {
  uint64_t x = word ^ (kOnes * byte);
  return ~(((x & ~kHighs) + ~kHighs) | x | ~kHighs);
}

}  // namespace

const uint8_t* FindNonBlank(const uint8_t* begin, const uint8_t* end) {
  const uint8_t* p = begin;
  // Eight bytes at a time: a byte is blank when it equals one of the four.
  while (end - p >= 8) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    uint64_t blank = ByteEquals(word, ' ') | ByteEquals(word, '\n') | ByteEquals(word, '\r') |
                     ByteEquals(word, '\t');
    if (blank != kHighs) break;
    p += 8;
  }
  while (p != end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')) ++p;
  return p;
}

}  // namespace realcheck
