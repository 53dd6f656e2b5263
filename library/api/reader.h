// The reader behind a Source: one file read front to back in chunks, with the place of every
// read counted on the way. Memory is one chunk and the longest token (or line) read.
#ifndef REALCHECK_LIBRARY_API_READER_H_
#define REALCHECK_LIBRARY_API_READER_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "library/numbers/decimal.h"
#include "library/platform/files.h"
#include "realcheck/checker.h"

namespace realcheck::checker::detail {

// Space, tab, line feed, vertical tab, form feed and carriage return.
inline bool IsSpace(uint8_t c) { return c == ' ' || static_cast<uint8_t>(c - 9) <= 4; }

// Why a read failed: the data is not of the form asked for (a presentation error where the
// protocol has one), or it is, with a value out of the range asked for (a wrong answer).
enum class FaultKind : uint8_t { kFormat, kRange };

class Reader {
 public:
  static constexpr size_t kChunkBytes = size_t{1} << 16;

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
  void SetLimits(const Limits& limits) { limits_ = limits; }

 private:
  // The next byte, or -1 at the end of the data.
  int Peek() {
    if (pos_ == size_ && !Refill()) return -1;
    return static_cast<uint8_t>(buffer_[pos_]);
  }
  void Take();  // the byte Peek gave, counting lines
  bool Refill();
  void SkipSpace();
  Place Here() const;
  // The first whitespace byte of the chunk's `size` bytes from `from` on, or `size`.
  static size_t FindSpace(const char* chunk, size_t from, size_t size);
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

  Source source_;
  Role role_;
  std::string name_;
  Limits limits_;
  platform::FileHandle file_ = platform::kNoFile;
  std::unique_ptr<char[]> owned_;
  const char* buffer_ = nullptr;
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
