// The system's own character type for paths and arguments, and the characters that separate a
// path's parts.
#ifndef REALCHECK_LIBRARY_PLATFORM_NATIVE_H_
#define REALCHECK_LIBRARY_PLATFORM_NATIVE_H_

#include <string_view>

namespace realcheck::platform {

#ifdef _WIN32
using NativeChar = wchar_t;
// Windows takes "/" as well as its own "\".
inline constexpr std::basic_string_view<NativeChar> kPathSeparators = L"\\/";
#else
using NativeChar = char;
inline constexpr std::basic_string_view<NativeChar> kPathSeparators = "/";
#endif

}  // namespace realcheck::platform

#endif  // REALCHECK_LIBRARY_PLATFORM_NATIVE_H_
