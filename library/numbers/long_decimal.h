// Internal to the exact decimals: long numbers decided on their digits where they lie in the
// tokens, without integers of their size. A token of a million digits would otherwise be held
// again as an integer, then aligned copies of it, then the difference's digits: several times the
// token itself. Here every figure is a sum of a few digit texts, each times a digit, read column by
// column: its sign from the top, its digits from the bottom, only the leading ones kept.
#ifndef REALCHECK_LIBRARY_NUMBERS_LONG_DECIMAL_H_
#define REALCHECK_LIBRARY_NUMBERS_LONG_DECIMAL_H_

#include <cstddef>
#include <cstdint>

#include "library/numbers/decimal.h"

namespace realcheck::decimal_internal {

// From this many significant digits of both tokens together the comparison takes the long way.
inline constexpr int64_t kLongDigits = 1024;

// The decision of CompareDecimals by the long way, for a pair of any length: false when the pair
// is not of its kind (an exponent of more than 18 digits, an ε of more than 19 digits, a negative
// or unreadable ε, exponents too far apart), and the caller must take the exact way instead.
bool DecideLong(const DecimalParts& output, const DecimalParts& answer,
                const DecimalTolerance& tolerance, DecimalDecision& decision);

// DifferenceAndAllowedTexts by the long way, on the same terms; also false beyond 65536 bytes.
bool LongTexts(const DecimalParts& output, const DecimalParts& answer,
               const DecimalTolerance& tolerance, ToleranceKind kind, size_t max_bytes,
               DifferenceTexts& texts);

// Whether the pair has so many digits that the comparison takes the long way when it can.
bool IsLongPair(const DecimalParts& output, const DecimalParts& answer);

// The exact way, on integers of the values' size: what the long way is held against.
DecimalDecision DecideExactly(const DecimalParts& output, const DecimalParts& answer,
                              const DecimalTolerance& tolerance);
DifferenceTexts ExactTexts(const DecimalParts& output, const DecimalParts& answer,
                           const DecimalTolerance& tolerance, ToleranceKind kind, size_t max_bytes);

}  // namespace realcheck::decimal_internal

#endif  // REALCHECK_LIBRARY_NUMBERS_LONG_DECIMAL_H_
