// Exact decimal numbers for a jury's checker: the values as the files write them, with no binary
// rounding anywhere. A Number is sign * coefficient * 10^exponent with a coefficient of any length;
// +, -, *, comparison and "within a tolerance" are exact. Double appears only where it is asked
// for by name (RoundedToDouble).
#ifndef REALCHECK_NUMBER_H_
#define REALCHECK_NUMBER_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace realcheck::checker {

namespace detail {

// A long Number's limbs (a coefficient of 10^19 or more), on the heap; a shorter coefficient is
// held in the number itself, so that reading the numbers a file holds allocates nothing.
class LimbVector {
 public:
  LimbVector() = default;
  LimbVector(const LimbVector& other) { Assign(other.heap_, other.size_); }
  LimbVector(LimbVector&& other) noexcept : heap_(other.heap_), size_(other.size_) {
    other.heap_ = nullptr;
    other.size_ = 0;
  }
  LimbVector& operator=(const LimbVector& other) {
    if (this != &other) Assign(other.heap_, other.size_);
    return *this;
  }
  LimbVector& operator=(LimbVector&& other) noexcept {
    if (this != &other) {
      delete[] heap_;
      heap_ = other.heap_;
      size_ = other.size_;
      other.heap_ = nullptr;
      other.size_ = 0;
    }
    return *this;
  }
  ~LimbVector() { delete[] heap_; }

  void Assign(const uint32_t* limbs, size_t count) {
    uint32_t* heap = nullptr;
    if (count != 0) {
      heap = new uint32_t[count];
      for (size_t i = 0; i < count; ++i) heap[i] = limbs[i];
    }
    delete[] heap_;
    heap_ = heap;
    size_ = count;
  }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const uint32_t* data() const { return heap_; }
  uint32_t operator[](size_t i) const { return heap_[i]; }
  uint32_t back() const { return heap_[size_ - 1]; }
  const uint32_t* begin() const { return heap_; }
  const uint32_t* end() const { return heap_ + size_; }

 private:
  uint32_t* heap_ = nullptr;
  size_t size_ = 0;
};

}  // namespace detail

class Number {
 public:
  // Zero.
  Number() = default;
  // An integer of any integral type, exactly: integers are numbers.
  template <typename Integer,
            typename std::enable_if_t<std::is_integral_v<Integer> && !std::is_same_v<Integer, bool>,
                                      int> = 0>
  Number(Integer value)  // NOLINT(google-explicit-constructor)
      : Number(FromInteger(value)) {}
  // A number of the problem package format's grammar, as a jury writes a constant ("1e-6",
  // "0.5"); any other text is the jury's fault and fails the run on the jury's side.
  explicit Number(std::string_view text);

  // Whether `text` is a number of the package format's grammar; fills `number` when it is.
  static bool FromText(std::string_view text, Number& number);

  bool IsZero() const { return short_ == 0 && long_.empty(); }
  bool IsNegative() const { return negative_; }
  bool IsInteger() const;
  // -1, 0 or 1.
  int Sign() const { return IsZero() ? 0 : (negative_ ? -1 : 1); }

  // The value as a 64-bit integer when it is an integer that fits; nothing otherwise.
  std::optional<int64_t> ToInt64() const;

  // The double nearest to the value (ties to even; beyond the largest double, infinity), for a
  // jury that wants approximate arithmetic on purpose. Everything else here is exact.
  double RoundedToDouble() const;

  // The exact value as text: positional when that is short ("-12.5", "0.000001", "300"),
  // otherwise scientific ("1.25e-40"). Every digit is kept.
  std::string Text() const;

  // How many significant digits the value has (0 for zero), and the power of ten of its first
  // digit (d.ddd * 10^this; 0 for zero).
  size_t SignificantDigits() const;
  int64_t LeadingExponent() const;

  friend Number operator-(Number x);
  friend Number operator+(const Number& a, const Number& b);
  friend Number operator-(const Number& a, const Number& b);
  friend Number operator*(const Number& a, const Number& b);
  Number& operator+=(const Number& b) { return *this = *this + b; }
  Number& operator-=(const Number& b) { return *this = *this - b; }
  Number& operator*=(const Number& b) { return *this = *this * b; }

