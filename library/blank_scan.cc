#include "library/blank_scan.h"

#include <atomic>
#include <cstddef>
#include <cstring>

#include "library/base/cxx17.h"
#include "library/blank_scan_internal.h"

#if REALCHECK_BLANK_SCAN_SSE2
#include <immintrin.h>
#endif
#if REALCHECK_BLANK_SCAN_AVX2
#include <cpuid.h>
#endif
#if REALCHECK_BLANK_SCAN_NEON
#include <arm_neon.h>
#endif

// Every vector scan reads only inside [begin, end): a range shorter than one register goes to the
// narrower scan, and the last partial register is loaded overlapping the bytes already known to be
// blank, which cannot move the answer.

namespace realcheck {

namespace blank_scan_internal {

namespace {

constexpr uint64_t kOnes = 0x0101010101010101u;
constexpr uint64_t kHighs = 0x8080808080808080u;

// A high bit in every byte of `word` that equals `byte`; exact (no false positives), so that the
// first unmarked byte is the first non-blank.
inline uint64_t ByteEquals(uint64_t word, uint8_t byte) {
  uint64_t x = word ^ (kOnes * byte);
  return ~(((x & ~kHighs) + ~kHighs) | x | ~kHighs);
}

inline bool IsBlank(uint8_t c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

inline size_t Size(const uint8_t* begin, const uint8_t* end) {
  return static_cast<size_t>(end - begin);
}

}  // namespace

const uint8_t* FindNonBlankPortable(const uint8_t* begin, const uint8_t* end) {
  const uint8_t* p = begin;
  while (Size(p, end) >= 8) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    const uint64_t blank = ByteEquals(word, ' ') | ByteEquals(word, '\n') | ByteEquals(word, '\r') |
                           ByteEquals(word, '\t');
    if (blank != kHighs) break;
    p += 8;
  }
  while (p != end && IsBlank(*p)) ++p;
  return p;
}

#if REALCHECK_BLANK_SCAN_SSE2

namespace {

// 0xFF in every byte of `v` that is blank, 0 elsewhere.
inline __m128i Blank16(__m128i v) {
  return _mm_or_si128(
      _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))),
      _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\t'))));
}

inline __m128i Load16(const uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// One bit per byte, set for a blank.
inline unsigned Bits16(__m128i blank) { return static_cast<unsigned>(_mm_movemask_epi8(blank)); }

constexpr unsigned kAll16 = 0xFFFFu;

inline const uint8_t* FirstClear(const uint8_t* p, unsigned blank_bits) {
  return p + __builtin_ctz(~blank_bits);
}

}  // namespace

const uint8_t* FindNonBlankSse2(const uint8_t* begin, const uint8_t* end) {
  if (Size(begin, end) < 16) return FindNonBlankPortable(begin, end);
  const uint8_t* p = begin;
  // Most scans stop within a few bytes: one register before the long loop.
  unsigned bits = Bits16(Blank16(Load16(p)));
  if (bits != kAll16) return FirstClear(p, bits);
  p += 16;
  while (Size(p, end) >= 64) {
    const __m128i all =
        _mm_and_si128(_mm_and_si128(Blank16(Load16(p)), Blank16(Load16(p + 16))),
                      _mm_and_si128(Blank16(Load16(p + 32)), Blank16(Load16(p + 48))));
    if (Bits16(all) != kAll16) break;
    p += 64;
  }
  while (Size(p, end) >= 16) {
    bits = Bits16(Blank16(Load16(p)));
    if (bits != kAll16) return FirstClear(p, bits);
    p += 16;
  }
  if (p == end) return end;
  p = end - 16;
  bits = Bits16(Blank16(Load16(p)));
  return bits != kAll16 ? FirstClear(p, bits) : end;
}

#endif  // REALCHECK_BLANK_SCAN_SSE2

#if REALCHECK_BLANK_SCAN_AVX2

namespace {

#define REALCHECK_AVX2 __attribute__((target("avx2")))

// 0xFF in every byte of `v` that is blank, 0 elsewhere. The table is indexed by a byte's low four
// bits and holds the one blank with those bits, or 0, which no byte with other low bits equals;
// a byte from 0x80 looks up 0, and 0 itself looks up a space.
REALCHECK_AVX2 inline __m256i Blank32(__m256i v) {
  const __m256i table = _mm256_setr_epi8(' ', 0, 0, 0, 0, 0, 0, 0, 0, '\t', '\n', 0, 0, '\r', 0, 0,
                                         ' ', 0, 0, 0, 0, 0, 0, 0, 0, '\t', '\n', 0, 0, '\r', 0, 0);
  return _mm256_cmpeq_epi8(_mm256_shuffle_epi8(table, v), v);
}

// Held in a register: left alone, the compiler reads each vector from memory twice, once for the
// lookup and once for the comparison, and the scan runs at three quarters of its speed.
REALCHECK_AVX2 inline __m256i Load32(const uint8_t* p) {
  __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  __asm__("" : "+x"(v));
  return v;
}

REALCHECK_AVX2 inline unsigned Bits32(__m256i blank) {
  return static_cast<unsigned>(_mm256_movemask_epi8(blank));
}

constexpr unsigned kAll32 = 0xFFFFFFFFu;

}  // namespace

REALCHECK_AVX2 const uint8_t* FindNonBlankAvx2(const uint8_t* begin, const uint8_t* end) {
  if (Size(begin, end) < 32) return FindNonBlankSse2(begin, end);
  const uint8_t* p = begin;
  unsigned bits = Bits32(Blank32(Load32(p)));
  if (bits != kAll32) return FirstClear(p, bits);
  p += 32;
  while (Size(p, end) >= 64) {
    if (Bits32(_mm256_and_si256(Blank32(Load32(p)), Blank32(Load32(p + 32)))) != kAll32) break;
    p += 64;
  }
  while (Size(p, end) >= 32) {
    bits = Bits32(Blank32(Load32(p)));
    if (bits != kAll32) return FirstClear(p, bits);
    p += 32;
  }
  if (p == end) return end;
  p = end - 32;
  bits = Bits32(Blank32(Load32(p)));
  return bits != kAll32 ? FirstClear(p, bits) : end;
}

#undef REALCHECK_AVX2

// Asked of the processor directly: the compiler's own query links in a start-up routine that
// costs every run about ten microseconds under a hypervisor, where each question traps.
bool CpuHasAvx2() {
  unsigned eax, ebx, ecx, edx;
  if (__get_cpuid_max(0, nullptr) < 7) return false;
  __cpuid(1, eax, ebx, ecx, edx);
  if ((ecx & bit_OSXSAVE) == 0 || (ecx & bit_AVX) == 0) return false;
  // The system must save the registers' upper halves on a task switch.
  unsigned xcr0, xcr0_high;
  __asm__("xgetbv" : "=a"(xcr0), "=d"(xcr0_high) : "c"(0));
  if ((xcr0 & 6) != 6) return false;
  __cpuid_count(7, 0, eax, ebx, ecx, edx);
  return (ebx & bit_AVX2) != 0;
}

#endif  // REALCHECK_BLANK_SCAN_AVX2

#if REALCHECK_BLANK_SCAN_NEON

namespace {

// Four bits per byte of the 16, all set for a byte that is not blank; NEON has no byte mask.
inline uint64_t NonBlankNibbles(uint8x16_t blank) {
  const uint8x8_t narrowed = vshrn_n_u16(vreinterpretq_u16_u8(vmvnq_u8(blank)), 4);
  return vget_lane_u64(vreinterpret_u64_u8(narrowed), 0);
}

// Indexed by the byte itself: the blank of that code below 16, and 0xFF, which no byte below 16
// equals, elsewhere; bytes from 16 look up 0, so only the space needs a comparison of its own.
inline uint8x16_t Blank16(uint8x16_t v, uint8x16_t table) {
  return vorrq_u8(vceqq_u8(vqtbl1q_u8(table, v), v), vceqq_u8(v, vdupq_n_u8(' ')));
}

inline const uint8_t* FirstNonBlank16(const uint8_t* p, uint8x16_t blank) {
  const uint64_t nibbles = NonBlankNibbles(blank);
  return nibbles != 0 ? p + (__builtin_ctzll(nibbles) >> 2) : nullptr;
}

}  // namespace

const uint8_t* FindNonBlankNeon(const uint8_t* begin, const uint8_t* end) {
  if (Size(begin, end) < 16) return FindNonBlankPortable(begin, end);
  static constexpr uint8_t kTable[16] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                         0xFF, '\t', '\n', 0xFF, 0xFF, '\r', 0xFF, 0xFF};
  const uint8x16_t table = vld1q_u8(kTable);
  const uint8_t* p = begin;
  const uint8_t* found = FirstNonBlank16(p, Blank16(vld1q_u8(p), table));
  if (found != nullptr) return found;
  p += 16;
  while (Size(p, end) >= 64) {
    const uint8x16_t all =
        vandq_u8(vandq_u8(Blank16(vld1q_u8(p), table), Blank16(vld1q_u8(p + 16), table)),
                 vandq_u8(Blank16(vld1q_u8(p + 32), table), Blank16(vld1q_u8(p + 48), table)));
    if (vminvq_u8(all) != 0xFF) break;
    p += 64;
  }
  while (Size(p, end) >= 16) {
    found = FirstNonBlank16(p, Blank16(vld1q_u8(p), table));
    if (found != nullptr) return found;
    p += 16;
  }
  if (p == end) return end;
  p = end - 16;
  found = FirstNonBlank16(p, Blank16(vld1q_u8(p), table));
  return found != nullptr ? found : end;
}

