/* The least that one run of realcheck-compare must do, as a floor for its timing: read the answer
   file and standard input in chunks of 1 MiB, classify each chunk's whitespace (the six bytes)
   into a bitmap with the widest vector unit the processor has (AVX2 or SSE2 on x86-64, chosen at
   run time; NEON on aarch64; eight bytes a word elsewhere), find the tokens of both files in step
   from the bitmaps and hand every pair over to a consumer that decides nothing (it folds the
   lengths and the first bytes into a sum, so that no pair can be left out), then write a judge
   message with the count and the sum. Run as the validator is run:
     compare_floor INPUT ANSWER FEEDBACK_DIR [ARGUMENTS...] < OUTPUT
   Exits with 42 when both files have as many tokens, 43 when not, 4 on a fault. */
#include <errno.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#define FLOOR_X86 1
#elif defined(__aarch64__) && !defined(__ARM_BIG_ENDIAN)
#include <arm_neon.h>
#define FLOOR_NEON 1
#endif

enum { kChunkBytes = 1 << 20, kWords = kChunkBytes / 64 + 2 };

struct Reader {
  int fd;
  int ended;
  size_t size; /* bytes in the chunk */
  size_t pos;
  unsigned char* buffer; /* kChunkBytes and 64 bytes of room for the last block */
  uint64_t* space;       /* bit i of word k: byte 64k + i is whitespace; see Classify */
  unsigned char* long_token;
  size_t long_capacity;
};

static struct Reader answer, output;
static unsigned long long pairs;
static unsigned long long sum;

/* --- The whitespace bitmap of 64 bytes, in each form. */

static inline uint64_t Ctz(uint64_t x) { return (uint64_t)__builtin_ctzll(x); }

static uint64_t BlockPortable(const unsigned char* p) {
  const uint64_t tops = 0x8080808080808080u, lows = 0x7F7F7F7F7F7F7F7Fu;
  uint64_t bits = 0;
  for (unsigned i = 0; i < 8; ++i) {
    uint64_t word;
    memcpy(&word, p + 8 * i, 8);
    const uint64_t low = word & lows;
    const uint64_t controls = (low + 0x7777777777777777u) & ~(low + 0x7272727272727272u) & ~word;
    const uint64_t x = word ^ 0x2020202020202020u;
    const uint64_t spaces = ~(((x & lows) + lows) | x) & tops;
    const uint64_t blank = (spaces | controls) & tops;
    bits |= ((blank * 0x0002040810204081u) >> 56) << (8 * i);
  }
  return bits;
}

#if FLOOR_X86
static uint64_t BlockSse2(const unsigned char* p) {
  uint64_t bits = 0;
  for (unsigned i = 0; i < 4; ++i) {
    const __m128i v = _mm_loadu_si128((const __m128i*)(p + 16 * i));
    const __m128i moved = _mm_add_epi8(v, _mm_set1_epi8(119));
    const __m128i blank = _mm_or_si128(_mm_cmpgt_epi8(_mm_set1_epi8(-123), moved),
                                       _mm_cmpeq_epi8(v, _mm_set1_epi8(' ')));
    bits |= (uint64_t)(unsigned)_mm_movemask_epi8(blank) << (16 * i);
  }
  return bits;
}

/* The six bytes have six different low halves (0 and 9 to 13): one lookup by the low half and
   one comparison; a byte from 0x80 looks up 0, which it is not. */
__attribute__((target("avx2"))) static uint64_t BlockAvx2(const unsigned char* p) {
  const __m256i table =
      _mm256_setr_epi8(' ', 0, 0, 0, 0, 0, 0, 0, 0, '\t', '\n', '\v', '\f', '\r', 0, 0, ' ', 0, 0,
                       0, 0, 0, 0, 0, 0, '\t', '\n', '\v', '\f', '\r', 0, 0);
  const __m256i a = _mm256_loadu_si256((const __m256i*)p);
  const __m256i b = _mm256_loadu_si256((const __m256i*)(p + 32));
  const uint64_t low =
      (unsigned)_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_shuffle_epi8(table, a), a));
  const uint64_t high =
      (unsigned)_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_shuffle_epi8(table, b), b));
  return low | high << 32;
}

