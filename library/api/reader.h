// The reader behind a Source: one file read front to back in chunks, with the place of every
// read counted on the way. Each chunk is classified once, as it is read, into the whitespace
// bitmap of realcheck-compare's reader, so that a token's ends are a few bit operations away.
// Memory is one chunk, its bitmap and the longest token (or line) read.
#ifndef REALCHECK_LIBRARY_API_READER_H_
#define REALCHECK_LIBRARY_API_READER_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "library/compare/token_reader.h"
#include "library/numbers/decimal.h"
#include "library/platform/files.h"
#include "realcheck/checker.h"

namespace realcheck::checker::detail {

// Whitespace is what it is to realcheck-compare.
using compare::IsSpace;

// Why a read failed: the data is not of the form asked for (a presentation error where the
// protocol has one), or it is, with a value out of the range asked for (a wrong answer).
enum class FaultKind : uint8_t { kFormat, kRange };

class Reader {
 public:
  static constexpr size_t kChunkBytes = compare::kChunkBytes;

  Reader(Role role, std::string_view name);
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;
  ~Reader();

  // Reads `file` (closed with the reader); kNoFile reads as an empty file.
  void Attach(platform::FileHandle file);
  // Reads bytes held in memory, which outlive the reader.
  void AttachBytes(std::string_view bytes);

  Source& source() { return source_; }

  std::string_view NextToken(std::string_view what);  // valid until the next read
  std::string ReadWord();
  Number ReadInteger(const Number* min, const Number* max);
  int64_t ReadInt(int64_t min, int64_t max);
  Number ReadReal(const Number* min, const Number* max, Grammar grammar);
  std::string ReadLine();
  char ReadChar();
  void ExpectSpace();
  void ExpectEndOfLine();
  void ExpectEndOfFile();
  bool HasToken();
  void SkipRest();
  // Whitespace skipped, whether anything is left; when it is, a message for the extra data.
  bool OnlySpaceLeft(std::string& extra);

  [[noreturn]] void Fault(FaultKind kind, const std::string& what);
  [[noreturn]] void FaultAt(FaultKind kind, const Place& place, const std::string& what);

  const Place& place() const { return place_; }
  Role role() const { return role_; }
  std::string_view name() const { return name_; }
  const Limits& limits() const { return limits_; }
  void SetLimits(const Limits& limits) {
    limits_ = limits;
    SetShortExponents();
  }

 private:
  // The next byte, or -1 at the end of the data.
  int Peek() {
    if (pos_ == size_ && !Refill()) return -1;
    return static_cast<uint8_t>(buffer_[pos_]);
  }
  void Take();  // the byte Peek gave, counting lines
  bool Refill();
  // Whether the chunk's byte i is whitespace, by its bit.
  bool SpaceAt(size_t i) const { return ((space_[i >> 6] >> (i & 63)) & 1) != 0; }
  void SkipSpace() {
    // Most runs of whitespace are one byte before a token: told by that byte's bit and the next's,
    // on the branches' prediction, which a count of the window's bits would wait for.
    if (pos_ + 1 < size_ && SpaceAt(pos_) && !SpaceAt(pos_ + 1)) {
      CountLines(pos_, pos_ + 1);
      ++pos_;
      return;
    }
    // Longer runs: one look at the bitmap, as realcheck-compare's reader takes, finds their end.
    const uint64_t lead = ~compare::SpaceWindow57(space_, pos_) & compare::kLow57;
    if (lead != 0) {
      const size_t at = pos_ + static_cast<size_t>(CountTrailingZeros(lead));
      if (at < size_) {
        CountLines(pos_, at);
        pos_ = at;
        return;
      }
    }
    SkipSpaceFar();
  }
  void SkipSpaceFar();
  Place Here() const;
  // The first whitespace byte of the chunk at or after `i` <= size_, or size_.
  size_t SpaceFrom(size_t i) const { return compare::SpaceFromBits(space_, i); }
  // The first byte of the chunk at or after `i` <= size_ that is not whitespace, or size_.
  size_t NonSpaceFrom(size_t i) const {
    const size_t at = compare::NonSpaceFromBits(space_, i);
    return at < size_ ? at : size_;
  }
  // Counts the line feeds among the chunk's bytes [from, to).
  void CountLines(size_t from, size_t to) {
    for (; from != to; ++from) {
      if (buffer_[from] == '\n') {
        ++line_;
        line_start_ = base_ + from + 1;
      }
    }
  }
  // The next token's first bytes, for showing: at most `count` bytes, not consumed past them.
  std::string Glimpse(size_t count);
  std::string Found();  // "the end of the file", or the next bytes quoted
  // A real of the package format's grammar without an exponent, of at most 19 significant
  // digits, lying whole in the chunk from the next token on: read without taking it (`end` is
  // where it ends); false for anything else.
  bool ShortRealHere(ShortDecimal& number, size_t& end);
  // The reads past their one-pass forms, out of line so that those stay small.
#if defined(__GNUC__)
  __attribute__((noinline))
#endif
  int64_t
  ReadIntGenerally(int64_t min, int64_t max);
#if defined(__GNUC__)
  __attribute__((noinline))
#endif
  Number
  ReadRealGenerally(const Number* min, const Number* max, Grammar grammar);

  // The exponents a short real read whole (at most 19 digits as written) may have within the
  // limits: [short_low_, short_high_], empty when the limits take fewer digits.
  void SetShortExponents();

  Source source_;
  Role role_;
  std::string name_;
  Limits limits_;
  int64_t short_low_ = 0;
  int64_t short_high_ = 0;
  platform::FileHandle file_ = platform::kNoFile;
  std::unique_ptr<char[]> owned_;
  const char* buffer_ = nullptr;
  // The chunk's whitespace bitmap (compare::ClassifyChunk); before the first chunk, that of none.
  const uint64_t* space_;
  std::unique_ptr<uint64_t[]> owned_space_;
  size_t space_words_ = 0;  // what owned_space_ holds
  std::string_view bytes_;  // the memory form's data
  bool from_memory_ = false;
  size_t pos_ = 0;
  size_t size_ = 0;
  uint64_t base_ = 0;  // the offset of the chunk's first byte
  bool at_end_ = false;
  uint64_t line_ = 1;
  uint64_t line_start_ = 0;  // the offset of the line's first byte
  uint64_t tokens_ = 0;
  Place place_;
  std::string long_token_;
};

}  // namespace realcheck::checker::detail

#endif  // REALCHECK_LIBRARY_API_READER_H_
