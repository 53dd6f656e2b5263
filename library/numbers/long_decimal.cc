// Long numbers decided on their digits in place. Every figure of a pair is a sum of a few terms,
// each a digit text times a small weight and a power of ten: s - a, ε, and ε * |a| as the sum of
// |a| times each of ε's digits. Such a sum is read by places (columns): its sign from the top,
// deciding as soon as what is left below can no longer change it; its digits from the bottom, the
// carry a few digits long, keeping only the leading ones. Nothing grows with the tokens.
#include "library/numbers/long_decimal.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "library/numbers/closeness.h"
#include "library/numbers/decimal_digits.h"
#include "library/numbers/exact_text.h"
#include "library/numbers/exponent.h"

namespace realcheck::decimal_internal {
namespace {

// Longer exponents are mapped to 64 bits by the exact way; longer ε would make too many terms.
constexpr size_t kLongestExponent = 18;
constexpr int64_t kLongestEpsilon = 19;
constexpr size_t kLongestText = 65536;

// A value's significant digits where they lie in its token, read as ExactSet reads them: C * 10^E
// with C the `count` digits of `high` then `low`, neither the first nor the last a zero, E the
// place of C's last digit; `count` 0 for zero.
struct DigitText {
  bool negative = false;
  std::string_view high;
  std::string_view low;
  int64_t count = 0;
  int64_t exponent = 0;

  // The digit of C at index i, 0 the most significant.
  int64_t At(int64_t i) const {
    const auto index = static_cast<size_t>(i);
    return DigitValue(index < high.size() ? high[index] : low[index - high.size()]);
  }
};

// False for an exponent of more than 18 digits.
bool ReadText(const DecimalParts& parts, DigitText& text) {
  text = DigitText();
  text.negative = parts.negative;
  const std::string_view written = StripLeadingZeros(parts.exponent);
  if (written.size() > kLongestExponent) return false;
  const std::string_view integer = parts.integer;
  const std::string_view fraction = parts.fraction;
  const size_t total = integer.size() + fraction.size();
  const auto digit = [&](size_t i) {
    return i < integer.size() ? integer[i] : fraction[i - integer.size()];
  };
  size_t first = 0;
  while (first < total && digit(first) == '0') ++first;
  if (first == total) return true;
  size_t last = total - 1;
  while (digit(last) == '0') --last;
  if (first < integer.size()) {
    text.high = integer.substr(first, std::min(last + 1, integer.size()) - first);
    if (last >= integer.size()) text.low = fraction.substr(0, last + 1 - integer.size());
  } else {
    text.high = fraction.substr(first - integer.size(), last - first + 1);
  }
  text.count = static_cast<int64_t>(last - first + 1);
  const auto value = static_cast<int64_t>(Accumulate(written, 0));
  text.exponent = (parts.exponent_negative ? -value : value) +
                  static_cast<int64_t>(integer.size()) - 1 - static_cast<int64_t>(last);
  return true;
}

// False for an ε that is no number, negative (but for -0), or of more than 19 digits.
bool ReadEpsilon(bool set, const std::string& epsilon, DigitText& text) {
  if (!set) return true;
  DecimalParts parts;
  if (!ParseDecimal(epsilon, parts) || !ReadText(parts, text)) return false;
  return (!text.negative || text.count == 0) && text.count <= kLongestEpsilon;
}

// weight * C * 10^(E + shift), C and E those of `text`.
struct Term {
  int64_t weight = 0;
  const DigitText* text = nullptr;
  int64_t shift = 0;

  int64_t Lowest() const { return text->exponent + shift; }
  int64_t Highest() const { return text->exponent + shift + text->count - 1; }
  int64_t DigitAt(int64_t place) const {
    const int64_t i = Highest() - place;
    return i >= 0 && i < text->count ? text->At(i) : 0;
  }
};

// A non-negative sum's digits: the places of its first and last digits that are not zero, and its
// first min(count, kept) digits.
struct Figures {
  bool zero = true;
  int64_t top = 0;
  int64_t bottom = 0;
  std::string leading;

  int64_t Count() const { return top - bottom + 1; }
};

class Sum {
 public:
  // Enough for ε * |a| (a term for each of ε's digits) and s - a beside it.
  static constexpr size_t kMostTerms = kLongestEpsilon + 2;

  void Add(int64_t weight, const DigitText& text, int64_t shift) {
    if (weight != 0 && text.count != 0) terms_[count_++] = Term{weight, &text, shift};
  }
  void AddAll(const Sum& other, int64_t factor) {
    for (size_t i = 0; i < other.count_; ++i) {
      const Term& term = other.terms_[i];
      Add(term.weight * factor, *term.text, term.shift);
    }
  }
  bool Empty() const { return count_ == 0; }
  int64_t Lowest() const {
    int64_t lowest = terms_[0].Lowest();
    for (size_t i = 1; i < count_; ++i) lowest = std::min(lowest, terms_[i].Lowest());
    return lowest;
  }
  int64_t Highest() const {
    int64_t highest = terms_[0].Highest();
    for (size_t i = 1; i < count_; ++i) highest = std::max(highest, terms_[i].Highest());
    return highest;
  }

