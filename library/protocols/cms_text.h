// Text as CMS takes it from a checker: UTF-8 without control characters (U+0000 to U+001F, and
// U+007F) and without any code point from U+0080 to U+00BF, which make it refuse the whole
// evaluation. Control bytes are shown
// in caret notation as on the console; the few code page 866 characters in that range are shown
// in plain ASCII as \u followed by their four hexadecimal digits.
#ifndef REALCHECK_LIBRARY_CMS_TEXT_H_
#define REALCHECK_LIBRARY_CMS_TEXT_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "library/text/message_text.h"

namespace realcheck {

// One code page 866 byte as CMS is given it; gives the length (1 to 6).
size_t CmsShown(uint8_t byte, char out[6]);

// Appends code page 866 text in that form.
void AppendCmsText(MessageText& line, std::string_view cp866);

}  // namespace realcheck

#endif  // REALCHECK_LIBRARY_CMS_TEXT_H_
