// How realcheck-compare's texts are shown where a reader meets them: the console, and the line
// that CMS takes. The comparison's message is UTF-8 already; these forms keep it that way and
// make sure no byte of it can drive a terminal or make CMS refuse the evaluation, whatever the
// files held.
#ifndef REALCHECK_LIBRARY_PROTOCOLS_COMPARE_TEXT_H_
#define REALCHECK_LIBRARY_PROTOCOLS_COMPARE_TEXT_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "library/platform/native.h"

namespace realcheck {

enum class ShownForm : uint8_t {
  // A terminal: C0 and C1 control characters and the invisible ones (compare/shown_text.h) are
  // escaped, every other character kept.
  kConsole,
  // CMS: the same, and every code point from U+0080 to U+00BF escaped, which CMS refuses.
  kCms,
};

// `text` in that form: control bytes in caret notation (^@ to ^_, ^? for 0x7F), escaped code
// points as \u and four hexadecimal digits (\U and eight beyond U+FFFF), bytes that are not
// UTF-8 as \x and two.
std::string ShownText(std::string_view text, ShownForm form);

// The lines of a message (each ended by a line feed) as one line, for CMS: each without its
// indent, in the CMS form, joined by " | ".
std::string CmsLine(std::string_view message);

// A command-line argument as UTF-8: its bytes as they are on POSIX, its UTF-16 decoded on
// Windows (an unpaired surrogate as U+FFFD).
std::string ArgumentUtf8(const platform::NativeChar* argument);

}  // namespace realcheck

#endif  // REALCHECK_LIBRARY_PROTOCOLS_COMPARE_TEXT_H_
