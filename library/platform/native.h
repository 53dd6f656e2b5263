// The system's own character type for paths and arguments.
#ifndef REALCHECK_LIBRARY_PLATFORM_NATIVE_H_
#define REALCHECK_LIBRARY_PLATFORM_NATIVE_H_

namespace realcheck::platform {

#ifdef _WIN32
using NativeChar = wchar_t;
#else
using NativeChar = char;
#endif

}  // namespace realcheck::platform

#endif  // REALCHECK_LIBRARY_PLATFORM_NATIVE_H_