  // From the top: after the places down to p the sum is rest * 10^p plus what lies below, whose
  // size is less than bound / 9 * 10^p for a bound on a column's size; once rest reaches
  // bound / 9, its sign is the sum's. Until then rest stays small.
  int Sign() const {
    if (count_ == 0) return 0;
    int64_t bound = 0;
    for (size_t i = 0; i < count_; ++i)
      bound += 9 * (terms_[i].weight < 0 ? -1 : 1) * terms_[i].weight;
    int64_t rest = 0;
    const int64_t lowest = Lowest();
    for (int64_t place = Highest(); place >= lowest; --place) {
      rest = rest * 10 + Column(place);
      if (9 * rest >= bound) return 1;
      if (-9 * rest >= bound) return -1;
    }
    return rest > 0 ? 1 : rest < 0 ? -1 : 0;
  }

  // From the bottom, for a sum known not to be negative: each column with the carry of those
  // below gives a digit, the carry staying small; of the digits only the last `kept` (at least
  // one) from the top one that is not zero down are held.
  Figures Digits(size_t kept) const {
    Figures figures;
    if (count_ == 0) return figures;
    std::string ring(kept, '0');
    size_t pushed = 0;
    int64_t zeros = 0;  // zeros above the last digit that is not zero
    const auto emit = [&](int64_t place, int64_t digit) {
      if (digit == 0) {
        if (!figures.zero) ++zeros;
        return;
      }
      if (figures.zero) {
        figures.zero = false;
        figures.bottom = place;
      }
      // More zeros than the ring holds would only push each other out.
      for (int64_t i = std::min(zeros, static_cast<int64_t>(kept)); i > 0; --i) {
        ring[pushed++ % kept] = '0';
      }
      zeros = 0;
      ring[pushed++ % kept] = static_cast<char>('0' + digit);
      figures.top = place;
    };
    int64_t carry = 0;
    int64_t place = Lowest();
    for (const int64_t highest = Highest(); place <= highest; ++place) {
      const int64_t column = Column(place) + carry;
      const int64_t digit = (column % 10 + 10) % 10;
      carry = (column - digit) / 10;
      emit(place, digit);
    }
    for (; carry > 0; ++place, carry /= 10) emit(place, carry % 10);
    for (size_t i = 0; i < std::min(pushed, kept); ++i) {
      figures.leading += ring[(pushed - 1 - i) % kept];
    }
    return figures;
  }

 private:
  int64_t Column(int64_t place) const {
    int64_t column = 0;
    for (size_t i = 0; i < count_; ++i) column += terms_[i].weight * terms_[i].DigitAt(place);
    return column;
  }

  Term terms_[kMostTerms];
  size_t count_ = 0;
};

// The values of one pair and the sums made of them.
class LongPair {
 public:
  LongPair() = default;
  // The sums point into the pair.
  LongPair(const LongPair&) = delete;
  LongPair& operator=(const LongPair&) = delete;

  // False when the pair is not of the long way's kind.
  bool Read(const DecimalParts& output, const DecimalParts& answer,
            const DecimalTolerance& tolerance) {
    has_absolute_ = tolerance.has_absolute;
    has_relative_ = tolerance.has_relative;
    if (!ReadText(output, output_) || !ReadText(answer, answer_) ||
        !ReadEpsilon(has_absolute_, tolerance.absolute, absolute_) ||
        !ReadEpsilon(has_relative_, tolerance.relative, relative_)) {
      return false;
    }
    difference_.Add(output_.negative ? -1 : 1, output_, 0);
    difference_.Add(answer_.negative ? 1 : -1, answer_, 0);
    absolute_sum_.Add(1, absolute_, 0);
    for (int64_t j = 0; j < relative_.count; ++j) {
      relative_sum_.Add(relative_.At(relative_.count - 1 - j), answer_, relative_.exponent + j);
    }
    // Places far apart are for the exact way, which never walks the gap between them.
    int64_t lowest = INT64_MAX;
    int64_t highest = INT64_MIN;
    for (const Sum* sum : {&difference_, &absolute_sum_, &relative_sum_}) {
      if (sum->Empty()) continue;
      lowest = std::min(lowest, sum->Lowest());
      highest = std::max(highest, sum->Highest());
    }
    return lowest > highest || highest - lowest <= 4 * (output_.count + answer_.count) + 4096;
  }

