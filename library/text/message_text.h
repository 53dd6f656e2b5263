// A message longer than a ShortText may be: a verdict's line as another judge is given it, or its
// English gloss. A fixed buffer, so that reporting a verdict never allocates; a piece that no
// longer fits is dropped whole.
#ifndef REALCHECK_LIBRARY_MESSAGE_TEXT_H_
#define REALCHECK_LIBRARY_MESSAGE_TEXT_H_

#include <cstddef>
#include <string_view>

#include "library/text/code_page.h"
#include "library/text/short_text.h"

namespace realcheck {

class MessageText {
 public:
  // Six times what two ShortTexts and the fixed words around them hold, the widest rendering.
  static constexpr size_t kCapacity = 4096;

  constexpr MessageText() = default;

  constexpr size_t size() const { return size_; }
  constexpr bool empty() const { return size_ == 0; }
  constexpr std::string_view view() const { return std::string_view(bytes_, size_); }

  constexpr MessageText& Append(std::string_view bytes) {
    if (bytes.size() > kCapacity - size_) return *this;
    for (char c : bytes) bytes_[size_++] = c;
    return *this;
  }
  constexpr MessageText& Append(const ShortText& text) { return Append(text.view()); }

 private:
  size_t size_ = 0;
  char bytes_[kCapacity] = {};
};

// Appends code page 866 text as a reader is shown it: UTF-8, control bytes in caret notation.
inline void AppendShown(MessageText& text, std::string_view cp866) {
  for (char c : cp866) {
    char shown[3];
    text.Append(std::string_view(shown, ShownUtf8(static_cast<uint8_t>(c), shown)));
  }
}

// The same for an English line that may quote a file's token: the one character of the code page
// that looks like a plain space, the no-break space of byte 0xFF, as \u00A0 (as CMS's form has
// it), so that a token holding it cannot pass for the answer's.
inline void AppendShownVisibly(MessageText& text, std::string_view cp866) {
  for (char c : cp866) {
    if (static_cast<uint8_t>(c) == 0xFF) {
      text.Append("\\u00A0");
      continue;
    }
    char shown[3];
    text.Append(std::string_view(shown, ShownUtf8(static_cast<uint8_t>(c), shown)));
  }
}

}  // namespace realcheck

#endif  // REALCHECK_LIBRARY_MESSAGE_TEXT_H_
