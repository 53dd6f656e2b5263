#include "library/compare/token_reader.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#define REALCHECK_COMPARE_SSE2 1
#include <emmintrin.h>
#else
#define REALCHECK_COMPARE_SSE2 0
#endif
// AVX2 chosen at run time needs the GNU target attribute and <cpuid.h>.
#if REALCHECK_COMPARE_SSE2 && defined(__GNUC__) && defined(__x86_64__)
#define REALCHECK_COMPARE_AVX2 1
#include <cpuid.h>
#include <immintrin.h>
#else
#define REALCHECK_COMPARE_AVX2 0
#endif
// NEON, which every aarch64 processor has; its lanes' bytes taken lowest first.
#if defined(__aarch64__) && defined(__ARM_NEON) && defined(__BYTE_ORDER__) && \
    __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#define REALCHECK_COMPARE_NEON 1
#include <arm_neon.h>
#else
#define REALCHECK_COMPARE_NEON 0
#endif

namespace realcheck::compare {

namespace {

// The line feeds are found in whole blocks of 64 bytes, up to 63 past the chunk's data; the
// buffer keeps that much room, set once, so that every byte read is initialised.
constexpr size_t kPadding = 64;
static_assert(kPadding >= kTokenRoom);  // a token in the chunk starts before its last byte
constexpr size_t kWords = kChunkBytes / 64 + 2;
#if REALCHECK_COMPARE_AVX2
// Chunks of fewer blocks (4 KiB) are classified with SSE2, which asks the processor nothing.
constexpr size_t kAvx2Blocks = 64;
#endif

inline unsigned BitCount(uint64_t bits) {
#if defined(__GNUC__) && defined(__POPCNT__)
  return static_cast<unsigned>(__builtin_popcountll(bits));
#else
  // Without the instruction, the compilers' own count is a call; this is a dozen operations.
  bits -= (bits >> 1) & 0x5555555555555555;
  bits = (bits & 0x3333333333333333) + ((bits >> 2) & 0x3333333333333333);
  bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0F;
  return static_cast<unsigned>((bits * 0x0101010101010101) >> 56);
#endif
}

#if REALCHECK_COMPARE_SSE2
inline __m128i LoadBytes16(const char* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// 0xFF in every byte of `v` that is a space byte: 32, or 9 to 13, which adding 119 moves to
// -128 to -124, below every other byte as a signed one.
inline __m128i Space16(__m128i v) {
  const __m128i moved = _mm_add_epi8(v, _mm_set1_epi8(119));
  const __m128i low = _mm_cmpgt_epi8(_mm_set1_epi8(-123), moved);
  return _mm_or_si128(low, _mm_cmpeq_epi8(v, _mm_set1_epi8(' ')));
}

inline uint64_t MaskOf16(__m128i mask) {
  return static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(mask)));
}
#endif

}  // namespace

