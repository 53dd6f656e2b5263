// A text of at most 255 one-byte characters, stored with its length, as every message and name of
// the checker is. Joining keeps at most the first 255 characters; nothing here allocates.
#ifndef REALCHECK_LIBRARY_SHORT_TEXT_H_
#define REALCHECK_LIBRARY_SHORT_TEXT_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace realcheck {

class ShortText {
 public:
  static constexpr size_t kMaxLength = 255;

  constexpr ShortText() = default;
  // Keeps the first 255 bytes.
  constexpr explicit ShortText(std::string_view bytes) { Append(bytes); }

  constexpr size_t size() const { return length_; }
  constexpr bool empty() const { return length_ == 0; }
  constexpr const char* data() const { return chars_; }
  constexpr std::string_view view() const { return std::string_view(chars_, length_); }
  constexpr char operator[](size_t i) const { return chars_[i]; }

  // Appends as much as fits.
  constexpr ShortText& Append(std::string_view bytes) {
    size_t room = kMaxLength - length_;
    size_t n = bytes.size() < room ? bytes.size() : room;
    for (size_t i = 0; i < n; ++i) chars_[length_ + i] = bytes[i];
    length_ = static_cast<uint8_t>(length_ + n);
    return *this;
  }
  constexpr ShortText& Append(const ShortText& other) { return Append(other.view()); }
  constexpr ShortText& Append(char c) { return Append(std::string_view(&c, 1)); }

  friend constexpr bool operator==(const ShortText& a, const ShortText& b) {
    return a.view() == b.view();
  }

 private:
  uint8_t length_ = 0;
  char chars_[kMaxLength] = {};
};

// Joins pieces into one text, cut to 255 characters.
template <typename... Pieces>
constexpr ShortText Join(const Pieces&... pieces) {
  ShortText text;
  (text.Append(pieces), ...);
  return text;
}

}  // namespace realcheck

#endif  // REALCHECK_LIBRARY_SHORT_TEXT_H_