__attribute__((target("avx2"))) static void ClassifyAvx2(const unsigned char* p, uint64_t* space,
                                                         size_t words) {
  for (size_t k = 0; k < words; ++k) space[k] = BlockAvx2(p + 64 * k);
}

static int HasAvx2(void) {
  unsigned eax, ebx, ecx, edx;
  if (__get_cpuid_max(0, NULL) < 7) return 0;
  __cpuid(1, eax, ebx, ecx, edx);
  if ((ecx & bit_OSXSAVE) == 0 || (ecx & bit_AVX) == 0) return 0;
  unsigned xcr0, xcr0_high;
  __asm__("xgetbv" : "=a"(xcr0), "=d"(xcr0_high) : "c"(0));
  if ((xcr0 & 6) != 6) return 0;
  __cpuid_count(7, 0, eax, ebx, ecx, edx);
  return (ebx & bit_AVX2) != 0;
}
#endif

#if FLOOR_NEON
static uint64_t BlockNeon(const unsigned char* p) {
  const uint8x16_t weights = {1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128};
  uint64_t bits = 0;
  for (unsigned i = 0; i < 4; ++i) {
    const uint8x16_t v = vld1q_u8(p + 16 * i);
    const uint8x16_t blank =
        vorrq_u8(vceqq_u8(v, vdupq_n_u8(' ')), vcltq_u8(vsubq_u8(v, vdupq_n_u8(9)), vdupq_n_u8(5)));
    const uint8x16_t picked = vandq_u8(blank, weights);
    const uint8x8_t folded = vpadd_u8(vget_low_u8(picked), vget_high_u8(picked));
    const uint8x8_t f2 = vpadd_u8(folded, folded);
    const uint8x8_t f3 = vpadd_u8(f2, f2);
    bits |= (uint64_t)vget_lane_u16(vreinterpret_u16_u8(f3), 0) << (16 * i);
  }
  return bits;
}
#endif

/* 0 portable, 1 SSE2 or NEON, 2 AVX2: the widest the processor has, or the one that
   COMPARE_FLOOR_UNIT names (portable, sse2, avx2), for measuring each. */
static int unit;

/* The chunk's bitmap; past its size_ bytes, whitespace to the end of their word and then a word
   with none, so that both scans below stop without a bound. */
static void Classify(struct Reader* r) {
  const size_t words = r->size / 64;
  const size_t rest = r->size % 64;
  if (rest != 0) memset(r->buffer + r->size, ' ', 64 - rest);
  const size_t blocks = words + (rest != 0);
  if (unit == 0) {
    for (size_t k = 0; k < blocks; ++k) r->space[k] = BlockPortable(r->buffer + 64 * k);
  } else {
#if FLOOR_X86
    if (unit == 2) {
      ClassifyAvx2(r->buffer, r->space, blocks);
    } else {
      for (size_t k = 0; k < blocks; ++k) r->space[k] = BlockSse2(r->buffer + 64 * k);
    }
#elif FLOOR_NEON
    for (size_t k = 0; k < blocks; ++k) r->space[k] = BlockNeon(r->buffer + 64 * k);
#endif
  }
  if (rest == 0) r->space[words] = ~(uint64_t)0;
  r->space[words + 1] = 0;
}

static int Refill(struct Reader* r) {
  ssize_t count;
  do {
    count = read(r->fd, r->buffer, kChunkBytes);
  } while (count < 0 && errno == EINTR);
  if (count < 0) exit(4);
  r->size = (size_t)count;
  r->pos = 0;
  if (count == 0) r->ended = 1;
  Classify(r);
  return count != 0;
}