namespace {

constexpr uint64_t kTops = 0x8080808080808080;
constexpr uint64_t kLows = 0x7F7F7F7F7F7F7F7F;

// 0x80 in each byte that is zero, and nothing else: no sum carries out of a byte.
inline uint64_t ZeroBytes(uint64_t word) { return ~(((word & kLows) + kLows) | word) & kTops; }

// The bytes' top bits, bit i from byte i: each moved by the multiply to its own place.
inline uint64_t Gather(uint64_t tops) { return (tops * 0x0002040810204081) >> 56; }

// Eight bytes at a time, as the vector forms do sixteen or 32: 32, and 9 to 13 (of the bytes
// below 128, those from 9 on and not from 14 on).
ByteClasses ClassifyPortably(const char* p) {
  ByteClasses classes;
  for (unsigned i = 0; i < 8; ++i) {
    const uint64_t word = LoadEight(p + 8 * i);
    const uint64_t low = word & kLows;
    const uint64_t controls = (low + 0x7777777777777777) & ~(low + 0x7272727272727272) & ~word;
    const uint64_t space = ZeroBytes(word ^ 0x2020202020202020) | (controls & kTops);
    classes.space |= Gather(space) << (8 * i);
    classes.newline |= Gather(ZeroBytes(word ^ 0x0A0A0A0A0A0A0A0A)) << (8 * i);
  }
  return classes;
}

BlocksSummary ClassifyBlocksPortably(const char* p, size_t blocks, uint64_t* space) {
  BlocksSummary summary;
  for (size_t k = 0; k < blocks; ++k) {
    const ByteClasses classes = ClassifyPortably(p + 64 * k);
    space[k] = classes.space;
    summary.every &= classes.space;
    summary.newlines += BitCount(classes.newline);
  }
  return summary;
}

#if REALCHECK_COMPARE_SSE2
// ClassifyBlock, adding each lane's line feeds to `lanes`.
inline ByteClasses ClassifyCounting(const char* p, __m128i& lanes) {
  ByteClasses classes;
  const __m128i newline = _mm_set1_epi8('\n');
  for (unsigned i = 0; i < 4; ++i) {
    const __m128i v = LoadBytes16(p + 16 * i);
    const __m128i feeds = _mm_cmpeq_epi8(v, newline);
    classes.space |= MaskOf16(Space16(v)) << (16 * i);
    classes.newline |= MaskOf16(feeds) << (16 * i);
    lanes = _mm_sub_epi8(lanes, feeds);
  }
  return classes;
}

// The sum of the 16 byte lanes.
inline uint64_t LaneSum(__m128i lanes) {
  const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
  return static_cast<uint64_t>(_mm_cvtsi128_si64(sums)) +
         static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
}

BlocksSummary ClassifyBlocksSse2(const char* p, size_t blocks, uint64_t* space) {
  // The line feeds are counted in byte lanes, not kept: a place is asked for rarely, and then
  // found from the bytes. Each lane counts at most 4 a block: summed before it could pass 255.
  const __m128i newline = _mm_set1_epi8('\n');
  BlocksSummary summary;
  for (size_t k = 0; k < blocks;) {
    __m128i lanes = _mm_setzero_si128();
    for (const size_t stop = std::min(blocks, k + 63); k < stop; ++k) {
      uint64_t bits = 0;
      for (unsigned i = 0; i < 4; ++i) {
        const __m128i v = LoadBytes16(p + 64 * k + 16 * i);
        bits |= MaskOf16(Space16(v)) << (16 * i);
        lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(v, newline));
      }
      space[k] = bits;
      summary.every &= bits;
    }
    summary.newlines += LaneSum(lanes);
  }
  return summary;
}
#endif

#if REALCHECK_COMPARE_NEON
// 0xFF in every byte of `v` that is a space byte: 32, or 9 to 13.
inline uint8x16_t SpaceNeon(uint8x16_t v) {
  return vorrq_u8(vceqq_u8(v, vdupq_n_u8(' ')),
                  vcltq_u8(vsubq_u8(v, vdupq_n_u8(9)), vdupq_n_u8(5)));
}

// The bytes' marks (0 or 0xFF) of 64 bytes as 64 bits, bit i from byte i: each byte kept to its
// own bit of eight, and neighbours summed in pairs until each byte of the word holds eight.
inline uint64_t MaskNeon(uint8x16_t a, uint8x16_t b, uint8x16_t c, uint8x16_t d) {
  const uint8x16_t weights = {1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128};
  const uint8x16_t ab = vpaddq_u8(vandq_u8(a, weights), vandq_u8(b, weights));
  const uint8x16_t cd = vpaddq_u8(vandq_u8(c, weights), vandq_u8(d, weights));
  const uint8x16_t abcd = vpaddq_u8(ab, cd);
  return vgetq_lane_u64(vreinterpretq_u64_u8(vpaddq_u8(abcd, abcd)), 0);
}

