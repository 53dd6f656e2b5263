// Internal to the exact decimals: the fast path, which decides the numbers contests print in
// 128-bit integers and leaves everything else to the exact path.
#ifndef REALCHECK_LIBRARY_NUMBERS_SHORT_DECIMAL_H_
#define REALCHECK_LIBRARY_NUMBERS_SHORT_DECIMAL_H_

#include "library/numbers/decimal.h"

namespace realcheck::decimal_internal {

// CompareDecimals when 128-bit integers decide it (true, `decision` filled); false when the exact
// path must.
bool DecideFast(const DecimalParts& output, const DecimalParts& answer,
                const PreparedTolerance& tolerance, DecimalDecision& decision);

}  // namespace realcheck::decimal_internal

#endif  // REALCHECK_LIBRARY_NUMBERS_SHORT_DECIMAL_H_
