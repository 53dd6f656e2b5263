// Bytes of a file as a jury's message shows them: always valid UTF-8, nothing a terminal would
// act on, long ones cut.
#ifndef REALCHECK_LIBRARY_COMPARE_SHOWN_TEXT_H_
#define REALCHECK_LIBRARY_COMPARE_SHOWN_TEXT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace realcheck::compare {

// How many bytes of a token, a whitespace run or a number's text a message shows at most.
inline constexpr size_t kShownBytes = 200;

// Appends `bytes` as shown: whole UTF-8 characters as they are, except the C1 controls; bytes
// below 32 and 127 in caret notation (^@ to ^_, ^?); every other byte as \xHH.
void AppendShown(std::string& out, std::string_view bytes);

// Appends `bytes`, the first bytes of `length` (or of more than `length` when `longer`), in
// double quotes; beyond kShownBytes cut at a character's end, the cut marked after the quotes:
//   "abc" (cut: 5000 bytes in all)
void AppendQuoted(std::string& out, std::string_view bytes, uint64_t length, bool longer);

}  // namespace realcheck::compare

#endif  // REALCHECK_LIBRARY_COMPARE_SHOWN_TEXT_H_