BlocksSummary ClassifyBlocksNeon(const char* p, size_t blocks, uint64_t* space) {
  const uint8x16_t feed = vdupq_n_u8('\n');
  BlocksSummary summary;
  for (size_t k = 0; k < blocks;) {
    // Each lane counts at most 4 line feeds a block: summed before it could pass 255.
    uint8x16_t lanes = vdupq_n_u8(0);
    for (const size_t stop = std::min(blocks, k + 63); k < stop; ++k) {
      const auto* q = reinterpret_cast<const uint8_t*>(p + 64 * k);
      const uint8x16_t a = vld1q_u8(q);
      const uint8x16_t b = vld1q_u8(q + 16);
      const uint8x16_t c = vld1q_u8(q + 32);
      const uint8x16_t d = vld1q_u8(q + 48);
      const uint64_t bits = MaskNeon(SpaceNeon(a), SpaceNeon(b), SpaceNeon(c), SpaceNeon(d));
      space[k] = bits;
      summary.every &= bits;
      lanes = vsubq_u8(lanes, vceqq_u8(a, feed));
      lanes = vsubq_u8(lanes, vceqq_u8(b, feed));
      lanes = vsubq_u8(lanes, vceqq_u8(c, feed));
      lanes = vsubq_u8(lanes, vceqq_u8(d, feed));
    }
    summary.newlines += vaddlvq_u8(lanes);
  }
  return summary;
}
#endif

#if REALCHECK_COMPARE_AVX2
#define REALCHECK_COMPARE_AVX2_TARGET __attribute__((target("avx2")))

// The six whitespace bytes have six different low halves (0 and 9 to 13): one lookup by the low
// half and one comparison tell them; a byte from 0x80 looks up 0, which it is not. The line
// feeds are counted in byte lanes, as in the SSE2 form.
REALCHECK_COMPARE_AVX2_TARGET BlocksSummary ClassifyBlocksAvx2(const char* p, size_t blocks,
                                                               uint64_t* space) {
  const __m256i table =
      _mm256_setr_epi8(' ', 0, 0, 0, 0, 0, 0, 0, 0, '\t', '\n', '\v', '\f', '\r', 0, 0, ' ', 0, 0,
                       0, 0, 0, 0, 0, 0, '\t', '\n', '\v', '\f', '\r', 0, 0);
  const __m256i feed = _mm256_set1_epi8('\n');
  __m256i total = _mm256_setzero_si256();
  uint64_t every = ~uint64_t{0};
  __m256i lanes = _mm256_setzero_si256();
  const auto block = [&](size_t k) REALCHECK_COMPARE_AVX2_TARGET {
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 64 * k));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 64 * k + 32));
    const auto low_space = static_cast<uint32_t>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_shuffle_epi8(table, low), low)));
    const auto high_space = static_cast<uint32_t>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_shuffle_epi8(table, high), high)));
    const uint64_t bits = uint64_t{low_space} | uint64_t{high_space} << 32;
    space[k] = bits;
    every &= bits;
    lanes = _mm256_sub_epi8(
        lanes, _mm256_add_epi8(_mm256_cmpeq_epi8(low, feed), _mm256_cmpeq_epi8(high, feed)));
  };
  for (size_t k = 0; k < blocks;) {
    // Each lane counts at most 2 a block; two blocks a turn.
    lanes = _mm256_setzero_si256();
    const size_t stop = std::min(blocks, k + 126);
    for (; k + 2 <= stop; k += 2) {
      block(k);
      block(k + 1);
    }
    if (k < stop) block(k++);
    total = _mm256_add_epi64(total, _mm256_sad_epu8(lanes, _mm256_setzero_si256()));
  }
  const __m128i sums =
      _mm_add_epi64(_mm256_castsi256_si128(total), _mm256_extracti128_si256(total, 1));
  return BlocksSummary{static_cast<uint64_t>(_mm_cvtsi128_si64(sums)) +
                           static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums))),
                       every};
}

#undef REALCHECK_COMPARE_AVX2_TARGET