static inline size_t NonSpaceFrom(const struct Reader* r, size_t i) {
  size_t k = i >> 6;
  uint64_t bits = ~r->space[k] & (~(uint64_t)0 << (i & 63));
  while (bits == 0) bits = ~r->space[++k];
  return (k << 6) + Ctz(bits);
}

static inline size_t SpaceFrom(const struct Reader* r, size_t i) {
  size_t k = i >> 6;
  uint64_t bits = r->space[k] & (~(uint64_t)0 << (i & 63));
  while (bits == 0) bits = r->space[++k];
  return (k << 6) + Ctz(bits);
}

static void Append(struct Reader* r, size_t* length, const unsigned char* p, size_t n) {
  if (*length + n > r->long_capacity) {
    r->long_capacity = 2 * (*length + n);
    r->long_token = realloc(r->long_token, r->long_capacity);
    if (r->long_token == NULL) exit(4);
  }
  memcpy(r->long_token + *length, p, n);
  *length += n;
}

/* The next token: a view into the chunk, or into the reader's own buffer when it crosses a
   chunk's end. 0 at the end. */
static int Next(struct Reader* r, const unsigned char** token, size_t* length) {
  for (;;) {
    if (r->ended) return 0;
    const size_t start = NonSpaceFrom(r, r->pos);
    if (start < r->size) {
      const size_t end = SpaceFrom(r, start);
      if (end < r->size) {
        *token = r->buffer + start;
        *length = end - start;
        r->pos = end;
        return 1;
      }
      size_t n = 0;
      Append(r, &n, r->buffer + start, end - start);
      while (Refill(r)) {
        const size_t q = SpaceFrom(r, 0);
        Append(r, &n, r->buffer, q < r->size ? q : r->size);
        r->pos = q;
        if (q < r->size) break;
      }
      *token = r->long_token;
      *length = n;
      return 1;
    }
    if (!Refill(r)) return 0;
  }
}

/* What the comparison would be given: both tokens. */
static inline void Hand(const unsigned char* a, size_t na, const unsigned char* s, size_t ns) {
  ++pairs;
  sum += (na * 31 + ns) ^ ((uint64_t)a[0] << 8 | s[0]);
}

static void Open(struct Reader* r, int fd) {
  r->fd = fd;
  r->buffer = aligned_alloc(64, kChunkBytes + 64);
  r->space = malloc(kWords * sizeof(uint64_t));
  if (r->buffer == NULL || r->space == NULL) exit(4);
  r->size = 0;
  r->pos = 0;
  r->space[0] = ~(uint64_t)0;
  r->space[1] = 0;
}

int main(int argc, char** argv) {
  if (argc < 4) return 4;
#if FLOOR_X86
  unit = HasAvx2() ? 2 : 1;
#elif FLOOR_NEON
  unit = 1;
#endif
  const char* named = getenv("COMPARE_FLOOR_UNIT");
  if (named != NULL) {
    if (strcmp(named, "portable") == 0) unit = 0;
#if FLOOR_X86
    if (strcmp(named, "sse2") == 0) unit = 1;
#endif
  }
  const int fd = open(argv[2], O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 4;
  Open(&answer, fd);
  Open(&output, STDIN_FILENO);
  int counts_differ = 0;
  for (;;) {
    const unsigned char *a, *s;
    size_t na, ns;
    const int has_a = Next(&answer, &a, &na);
    const int has_s = Next(&output, &s, &ns);
    if (!has_a || !has_s) {
      counts_differ = has_a != has_s;
      break;
    }
    Hand(a, na, s, ns);
  }
  char path[4096];
  char message[128];
  snprintf(path, sizeof(path), "%s/judgemessage.txt", argv[3]);
  const int length = snprintf(message, sizeof(message), "%llu pairs, sum %llu\n", pairs, sum);
  const int out = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (out < 0 || write(out, message, (size_t)length) != length || close(out) != 0) return 4;
  _exit(counts_differ ? 43 : 42);
}
