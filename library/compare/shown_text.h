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

// Appends `bytes` as shown: whole UTF-8 characters as they are, except the C1 controls and the
// invisible ones (below); bytes below 32 and 127 in caret notation (^@ to ^_, ^?); every other
// byte as \xHH.
void AppendShown(std::string& out, std::string_view bytes);

// The characters that a reader could not tell from nothing, or from a plain space, beside the
// answer's bytes: the format characters (Unicode's category Cf: the byte-order mark U+FEFF, the
// soft hyphen, the zero-width and the direction marks, ...), the spaces other than U+0020 (the
// no-break space U+00A0, U+2000 to U+200A, ...), and the line and paragraph separators U+2028 and
// U+2029. As of Unicode 15.1.
bool IsInvisibleCharacter(uint32_t code_point);

// How a message shows such a character: \u and four hexadecimal digits, as \uFEFF, or \U and
// eight beyond U+FFFF, as \U000E0001.
void AppendCodePointEscape(std::string& out, uint32_t code_point);

// Appends `bytes`, the first bytes of `length` (or of more than `length` when `longer`), in
// double quotes; beyond kShownBytes cut at a character's end, the cut marked after the quotes:
//   "abc" (cut: 5000 bytes in all)
void AppendQuoted(std::string& out, std::string_view bytes, uint64_t length, bool longer);

}  // namespace realcheck::compare

#endif  // REALCHECK_LIBRARY_COMPARE_SHOWN_TEXT_H_
