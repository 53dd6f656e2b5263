// Numbers as the problem package format writes them, compared on their exact decimal values: no
// binary rounding, any number of digits, exponents of any length, the same decision everywhere.
#ifndef REALCHECK_LIBRARY_NUMBERS_DECIMAL_H_
#define REALCHECK_LIBRARY_NUMBERS_DECIMAL_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace realcheck {

// The parts of a number of the grammar, as views into its token:
//   [+-]? ( digits '.' digits? | '.' digits | digits ) ( [eE] [+-]? digits )?
struct DecimalParts {
  bool negative = false;
  std::string_view integer;   // the digits before the point, possibly empty
  std::string_view fraction;  // the digits after the point, possibly empty
  bool exponent_negative = false;
  std::string_view exponent;  // the exponent's digits, empty without an exponent

  // Read by ParseDecimal in the same pass, for the comparison's fast path: kFits when the value
  // has at most 19 significant digits and an exponent of at most four digits, and is then
  // small_coefficient * 10^small_exponent. Otherwise (kTooLong), and for parts made by other means
  // or changed after (kUnread), the comparison reads the digits itself.
  // (In this order the struct stays at 80 bytes, which compilers clear without a loop.)
  enum class Small : uint8_t { kUnread, kFits, kTooLong };
  Small small = Small::kUnread;
  int32_t small_exponent = 0;
  uint64_t small_coefficient = 0;
};

// Whether the whole token is a number of the grammar; fills `parts` when it is (when it is not,
// `parts` may hold anything and is not to be read).
bool ParseDecimal(std::string_view token, DecimalParts& parts);

// The shape almost every number in a file has: an optional sign and at most 19 digits with at most
// one point among or around them, no exponent; its value is ±coefficient * 10^exponent.
// ParseShortDecimal reads it in one pass without splitting it into parts, and only accepts tokens
// that ParseDecimal accepts too.
struct ShortDecimal {
  bool negative = false;
  int32_t exponent = 0;  // minus the count of digits after the point
  uint64_t coefficient = 0;
};
bool ParseShortDecimal(std::string_view token, ShortDecimal& number);

enum class ToleranceKind : uint8_t { kAbsolute, kRelative };

// The tolerances a comparison allows: an absolute ε, a relative ε, or both (either may accept).
struct DecimalTolerance {
  bool has_absolute = false;
  bool has_relative = false;
  std::string absolute;  // the ε as written, a non-negative number of the grammar
  std::string relative;
};

// Whether ε is a number of the grammar whose value is not negative (-0 is zero, and allowed).
bool IsTolerance(std::string_view epsilon);

// How close a pair came to its limit: log10(|s - a| / allowed) in thousandths, rounded towards
// minus infinity, within a thousandth. Only for reports (the closest call, the picture), never
// for the decision; computed without host floating point, so it is the same on every machine. It
// agrees with the exact comparison: 0 for a difference exactly at the limit, negative below it,
// not negative above it. kIdentical for |s - a| = 0; kBeyondLimit for a difference where nothing
// is allowed; other values are clamped to within +-kClosenessRange.
inline constexpr int64_t kIdentical = INT64_MIN;
inline constexpr int64_t kBeyondLimit = INT64_MAX;
inline constexpr int64_t kClosenessRange = int64_t{1} << 60;

struct DecimalDecision {
  bool accepted = false;
  // The tolerance a message names: the one that allowed the larger difference (absolute when they
  // allow the same), which is the one that accepted when either did.
  ToleranceKind applied = ToleranceKind::kAbsolute;
  // Against the allowed difference of `applied`.
  int64_t closeness = kIdentical;
};

// With s the output's value and a the answer's: accepted when |s - a| <= absolute ε, or when
// |s - a| <= relative ε * |a|. At least one tolerance is set. Fast for the numbers contests
// print; exact for all. It reads each ε anew: for many pairs, prepare the tolerance once (below).
DecimalDecision CompareDecimals(const DecimalParts& output, const DecimalParts& answer,
                                const DecimalTolerance& tolerance);

// A tolerance read once, for comparing many pairs: CompareDecimals with it decides exactly as with
// the DecimalTolerance it was made from, without reading each ε again for every pair.
struct PreparedTolerance {
  // One ε as coefficient * 10^exponent, when its digits fit 64 bits and its exponent is small
  // (`fits`); otherwise only the exact path reads it, from `tolerance`.
  struct Small {
    bool fits = false;
    uint64_t coefficient = 0;
    int32_t exponent = 0;
  };
  DecimalTolerance tolerance;
  Small absolute;
  Small relative;
};
PreparedTolerance PrepareTolerance(const DecimalTolerance& tolerance);
DecimalDecision CompareDecimals(const DecimalParts& output, const DecimalParts& answer,
                                const PreparedTolerance& tolerance);

// CompareDecimals of two short numbers, when the prepared tolerance lets 128-bit integers decide
// it (true, `decision` filled, the same as CompareDecimals would give); false when the caller
// must compare their parts instead.
bool CompareShortDecimals(const ShortDecimal& output, const ShortDecimal& answer,
                          const PreparedTolerance& tolerance, DecimalDecision& decision);