  const Sum& Difference() const { return difference_; }
  // The allowed difference of `kind`, nothing when it is not set.
  const Sum& Allowed(ToleranceKind kind) const {
    if (kind == ToleranceKind::kAbsolute) return has_absolute_ ? absolute_sum_ : none_;
    return has_relative_ ? relative_sum_ : none_;
  }
  // The place of the last digit of the allowed difference's coefficient as the exact way
  // writes it: ε's, or ε's and |a|'s together.
  int64_t AllowedExponent(ToleranceKind kind) const {
    return kind == ToleranceKind::kAbsolute ? absolute_.exponent
                                            : relative_.exponent + answer_.exponent;
  }
  bool HasAbsolute() const { return has_absolute_; }
  bool HasRelative() const { return has_relative_; }

 private:
  DigitText output_;
  DigitText answer_;
  DigitText absolute_;
  DigitText relative_;
  bool has_absolute_ = false;
  bool has_relative_ = false;
  Sum difference_;  // s - a
  Sum absolute_sum_;
  Sum relative_sum_;  // ε * |a|
  Sum none_;
};

// |s - a|, or nothing when it is zero.
Sum AbsoluteDifference(const LongPair& pair, int order) {
  Sum sum;
  sum.AddAll(pair.Difference(), order);
  return sum;
}

Runs RunsOfFigures(const Figures& figures) {
  Runs runs;
  if (figures.zero) return runs;
  runs.head = figures.leading;
  // Digits past the head are not known here, and not read: only counted.
  runs.fill_count = figures.Count() - static_cast<int64_t>(runs.head.size());
  runs.magnitude = figures.top + 1;
  return runs;
}

// The leading digits, at most 19, of a figure whose coefficient ends at place `exponent` (its
// zeros at the end counted), as a value, and the place of the last of them.
uint64_t Leading(const Figures& figures, int64_t exponent, int64_t& place) {
  const int64_t kept = std::min<int64_t>(19, figures.top + 1 - exponent);
  uint64_t value = 0;
  for (int64_t i = 0; i < kept; ++i) {
    const auto index = static_cast<size_t>(i);
    value = value * 10 + (index < figures.leading.size() ? DigitValue(figures.leading[index]) : 0);
  }
  place = figures.top + 1 - kept;
  return value;
}

}  // namespace

bool IsLongPair(const DecimalParts& output, const DecimalParts& answer) {
  return output.integer.size() + output.fraction.size() + answer.integer.size() +
             answer.fraction.size() >=
         static_cast<size_t>(kLongDigits);
}

bool DecideLong(const DecimalParts& output, const DecimalParts& answer,
                const DecimalTolerance& tolerance, DecimalDecision& decision) {
  LongPair pair;
  if (!pair.Read(output, answer, tolerance)) return false;
  decision = DecimalDecision();
  if (pair.HasAbsolute() && pair.HasRelative()) {
    Sum test = pair.Allowed(ToleranceKind::kAbsolute);
    test.AddAll(pair.Allowed(ToleranceKind::kRelative), -1);
    decision.applied = test.Sign() >= 0 ? ToleranceKind::kAbsolute : ToleranceKind::kRelative;
  } else if (pair.HasRelative()) {
    decision.applied = ToleranceKind::kRelative;
  }
  const Sum& allowed = pair.Allowed(decision.applied);
  const int order = pair.Difference().Sign();
  Sum margin = allowed;
  margin.AddAll(pair.Difference(), -order);
  const int sign = margin.Sign();
  decision.accepted = sign >= 0;
  int64_t closeness = kBeyondLimit;
  if (order == 0) {
    closeness = kIdentical;
  } else if (!allowed.Empty()) {
    const Figures difference = AbsoluteDifference(pair, order).Digits(19);
    const Figures limit = allowed.Digits(19);
    int64_t difference_place = 0;
    int64_t limit_place = 0;
    const uint64_t d = Leading(difference, difference.bottom, difference_place);
    const uint64_t t = Leading(limit, pair.AllowedExponent(decision.applied), limit_place);
    closeness = ClosenessOf(
        0, d, 0, t, std::clamp(difference_place - limit_place, -kExponentClamp, kExponentClamp));
  }
  decision.closeness = Consistent(closeness, -sign);
  return true;
}

bool LongTexts(const DecimalParts& output, const DecimalParts& answer,
               const DecimalTolerance& tolerance, ToleranceKind kind, size_t max_bytes,
               DifferenceTexts& texts) {
  if (max_bytes > kLongestText) return false;
  LongPair pair;
  if (!pair.Read(output, answer, tolerance)) return false;
  const size_t kept = std::max<size_t>(max_bytes, 19);
  const int order = pair.Difference().Sign();
  const Runs difference =
      order == 0 ? Runs() : RunsOfFigures(AbsoluteDifference(pair, order).Digits(kept));
  const Runs allowed = RunsOfFigures(pair.Allowed(kind).Digits(kept));
  texts = TextsOfRuns(difference, ExponentMap(), allowed, false, ExponentMap(), max_bytes);
  return true;
}

}  // namespace realcheck::decimal_internal