#endif  // REALCHECK_BLANK_SCAN_NEON

}  // namespace blank_scan_internal

#if REALCHECK_BLANK_SCAN_AVX2

namespace {

using blank_scan_internal::Scan;

const uint8_t* ChooseAndScan(const uint8_t* begin, const uint8_t* end);

// Chosen on the first scan rather than at start-up, so a run that never scans never asks.
REALCHECK_CONSTINIT std::atomic<Scan> chosen_scan{ChooseAndScan};

const uint8_t* ChooseAndScan(const uint8_t* begin, const uint8_t* end) {
  const Scan scan = blank_scan_internal::CpuHasAvx2() ? blank_scan_internal::FindNonBlankAvx2
                                                      : blank_scan_internal::FindNonBlankSse2;
  chosen_scan.store(scan, std::memory_order_relaxed);
  return scan(begin, end);
}

}  // namespace

const uint8_t* FindNonBlank(const uint8_t* begin, const uint8_t* end) {
  // Less than one AVX2 register gains nothing from it; a tiny run thus never asks the processor.
  if (end - begin < 32) return blank_scan_internal::FindNonBlankSse2(begin, end);
  return chosen_scan.load(std::memory_order_relaxed)(begin, end);
}

#else

const uint8_t* FindNonBlank(const uint8_t* begin, const uint8_t* end) {
#if REALCHECK_BLANK_SCAN_SSE2
  return blank_scan_internal::FindNonBlankSse2(begin, end);
#elif REALCHECK_BLANK_SCAN_NEON
  return blank_scan_internal::FindNonBlankNeon(begin, end);
#else
  return blank_scan_internal::FindNonBlankPortable(begin, end);
#endif
}

#endif

}  // namespace realcheck