// CompareShortDecimals for the many pairs of one run, kept fast by what a file's numbers share:
// their exponents (the counts of digits after the point) are nearly always those of the pair
// before. For the last few pairs of exponents seen it keeps a plan, the pair's scales and bounds
// and each tolerance's limit reduced to constants, so that most pairs cost a multiply or two and a
// comparison; every other pair takes CompareShortDecimals's own way. Decide gives exactly what
// CompareShortDecimals gives, its answer and its decision, for every pair.
class ShortDecider {
 public:
  explicit ShortDecider(const PreparedTolerance& tolerance);
  // A caller that only wants closenesses above `wanted_above` (a picture's point, the closest
  // call so far) may say so: an accepted pair whose closeness cannot exceed it then has it not
  // computed, and given as kIdentical. Nothing else differs.
  bool Decide(const ShortDecimal& output, const ShortDecimal& answer, DecimalDecision& decision,
              int64_t wanted_above = kIdentical);

 private:
  // For one pair of exponents. Both coefficients from 1 to their limits keep each scaled value
  // below 2^62; limits of 0 send every pair the general way, as before a plan is made.
  struct Plan {
    // Key of its exponents. Before it is made, that of INT32_MIN twice, which no short number
    // has (all ones would be -1 twice, as common as any).
    uint64_t key = 0x8000000080000000;
    uint64_t output_limit = 0;
    uint64_t answer_limit = 0;
    uint64_t output_scale = 1;
    uint64_t answer_scale = 1;
    // The relative tolerance applies from this answer coefficient on.
    uint64_t relative_from = 0;
    // Within the absolute ε: difference * absolute_scale <= absolute_bound (128 bits).
    uint64_t absolute_scale = 1;
    uint64_t absolute_bound_high = 0;
    uint64_t absolute_bound_low = 0;
    // Within the relative ε: difference * relative_scale <= relative_factor * answer coefficient.
    uint64_t relative_scale = 1;
    uint64_t relative_factor = 0;
    // For the closeness: 1000 times the allowed difference's exponent below the difference's,
    // and the logarithm of the absolute ε's coefficient, the same for every pair.
    int64_t absolute_thousandths = 0;
    int64_t relative_thousandths = 0;
    int64_t absolute_log = 0;
    // The decider's own, beside the rest for a pair's few cache lines (and 128 bytes in all).
    uint64_t relative_coefficient = 0;
    bool absolute_zero = false;
    bool relative_zero = false;
  };
  // The plans in sets of two, a set chosen by the exponents, so that two pairs of exponents
  // taking turns (two columns, say) keep their plans whatever the set.
  static constexpr size_t kSets = 4;
  static size_t SetOf(uint64_t key) { return static_cast<size_t>((key ^ (key >> 32)) % kSets); }
  static uint64_t Key(int32_t output_exponent, int32_t answer_exponent) {
    return (uint64_t{static_cast<uint32_t>(output_exponent)} << 32) |
           static_cast<uint32_t>(answer_exponent);
  }

  bool DecideGenerally(const ShortDecimal& output, const ShortDecimal& answer,
                       DecimalDecision& decision) const;
  void MakePlan(Plan& plan, int32_t output_exponent, int32_t answer_exponent) const;
  bool Replan(const ShortDecimal& output, const ShortDecimal& answer, DecimalDecision& decision,
              int64_t wanted_above);

  PreparedTolerance tolerance_;
  uint64_t relative_coefficient_ = 0;  // the relative ε's, whose product with |a| is allowed
  bool absolute_zero_ = false;         // ε = 0: nothing allowed
  bool relative_zero_ = false;
  Plan plans_[kSets][2];
  uint8_t replaced_[kSets] = {};  // the plan of each set that the next new one replaces
};

// |s - a|, exactly, as a decimal text, for messages: positional for 1e-6 <= |s - a| < 1e21 when
// the whole of it fits ("0.000001", "0", "123.25"), otherwise d.ddde±N ("1e-400", "1.25e+21");
// beyond `max_bytes` bytes, the leading digits and the exponent around "…" where digits were
// left out. A difference across a huge gap of exponents is never written out whole.
std::string DifferenceText(const DecimalParts& output, const DecimalParts& answer,
                           size_t max_bytes);

// The difference allowed by `kind`: ε itself, or ε * |a|, exactly, cut like DifferenceText.
std::string AllowedText(const DecimalParts& answer, const DecimalTolerance& tolerance,
                        ToleranceKind kind, size_t max_bytes);

// DifferenceText and AllowedText for one message, in one notation, so that the two read alike:
// positional when each would be alone, otherwise both d.ddde±N (a zero is "0" in either).
struct DifferenceTexts {
  std::string difference;
  std::string allowed;
};
DifferenceTexts DifferenceAndAllowedTexts(const DecimalParts& output, const DecimalParts& answer,
                                          const DecimalTolerance& tolerance, ToleranceKind kind,
                                          size_t max_bytes);

}  // namespace realcheck

#endif  // REALCHECK_LIBRARY_NUMBERS_DECIMAL_H_
