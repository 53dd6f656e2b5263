#include "library/compare/token_reader.h"

#include <cstring>

namespace realcheck::compare {

namespace {

// FindSpace's vector loads may run 15 bytes past the data; the chunk keeps that much room, set
// once, so that every byte loaded is initialised.
constexpr size_t kPadding = 64;

#if REALCHECK_COMPARE_SSE2

using token_scan::Bits16;
using token_scan::Load16;
using token_scan::LowestBit;
using token_scan::Space16;

inline unsigned HighestBit(unsigned bits) {
#if defined(__GNUC__)
  return 31 - static_cast<unsigned>(__builtin_clz(bits));
#else
  unsigned n = 0;
  while (bits >>= 1) ++n;
  return n;
#endif
}

inline unsigned BitCount(unsigned bits) {
#if defined(__GNUC__)
  return static_cast<unsigned>(__builtin_popcount(bits));
#else
  unsigned n = 0;
  for (; bits != 0; bits &= bits - 1) ++n;
  return n;
#endif
}

inline unsigned Newlines16(__m128i v) { return Bits16(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))); }

#endif  // REALCHECK_COMPARE_SSE2

}  // namespace

const char* FindNonSpace(const char* begin, const char* end, uint64_t& newlines,
                         const char*& last_newline) {
  const char* p = begin;
#if REALCHECK_COMPARE_SSE2
  // Four registers a turn over a long run; the one where the run ends is looked at alone.
  while (end - p >= 64) {
    const __m128i a = Load16(p);
    const __m128i b = Load16(p + 16);
    const __m128i c = Load16(p + 32);
    const __m128i d = Load16(p + 48);
    const __m128i all =
        _mm_and_si128(_mm_and_si128(Space16(a), Space16(b)), _mm_and_si128(Space16(c), Space16(d)));
    if (Bits16(all) != 0xFFFFu) break;
    const unsigned lines = Newlines16(a) | Newlines16(b)
                                               << 16;  // two registers per word, so no bit is lost
    const unsigned more = Newlines16(c) | Newlines16(d) << 16;
    if ((lines | more) != 0) {
      newlines += BitCount(lines) + BitCount(more);
      last_newline = more != 0 ? p + 32 + HighestBit(more) : p + HighestBit(lines);
    }
    p += 64;
  }
  while (end - p >= 16) {
    const __m128i v = Load16(p);
    const unsigned space = Bits16(Space16(v));
    unsigned lines = Newlines16(v);
    if (space != 0xFFFFu) {
      const unsigned run = LowestBit(~space);
      lines &= (1u << run) - 1;
      if (lines != 0) {
        newlines += BitCount(lines);
        last_newline = p + HighestBit(lines);
      }
      return p + run;
    }
    if (lines != 0) {
      newlines += BitCount(lines);
      last_newline = p + HighestBit(lines);
    }
    p += 16;
  }
#endif
  for (; p != end && IsSpace(static_cast<uint8_t>(*p)); ++p) {
    if (*p == '\n') {
      ++newlines;
      last_newline = p;
    }
  }
  return p;
}

TokenReader::TokenReader(ByteSource& source)
    : source_(source), buffer_(new char[kChunkBytes + kPadding]()) {
  pos_ = buffer_.get();
  end_ = pos_;
}

const char* TokenReader::SkipSpace(const char* p) {
  uint64_t newlines = 0;
  const char* last_newline = nullptr;
  p = FindNonSpace(p, end_, newlines, last_newline);
  if (newlines != 0) {
    line_ += newlines;
    line_start_ = Offset(last_newline) + 1;
  }
  return p;
}

bool TokenReader::Refill() {
  if (at_end_ || failed_) return false;
  base_ += static_cast<uint64_t>(end_ - buffer_.get());
  char* buffer = buffer_.get();
  pos_ = buffer;
  end_ = buffer;
  const intptr_t count = source_.Read(buffer, kChunkBytes);
  if (count < 0 || static_cast<size_t>(count) > kChunkBytes) {
    failed_ = true;
    return false;
  }
  if (count == 0) {
    at_end_ = true;
    return false;
  }
  end_ = buffer + count;
  return true;
}

TokenReader::Status TokenReader::NextSlow() {
  for (;;) {
    pos_ = SkipSpace(pos_);
    if (pos_ != end_) return ReadToken();
    if (!Refill()) return failed_ ? Status::kReadError : Status::kEnd;
  }
}

TokenReader::Status TokenReader::ReadToken() {
  MarkToken(pos_);
  const char* q = FindSpace(pos_, end_);
  if (q != end_) {
    token_ = std::string_view(pos_, static_cast<size_t>(q - pos_));
    pos_ = q;
    return Status::kToken;
  }
  long_token_.assign(pos_, q);
  pos_ = q;
  for (;;) {
    if (!Refill()) {
      token_ = long_token_;
      return failed_ ? Status::kReadError : Status::kToken;
    }
    q = FindSpace(pos_, end_);
    const size_t count = static_cast<size_t>(q - pos_);
    if (count > kMaxTokenBytes - long_token_.size()) {
      long_token_.append(pos_, kMaxTokenBytes - long_token_.size());
      token_ = long_token_;
      pos_ = q;
      return Status::kTooLong;
    }
    long_token_.append(pos_, count);
    pos_ = q;
    if (q != end_) {
      token_ = long_token_;
      return Status::kToken;
    }
  }
}

std::string_view TokenReader::SpacePiece() {
  if (pos_ == end_ && !Refill()) return {};
  uint64_t newlines = 0;
  const char* last_newline = nullptr;
  const char* q = FindNonSpace(pos_, end_, newlines, last_newline);
  return std::string_view(pos_, static_cast<size_t>(q - pos_));
}

void TokenReader::Skip(size_t count) {
  const char* end = pos_ + count;
  for (const char* p = pos_; p != end; ++p) {
    if (*p == '\n') NewLine(p);
  }
  pos_ = end;
}

}  // namespace realcheck::compare