// Asked of the processor directly, once, and only for a chunk worth it: each question traps
// under a hypervisor.
bool AskAvx2() {
  unsigned eax, ebx, ecx, edx;
  if (__get_cpuid_max(0, nullptr) < 7) return false;
  __cpuid(1, eax, ebx, ecx, edx);
  if ((ecx & bit_OSXSAVE) == 0 || (ecx & bit_AVX) == 0 || (ecx & bit_POPCNT) == 0) return false;
  // The system must save the registers' upper halves on a task switch.
  unsigned xcr0, xcr0_high;
  __asm__("xgetbv" : "=a"(xcr0), "=d"(xcr0_high) : "c"(0));
  if ((xcr0 & 6) != 6) return false;
  __cpuid_count(7, 0, eax, ebx, ecx, edx);
  return (ebx & bit_AVX2) != 0;
}

bool HasAvx2() {
  static const bool has = AskAvx2();
  return has;
}
#endif

}  // namespace

#if REALCHECK_COMPARE_SSE2
ByteClasses ClassifyBlock(const char* p) {
  __m128i lanes = _mm_setzero_si128();
  return ClassifyCounting(p, lanes);
}
#else
ByteClasses ClassifyBlock(const char* p) { return ClassifyPortably(p); }
#endif

bool ClassifyUnitRunsHere(ClassifyUnit unit) {
  switch (unit) {
    case ClassifyUnit::kPortable:
      return true;
    case ClassifyUnit::kSse2:
      return REALCHECK_COMPARE_SSE2 != 0;
    case ClassifyUnit::kNeon:
      return REALCHECK_COMPARE_NEON != 0;
    case ClassifyUnit::kAvx2:
#if REALCHECK_COMPARE_AVX2
      return HasAvx2();
#else
      return false;
#endif
  }
  return false;
}

BlocksSummary ClassifyBlocks(ClassifyUnit unit, const char* p, size_t blocks, uint64_t* space) {
#if REALCHECK_COMPARE_AVX2
  if (unit == ClassifyUnit::kAvx2) return ClassifyBlocksAvx2(p, blocks, space);
#endif
#if REALCHECK_COMPARE_SSE2
  if (unit == ClassifyUnit::kSse2 || unit == ClassifyUnit::kAvx2) {
    return ClassifyBlocksSse2(p, blocks, space);
  }
#endif
#if REALCHECK_COMPARE_NEON
  if (unit == ClassifyUnit::kNeon) return ClassifyBlocksNeon(p, blocks, space);
#endif
  static_cast<void>(unit);  // a unit the build has not: the portable form
  return ClassifyBlocksPortably(p, blocks, space);
}

TokenReader::TokenReader(ByteSource& source)
    : source_(source), buffer_(new char[kChunkBytes + kPadding]()), space_(new uint64_t[kWords]()) {
  Classify();
}

BlocksSummary ClassifyChunk(const char* p, size_t size, uint64_t* space) {
  const size_t words = size / 64;
  // AVX2 only for chunks large enough to repay asking.
#if REALCHECK_COMPARE_AVX2
  const ClassifyUnit unit =
      words >= kAvx2Blocks && HasAvx2() ? ClassifyUnit::kAvx2 : ClassifyUnit::kSse2;
#elif REALCHECK_COMPARE_SSE2
  const ClassifyUnit unit = ClassifyUnit::kSse2;
#elif REALCHECK_COMPARE_NEON
  const ClassifyUnit unit = ClassifyUnit::kNeon;
#else
  const ClassifyUnit unit = ClassifyUnit::kPortable;
#endif
  BlocksSummary summary = ClassifyBlocks(unit, p, words, space);
  const size_t rest = size % 64;
  const uint64_t past = ~uint64_t{0} << rest;
  if (rest != 0) {
    // The last bytes from a copy, for a chunk with no room after it (bytes held in memory).
    char block[64] = {};
    std::memcpy(block, p + 64 * words, rest);
    const ByteClasses classes = ClassifyBlock(block);
    space[words] = classes.space | past;
    summary.every &= space[words];
    summary.newlines += BitCount(classes.newline & ~past);
  } else {
    space[words] = past;
  }
  space[words + 1] = 0;
  return summary;
}

