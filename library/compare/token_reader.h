// The tokens of one file, read front to back in chunks: a token is a view into the chunk, or into
// a buffer of its own when it crosses a chunk's end, and the reader knows each token's line and
// column. Newlines occur only in whitespace, so the place costs a little only there.
#ifndef REALCHECK_LIBRARY_COMPARE_TOKEN_READER_H_
#define REALCHECK_LIBRARY_COMPARE_TOKEN_READER_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "library/compare/compare.h"

#if defined(__SSE2__) || defined(_M_X64)
#define REALCHECK_COMPARE_SSE2 1
#include <emmintrin.h>
#endif

namespace realcheck::compare {

inline constexpr size_t kChunkBytes = size_t{1} << 16;

// Space, tab, line feed, vertical tab, form feed and carriage return: 32 and 9 to 13.
inline bool IsSpace(uint8_t c) { return c == ' ' || static_cast<uint8_t>(c - 9) <= 4; }

#if REALCHECK_COMPARE_SSE2
namespace token_scan {

// No <bit> in C++17.
inline unsigned LowestBit(unsigned bits) {
#if defined(__GNUC__)
  return static_cast<unsigned>(__builtin_ctz(bits));
#else
  unsigned n = 0;
  while ((bits & 1) == 0) {
    bits >>= 1;
    ++n;
  }
  return n;
#endif
}

inline __m128i Load16(const char* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// 0xFF in every byte of `v` that is a space byte: 32, or 9 to 13 (v - 9 at most 4, unsigned).
inline __m128i Space16(__m128i v) {
  const __m128i shifted = _mm_sub_epi8(v, _mm_set1_epi8(9));
  const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(shifted, _mm_set1_epi8(4)), shifted);
  return _mm_or_si128(low, _mm_cmpeq_epi8(v, _mm_set1_epi8(' ')));
}

inline unsigned Bits16(__m128i mask) { return static_cast<unsigned>(_mm_movemask_epi8(mask)); }

}  // namespace token_scan
#endif  // REALCHECK_COMPARE_SSE2

// The first space byte in [begin, end), or end. Reads up to 15 bytes past `end`, which the
// reader's chunk holds. Inline, as it runs once for every token.
inline const char* FindSpace(const char* begin, const char* end) {
#if REALCHECK_COMPARE_SSE2
  using token_scan::Bits16, token_scan::Load16, token_scan::LowestBit, token_scan::Space16;
  for (const char* p = begin; p < end; p += 16) {
    const unsigned bits = Bits16(Space16(Load16(p)));
    if (bits != 0) {
      const char* found = p + LowestBit(bits);
      return found < end ? found : end;
    }
  }
  return end;
#else
  const char* p = begin;
  while (p != end && !IsSpace(static_cast<uint8_t>(*p))) ++p;
  return p;
#endif
}
// The first byte in [begin, end) that is not a space, or end; `newlines` counts the line feeds
// passed and `last_newline` is the last of them (untouched when none). Reads only [begin, end).
const char* FindNonSpace(const char* begin, const char* end, uint64_t& newlines,
                         const char*& last_newline);

class TokenReader {
 public:
  enum class Status : uint8_t {
    kToken,
    kEnd,
    kTooLong,  // token() holds its first kMaxTokenBytes bytes
    kReadError,
  };

  explicit TokenReader(ByteSource& source);
  TokenReader(const TokenReader&) = delete;
  TokenReader& operator=(const TokenReader&) = delete;

  // Skips whitespace and reads the token after it. The token stays valid until the next call.
  Status Next() {
    const char* p = pos_;
    // Most tokens are parted by one byte and lie inside the chunk.
    if (p != end_ && IsSpace(static_cast<uint8_t>(*p))) {
      if (*p == '\n') NewLine(p);
      ++p;
      if (p != end_ && IsSpace(static_cast<uint8_t>(*p))) p = SkipSpace(p);
    }
    if (p == end_) {
      pos_ = p;
      return NextSlow();
    }
    const char* q = FindSpace(p, end_);
    if (q == end_) {
      pos_ = p;
      return ReadToken();
    }
    token_ = std::string_view(p, static_cast<size_t>(q - p));
    MarkToken(p);
    pos_ = q;
    return Status::kToken;
  }

  std::string_view token() const { return token_; }
  // Where the last token read starts, and its length (at most kMaxTokenBytes).
  FileSpan token_span() const {
    return FileSpan{token_offset_, token_line_, token_offset_ - token_line_start_ + 1,
                    token_.size()};
  }
  // The read position: the byte after the last token or whitespace consumed.
  FileSpan place() const {
    const uint64_t offset = Offset(pos_);
    return FileSpan{offset, line_, offset - line_start_ + 1, 0};
  }

  // For comparing whitespace byte for byte: the whitespace at the read position that the chunk
  // holds, read first when the chunk is used up; empty once the run has ended (at a token, the
  // end or a read error). Skip consumes the first `count` bytes of it.
  std::string_view SpacePiece();
  void Skip(size_t count);

 private:
  uint64_t Offset(const char* p) const { return base_ + static_cast<uint64_t>(p - buffer_.get()); }
  void NewLine(const char* p) {
    ++line_;
    line_start_ = Offset(p) + 1;
  }
  void MarkToken(const char* p) {
    token_offset_ = Offset(p);
    token_line_ = line_;
    token_line_start_ = line_start_;
  }
  const char* SkipSpace(const char* p);
  Status NextSlow();
  Status ReadToken();  // at a token's first byte
  bool Refill();       // false at the end or on a read error

  ByteSource& source_;
  std::unique_ptr<char[]> buffer_;
  const char* pos_;
  const char* end_;
  uint64_t base_ = 0;  // the offset of the chunk's first byte
  uint64_t line_ = 1;
  uint64_t line_start_ = 0;  // the offset of the current line's first byte
  bool at_end_ = false;
  bool failed_ = false;
  std::string_view token_;
  uint64_t token_offset_ = 0;
  uint64_t token_line_ = 1;
  uint64_t token_line_start_ = 0;
  std::string long_token_;  // a token that crosses a chunk's end
};

}  // namespace realcheck::compare

#endif  // REALCHECK_LIBRARY_COMPARE_TOKEN_READER_H_
