// What lets the library compile as C++17 too: judges compile the output_validator folder's one
// source with their own flags, and older build steps pass -std=gnu++17. Under C++20 each name
// is the keyword or type it stands for.
#ifndef REALCHECK_LIBRARY_BASE_CXX17_H_
#define REALCHECK_LIBRARY_BASE_CXX17_H_

#if __cplusplus >= 202002L
#define REALCHECK_CONSTINIT constinit
#define REALCHECK_CONSTEVAL consteval
#else
#define REALCHECK_CONSTINIT
#define REALCHECK_CONSTEVAL constexpr
#endif

namespace realcheck {

// The character type of u8"" literals.
#ifdef __cpp_char8_t
using Utf8Char = char8_t;
#else
using Utf8Char = char;
#endif

}  // namespace realcheck

#endif  // REALCHECK_LIBRARY_BASE_CXX17_H_