// The chunk's bitmap, with its line feeds counted on the way, for the line after the chunk.
void TokenReader::Classify() {
  const BlocksSummary summary = ClassifyChunk(buffer_.get(), size_, space_.get());
  chunk_newlines_ = summary.newlines;
  chunk_all_space_ = summary.every == ~uint64_t{0};
}

// The line feeds among the 64 bytes of the chunk's block k, of which those from size_ on are
// not the chunk's: every reader of it takes only bits below a place in the chunk.
uint64_t TokenReader::NewlineBits(size_t k) const {
  return ClassifyBlock(buffer_.get() + 64 * k).newline;
}

// The line feeds in [from, to) of the chunk.
uint64_t TokenReader::NewlinesBetween(size_t from, size_t to) const {
  uint64_t count = 0;
  while (from < to) {
    const size_t k = from >> 6;
    const size_t stop = std::min(to, (k + 1) << 6);
    uint64_t bits = NewlineBits(k) & (~uint64_t{0} << (from & 63));
    if ((stop & 63) != 0) bits &= (uint64_t{1} << (stop & 63)) - 1;
    count += BitCount(bits);
    from = stop;
  }
  return count;
}

// Where the line of byte i starts: after the last line feed before i in the chunk, or where
// the chunk's first line does. Read back from i as far as that line feed.
uint64_t TokenReader::LineStartAt(size_t i) const {
  for (size_t k = i >> 6, below = i & 63;; --k, below = 64) {
    const uint64_t bits = below == 0    ? 0
                          : below == 64 ? NewlineBits(k)
                                        : NewlineBits(k) & ((uint64_t{1} << below) - 1);
    if (bits != 0) return Offset((k << 6) + 63 - static_cast<size_t>(CountLeadingZeros(bits))) + 1;
    if (k == 0) return chunk_line_start_;
  }
}

// Counts the line feeds from counted_ up to i, which is not before it.
void TokenReader::CountLinesTo(size_t i) const {
  const uint64_t feeds = NewlinesBetween(counted_, i);
  if (feeds != 0) {
    line_ += feeds;
    line_start_ = LineStartAt(i);
  }
  counted_ = i;
}

FileSpan TokenReader::SpanAt(size_t i) const {
  const uint64_t offset = Offset(i);
  if (i < counted_) {
    // Behind the place last asked for: counted back from the chunk's end.
    const uint64_t line = chunk_line_ + chunk_newlines_ - NewlinesBetween(i, size_);
    return FileSpan{offset, line, offset - LineStartAt(i) + 1, 0};
  }
  if (i - counted_ <= size_ - i) {
    CountLinesTo(i);
  } else {
    // Nearer the chunk's end (a token that a new chunk is about to cut off): counted back from
    // there, and then taken as counted, so that places asked for in turn cost one reading of
    // the chunk in all. A line that starts after counted_ starts after its last line feed.
    const uint64_t line = chunk_line_ + chunk_newlines_ - NewlinesBetween(i, size_);
    if (line != line_) {
      line_ = line;
      line_start_ = LineStartAt(i);
    }
    counted_ = i;
  }
  return FileSpan{offset, line_, offset - line_start_ + 1, 0};
}

FileSpan TokenReader::token_span() const {
  FileSpan span = token_in_chunk_ ? SpanAt(token_start_) : token_place_;
  span.length = token_.size();
  return span;
}