  // -1, 0 or 1 as a is below, equal to or above b.
  friend int Compare(const Number& a, const Number& b);
  friend bool operator==(const Number& a, const Number& b) { return Compare(a, b) == 0; }
  friend bool operator!=(const Number& a, const Number& b) { return Compare(a, b) != 0; }
  friend bool operator<(const Number& a, const Number& b) { return Compare(a, b) < 0; }
  friend bool operator>(const Number& a, const Number& b) { return Compare(a, b) > 0; }
  friend bool operator<=(const Number& a, const Number& b) { return Compare(a, b) <= 0; }
  friend bool operator>=(const Number& a, const Number& b) { return Compare(a, b) >= 0; }

  // The representation, for the library's own use: a coefficient below 10^19 is held as it is
  // (IsShort, short_coefficient), possibly with trailing zeros, as a read found it; a longer one
  // in base 10^9 limbs, lowest first (long_limbs), with none (its lowest digit is never a zero).
  // Zero is a short coefficient of 0 with the exponent 0. Nothing outside reads the form: two
  // forms of one value are equal numbers.
  struct Parts {
    bool negative = false;
    int64_t exponent = 0;
    std::vector<uint32_t> limbs;
  };
  static constexpr uint64_t kLongFrom = 10000000000000000000u;  // 10^19
  static Number FromParts(Parts parts);
  static Number FromMagnitude(bool negative, uint64_t magnitude);
  // coefficient * 10^exponent, made without the heap when the coefficient is below 10^19.
  static Number FromSmall(bool negative, int64_t exponent, uint64_t coefficient) {
    if (coefficient >= kLongFrom) return FromLongSmall(negative, exponent, coefficient);
    Number number;
    if (coefficient == 0) return number;
    number.negative_ = negative;
    number.exponent_ = exponent;
    number.short_ = coefficient;
    return number;
  }
  template <typename Integer>
  static Number FromInteger(Integer value) {
    if constexpr (std::is_signed_v<Integer>) {
      // The magnitude of the most negative value too, in unsigned arithmetic.
      if (value < 0) return FromMagnitude(true, 0 - static_cast<uint64_t>(value));
    }
    return FromMagnitude(false, static_cast<uint64_t>(value));
  }
  bool IsShort() const { return long_.empty(); }
  uint64_t short_coefficient() const { return short_; }
  const detail::LimbVector& long_limbs() const { return long_; }
  int64_t exponent() const { return exponent_; }

 private:
  static void Normalize(Parts& parts);
  // The same value with a short coefficient's trailing zeros taken into the exponent.
  Number Stripped() const;
  static Number FromLongSmall(bool negative, int64_t exponent, uint64_t coefficient);

  bool negative_ = false;
  int64_t exponent_ = 0;
  uint64_t short_ = 0;       // the coefficient, when long_ is empty
  detail::LimbVector long_;  // the coefficient, when it is 10^19 or more
};

Number Abs(Number x);
int Compare(const Number& a, const Number& b);

// What "close enough" means, as the problem package format defines it for a value v and the
// expected value e: within an absolute epsilon when |v - e| <= epsilon, within a relative one
// when |v - e| <= epsilon * |e|; with both, either may accept.
struct Tolerance {
  std::optional<Number> absolute;
  std::optional<Number> relative;
};
Tolerance Absolute(const Number& epsilon);
Tolerance Relative(const Number& epsilon);
// The same epsilon both ways: the package format's float_tolerance.
Tolerance AbsoluteOrRelative(const Number& epsilon);
Tolerance AbsoluteOrRelative(const Number& absolute, const Number& relative);

// Whether `value` is within `tolerance` of `expected`, exactly: realcheck-compare's decision of
// the same pair with the same epsilons. A tolerance with neither epsilon asks for equality; a
// negative epsilon is the jury's fault and fails the run on the jury's side.
bool Within(const Number& value, const Number& expected, const Tolerance& tolerance);

}  // namespace realcheck::checker

#endif  // REALCHECK_NUMBER_H_
