// The one seeded generator of the tests and tools: SplitMix64, integers only, so that every
// platform makes the same cases from the same seed; and the significand patterns where rounding
// faults live.
#ifndef REALCHECK_TESTS_SUPPORT_RANDOM_H_
#define REALCHECK_TESTS_SUPPORT_RANDOM_H_

#include <cstdint>
#include <string_view>

namespace realcheck::support {

class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t Next() {  // splitmix64
    uint64_t z = (state_ += 0x9E3779B97F4A7C15);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
    return z ^ (z >> 31);
  }
  // 0 to n - 1; the slight bias of the modulus does not matter here.
  uint64_t Below(uint64_t n) { return Next() % n; }
  int Int(int low, int high) {  // in [low, high]
    return low + static_cast<int>(Below(static_cast<uint64_t>(high - low + 1)));
  }
  bool OneIn(uint64_t n) { return Below(n) == 0; }
  char Pick(std::string_view chars) { return chars[Below(chars.size())]; }

 private:
  uint64_t state_;
};

inline uint64_t OnesBelow(int count) {
  return count >= 64 ? ~uint64_t{0} : (uint64_t{1} << count) - 1;
}

// Significand bits where rounding faults live: single bits, runs of ones, endings just at, above
// and below a halfway point, sparse and random words.
inline uint64_t PatternBits(Random& random) {
  switch (random.Below(9)) {
    case 0:
      return uint64_t{1} << random.Below(64);
    case 1: {
      const int low = random.Int(0, 63);
      return OnesBelow(random.Int(1, 64 - low)) << low;
    }
    case 2:
      return ~uint64_t{0} << random.Below(64);
    case 3:
      return ~uint64_t{0} >> random.Below(64);
    case 4: {
      const int k = random.Int(1, 63);
      const uint64_t half = uint64_t{1} << (k - 1);
      const uint64_t endings[3] = {half, half - 1, half + 1};
      return (random.Next() & ~OnesBelow(k)) | endings[random.Below(3)];
    }
    case 5:
      return (uint64_t{1} << random.Below(64)) | (uint64_t{1} << random.Below(64)) |
             (uint64_t{1} << random.Below(64));
    case 6:
      return random.Next() & random.Next();
    default:
      return random.Next();
  }
}

}  // namespace realcheck::support

#endif  // REALCHECK_TESTS_SUPPORT_RANDOM_H_