bool TokenReader::Refill() {
  if (at_end_ || failed_) return false;
  // What the chunk's end leaves for the next: the lines counted through it, and the place of a
  // token that started in it.
  if (token_in_chunk_) {
    token_place_ = SpanAt(token_start_);
    token_in_chunk_ = false;
  }
  if (chunk_newlines_ != 0) {
    // Where the chunk's last line starts: at line_start_ when that line feed was counted.
    chunk_line_start_ = chunk_line_ + chunk_newlines_ == line_ ? line_start_ : LineStartAt(size_);
    chunk_line_ += chunk_newlines_;
  }
  base_ += size_;
  line_ = chunk_line_;
  line_start_ = chunk_line_start_;
  counted_ = 0;
  pos_ = 0;
  size_ = 0;
  ++generation_;
  mirrored_generation_ = ~uint64_t{0};
  const intptr_t count = source_.Read(buffer_.get(), kChunkBytes);
  if (count < 0 || static_cast<size_t>(count) > kChunkBytes) {
    failed_ = true;
    Classify();
    return false;
  }
  if (count == 0) at_end_ = true;
  size_ = static_cast<size_t>(count);
  if (leader_ != nullptr && count != 0 && leader_->base_ == base_ && leader_->size_ == size_ &&
      std::memcmp(buffer_.get(), leader_->buffer_.get(), size_) == 0) {
    // The same bytes: the same bitmap.
    const size_t words = size_ / 64 + 2;
    std::memcpy(space_.get(), leader_->space_.get(), words * sizeof(uint64_t));
    chunk_newlines_ = leader_->chunk_newlines_;
    chunk_all_space_ = leader_->chunk_all_space_;
    mirrored_generation_ = leader_->generation_;
    return true;
  }
  Classify();
  return count != 0;
}

TokenReader::Status TokenReader::NextFar() {
  const size_t start = NonSpaceFrom(pos_);
  if (start >= size_) {
    pos_ = size_;
    return NextSlow();
  }
  pos_ = start;
  return ReadToken();
}

TokenReader::Status TokenReader::NextSlow() {
  for (;;) {
    if (!Refill()) return failed_ ? Status::kReadError : Status::kEnd;
    // A chunk of whitespace alone, as in a long run of it, is passed without a look at its bitmap.
    const size_t start = chunk_all_space_ ? size_ : NonSpaceFrom(0);
    if (start < size_) {
      pos_ = start;
      return ReadToken();
    }
    pos_ = size_;
  }
}

TokenReader::Status TokenReader::ReadToken() {
  token_start_ = pos_;
  token_in_chunk_ = true;
  size_t q = SpaceFrom(pos_);
  if (q != size_) {
    token_ = std::string_view(buffer_.get() + pos_, q - pos_);
    pos_ = q;
    return Status::kToken;
  }
  // Room for the longest token, set aside once: the token never moves as it grows, and pages
  // that no token has reached are never touched.
  long_token_.reserve(kMaxTokenBytes);
  long_token_.assign(buffer_.get() + pos_, q - pos_);
  pos_ = q;
  for (;;) {
    if (!Refill()) {
      token_ = long_token_;
      return failed_ ? Status::kReadError : Status::kToken;
    }
    q = SpaceFrom(0);
    if (q > kMaxTokenBytes - long_token_.size()) {
      long_token_.append(buffer_.get(), kMaxTokenBytes - long_token_.size());
      token_ = long_token_;
      pos_ = q;
      return Status::kTooLong;
    }
    long_token_.append(buffer_.get(), q);
    pos_ = q;
    if (q != size_) {
      token_ = long_token_;
      return Status::kToken;
    }
  }
}

void TokenReader::SkipRestOfToken() {
  // The token went on to the chunk's end: it goes on as far as the next chunks hold no whitespace.
  while (pos_ == size_ && Refill()) pos_ = SpaceFrom(0);
}

std::string_view TokenReader::SpacePiece() {
  if (pos_ == size_ && !Refill()) return {};
  const size_t q = std::min(NonSpaceFrom(pos_), size_);
  return std::string_view(buffer_.get() + pos_, q - pos_);
}

}  // namespace realcheck::compare
