// Sets of 8-bit character codes, one bit each.
#ifndef REALCHECK_LIBRARY_CHAR_SET_H_
#define REALCHECK_LIBRARY_CHAR_SET_H_

#include <cstdint>
#include <initializer_list>

namespace realcheck {

class CharSet {
 public:
  constexpr CharSet() = default;
  constexpr CharSet(std::initializer_list<uint8_t> members) {
    for (uint8_t c : members) Add(c);
  }

  constexpr bool Contains(uint8_t c) const { return (words_[c >> 6] >> (c & 63)) & 1; }
  constexpr void Add(uint8_t c) { words_[c >> 6] |= uint64_t{1} << (c & 63); }

  friend constexpr bool operator==(const CharSet& a, const CharSet& b) {
    for (int i = 0; i < 4; ++i) {
      if (a.words_[i] != b.words_[i]) return false;
    }
    return true;
  }

 private:
  uint64_t words_[4] = {};
};

// Tab, line feed, carriage return and space.
inline constexpr CharSet BlankChars = {9, 10, 13, 32};

// A stream's current character once its file is exhausted; as a byte in a file it ends the data.
inline constexpr uint8_t EndMarker = 26;

}  // namespace realcheck

#endif  // REALCHECK_LIBRARY_CHAR_SET_H_
