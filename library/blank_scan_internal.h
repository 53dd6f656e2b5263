// Every form of the blank scan that this build holds, so that tests and benchmarks can run each one
// on its own, whichever one FindNonBlank picks on this processor.
#ifndef REALCHECK_LIBRARY_BLANK_SCAN_INTERNAL_H_
#define REALCHECK_LIBRARY_BLANK_SCAN_INTERNAL_H_

#include <cstdint>

#include "library/blank_scan.h"

#if defined(__x86_64__) || defined(_M_X64)
#define REALCHECK_BLANK_SCAN_SSE2 1
// Choosing AVX2 at run time needs the GNU target attribute and <cpuid.h>.
#if defined(__GNUC__)
#define REALCHECK_BLANK_SCAN_AVX2 1
#endif
#elif (defined(__aarch64__) && !defined(__ARM_BIG_ENDIAN)) || defined(_M_ARM64)
#define REALCHECK_BLANK_SCAN_NEON 1
#endif

namespace realcheck::blank_scan_internal {

using Scan = const uint8_t* (*)(const uint8_t* begin, const uint8_t* end);

// Eight bytes at a time in ordinary registers; any processor.
const uint8_t* FindNonBlankPortable(const uint8_t* begin, const uint8_t* end);

#if REALCHECK_BLANK_SCAN_SSE2
// 16 bytes at a time; every x86-64 processor has SSE2.
const uint8_t* FindNonBlankSse2(const uint8_t* begin, const uint8_t* end);
#endif

#if REALCHECK_BLANK_SCAN_AVX2
// 32 bytes at a time; only where CpuHasAvx2().
const uint8_t* FindNonBlankAvx2(const uint8_t* begin, const uint8_t* end);
bool CpuHasAvx2();
#endif

#if REALCHECK_BLANK_SCAN_NEON
// 16 bytes at a time; every aarch64 processor has NEON (little-endian byte order assumed).
const uint8_t* FindNonBlankNeon(const uint8_t* begin, const uint8_t* end);
#endif

inline bool Always() { return true; }

struct Scanner {
  const char* name;
  Scan scan;
  bool (*runs_here)();
};

// The portable scan first and the one the checker uses last.
inline constexpr Scanner kScanners[] = {
    {"portable", FindNonBlankPortable, Always},
#if REALCHECK_BLANK_SCAN_SSE2
    {"sse2", FindNonBlankSse2, Always},
#endif
#if REALCHECK_BLANK_SCAN_AVX2
    {"avx2", FindNonBlankAvx2, CpuHasAvx2},
#endif
#if REALCHECK_BLANK_SCAN_NEON
    {"neon", FindNonBlankNeon, Always},
#endif
    {"chosen", FindNonBlank, Always},
};

}  // namespace realcheck::blank_scan_internal

#endif  // REALCHECK_LIBRARY_BLANK_SCAN_INTERNAL_H_
