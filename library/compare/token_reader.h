// The tokens of one file, read front to back in chunks: a token is a view into the chunk, or into
// a buffer of its own when it crosses a chunk's end. Each chunk is classified once, as it is read,
// into a whitespace bitmap, so that finding a token is a few bit operations, and its line feeds
// are counted; lines and columns are counted from the chunk's bytes only when a place is asked
// for.
#ifndef REALCHECK_LIBRARY_COMPARE_TOKEN_READER_H_
#define REALCHECK_LIBRARY_COMPARE_TOKEN_READER_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "library/compare/compare.h"
#include "library/numbers/words.h"

namespace realcheck::compare {

inline constexpr size_t kChunkBytes = size_t{1} << 16;
// See TokenReader::token_has_room.
inline constexpr size_t kTokenRoom = 64;

// Space, tab, line feed, vertical tab, form feed and carriage return: 32 and 9 to 13.
inline bool IsSpace(uint8_t c) { return c == ' ' || static_cast<uint8_t>(c - 9) <= 4; }

// The classes of 64 bytes from p: bit i of `space` is set when p[i] is whitespace, of `newline`
// when it is a line feed.
struct ByteClasses {
  uint64_t space = 0;
  uint64_t newline = 0;
};
ByteClasses ClassifyBlock(const char* p);

// The forms of the classifying of whole chunks, each one available where the build and the
// processor have its unit; the reader takes the widest. For the suites, which hold each against
// the portable one.
enum class ClassifyUnit : uint8_t { kPortable, kSse2, kAvx2, kNeon };
bool ClassifyUnitRunsHere(ClassifyUnit unit);
// What classifying blocks finds besides their bitmap.
struct BlocksSummary {
  uint64_t newlines = 0;          // their line feeds
  uint64_t every = ~uint64_t{0};  // the AND of the bitmap's words: all ones when all is whitespace
};
// The whitespace bitmap of the `blocks` blocks of 64 bytes from p, one word each.
BlocksSummary ClassifyBlocks(ClassifyUnit unit, const char* p, size_t blocks, uint64_t* space);
// The whitespace bitmap of a chunk of `size` bytes from p, with the widest unit the processor
// has: one word per 64 bytes, the bytes from `size` to the end of their word taken as whitespace,
// and then a word with none (size / 64 + 2 words in all). No byte past the chunk's is read.
BlocksSummary ClassifyChunk(const char* p, size_t size, uint64_t* space);
// The bitmap `space` of ClassifyChunk from byte i on, for i at most the chunk's size: its low 57
// bits are bytes i to i + 56, read with no branch on where i falls among the words (whose bytes
// lie lowest first, as on every host the checker is built for); the bits above are zero or
// further bytes.
inline constexpr uint64_t kLow57 = (uint64_t{1} << 57) - 1;
inline uint64_t SpaceWindow57(const uint64_t* space, size_t i) {
  return LoadEight(reinterpret_cast<const char*>(space) + (i >> 3)) >> (i & 7);
}
// In the same bitmap, the first byte at or after `i` that is not whitespace; the chunk's size or
// beyond when there is none. The word after the chunk's last one holds no whitespace, so the loop
// stops there.
inline size_t NonSpaceFromBits(const uint64_t* space, size_t i) {
  size_t k = i >> 6;
  uint64_t bits = ~space[k] & (~uint64_t{0} << (i & 63));
  while (bits == 0) bits = ~space[++k];
  return (k << 6) + static_cast<size_t>(CountTrailingZeros(bits));
}
// The first whitespace byte at or after `i`, for i at most the chunk's size; the size when there
// is none, as the bytes from it to the end of their word count as whitespace.
inline size_t SpaceFromBits(const uint64_t* space, size_t i) {
  size_t k = i >> 6;
  uint64_t bits = space[k] & (~uint64_t{0} << (i & 63));
  while (bits == 0) bits = space[++k];
  return (k << 6) + static_cast<size_t>(CountTrailingZeros(bits));
}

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
    // Most tokens, and the whitespace before them, lie within the 57 bytes from the read
    // position: one look at the bitmap finds both ends.
    const uint64_t window = Window57(pos_);
    const uint64_t lead = ~window & kLow57;
    if (lead != 0) {
      const unsigned skip = LowestBit(lead);
      const uint64_t after = window & (~uint64_t{0} << skip);
      const size_t start = pos_ + skip;
      if (after != 0 && start < size_) {
        const size_t end = pos_ + LowestBit(after);
        if (end != size_) {
          token_ = std::string_view(buffer_.get() + start, end - start);
          token_start_ = start;
          token_in_chunk_ = true;
          pos_ = end;
          return Status::kToken;
        }
      }
    }
    return NextFar();
  }

  // For a file that is most often the same bytes as another (an output and its answer): each
  // chunk read is compared with the leader's chunk at the same offset, and where the two are
  // the same bytes the leader's bitmaps are copied rather than made again, and its tokens can be
  // taken as this file's own (Mirrors, MirrorToken).
  void Follow(const TokenReader& leader) { leader_ = &leader; }
  // Whether this file's bytes from the read position to the chunk's end are the leader's, at the
  // same place.
  bool Mirrors(const TokenReader& leader) const {
    return mirrored_generation_ == leader.generation_ && pos_ == leader.pos_;
  }
  // After Mirrors held and the leader has read a token: takes the same token, when it lies in the
  // same chunk; false otherwise, and then nothing has changed.
  bool MirrorToken(const TokenReader& leader) {
    if (mirrored_generation_ != leader.generation_ || !leader.token_in_chunk_) return false;
    token_ = std::string_view(buffer_.get() + leader.token_start_, leader.token_.size());
    token_start_ = leader.token_start_;
    token_in_chunk_ = true;
    pos_ = leader.pos_;
    return true;
  }

  std::string_view token() const { return token_; }
  // Whether the kTokenRoom bytes from the token's start can be read, past its end too (they are
  // the chunk's, or the room after it): for reading a short token a register at a time.
  bool token_has_room() const { return token_in_chunk_; }
  // Where the last token read starts, and its length (at most kMaxTokenBytes).
  FileSpan token_span() const;
  // The read position: the byte after the last token or whitespace consumed.
  FileSpan place() const { return SpanAt(pos_); }

  // For comparing whitespace byte for byte: the whitespace at the read position that the chunk
  // holds, read first when the chunk is used up; empty once the run has ended (at a token, the
  // end or a read error). Skip consumes the first `count` bytes of it.
  std::string_view SpacePiece();
  void Skip(size_t count) { pos_ += count; }

  // After kTooLong: reads past the rest of that token, so that Next gives the one after it.
  void SkipRestOfToken();

 private:
  // The whitespace bitmap from byte i on (SpaceWindow57).
  uint64_t Window57(size_t i) const { return SpaceWindow57(space_.get(), i); }
  // The first byte at or after `i` that is not whitespace; size_ or beyond when there is none.
  size_t NonSpaceFrom(size_t i) const { return NonSpaceFromBits(space_.get(), i); }
  // The first whitespace byte at or after `i` < size_, or size_.
  size_t SpaceFrom(size_t i) const { return SpaceFromBits(space_.get(), i); }
  static unsigned LowestBit(uint64_t bits) {
    return static_cast<unsigned>(CountTrailingZeros(bits));
  }
  uint64_t Offset(size_t i) const { return base_ + i; }
  FileSpan SpanAt(size_t i) const;
  void CountLinesTo(size_t i) const;
  uint64_t NewlineBits(size_t k) const;
  uint64_t NewlinesBetween(size_t from, size_t to) const;
  uint64_t LineStartAt(size_t i) const;
  Status NextFar();  // Next, for a token not near, or not in the chunk
  Status NextSlow();
  Status ReadToken();  // at a token's first byte
  bool Refill();       // false at the end or on a read error
  void Classify();

  ByteSource& source_;
  std::unique_ptr<char[]> buffer_;
  // One word per 64 bytes of the chunk, one more for the bytes from size_ on (all whitespace),
  // and one with none.
  std::unique_ptr<uint64_t[]> space_;
  size_t pos_ = 0;
  size_t size_ = 0;
  uint64_t base_ = 0;        // the offset of the chunk's first byte
  uint64_t generation_ = 0;  // chunks read
  const TokenReader* leader_ = nullptr;
  uint64_t mirrored_generation_ = ~uint64_t{0};  // the leader's chunk that this one's bytes are
  bool at_end_ = false;
  bool failed_ = false;
  std::string_view token_;
  size_t token_start_ = 0;
  bool token_in_chunk_ = false;  // otherwise its place is kept below
  FileSpan token_place_;
  // Lines are counted up to `counted_`, a place in the chunk, only when a place is asked for.
  mutable size_t counted_ = 0;
  mutable uint64_t line_ = 1;
  mutable uint64_t line_start_ = 0;  // the offset of that line's first byte
  uint64_t chunk_line_ = 1;          // the same at the chunk's start
  uint64_t chunk_line_start_ = 0;
  uint64_t chunk_newlines_ = 0;   // in the whole chunk
  bool chunk_all_space_ = false;  // its bytes are all whitespace
  std::string long_token_;        // a token that crosses a chunk's end
};

}  // namespace realcheck::compare

#endif  // REALCHECK_LIBRARY_COMPARE_TOKEN_READER_H_
