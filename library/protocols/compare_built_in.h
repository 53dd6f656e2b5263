// The arguments a CMS checker written by realcheck-compare carries inside itself. CMS starts its
// checker with the three files alone, so `realcheck-compare --write-cms-checker` copies its own
// executable and fills a reserved block of its data with the comparison's arguments; a program
// whose block is filled speaks CMS's protocol with them.
//
// The block is a marker of 32 bytes, found in the executable's file by its bytes, then the
// contents: byte 1 once filled (0 before), then each argument followed by a NUL byte, then one
// more NUL byte.
#ifndef REALCHECK_LIBRARY_PROTOCOLS_COMPARE_BUILT_IN_H_
#define REALCHECK_LIBRARY_PROTOCOLS_COMPARE_BUILT_IN_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace realcheck {

inline constexpr size_t kBuiltInMarkerBytes = 32;
inline constexpr size_t kBuiltInBlockBytes = 4096;
// What the arguments may take: the block less the marker, the filled byte and the last NUL.
inline constexpr size_t kBuiltInArgumentBytes = kBuiltInBlockBytes - kBuiltInMarkerBytes - 2;

// This program's block as it is in memory: whether it is filled, and its arguments.
bool BuiltInArgumentsFilled(std::vector<std::string>& arguments);

// The contents of a filled block for `arguments`; false when they do not fit (or hold a NUL
// byte, which no argument of a command line has).
bool EncodeBuiltInArguments(const std::vector<std::string>& arguments, std::string& contents);

// Reads a block's contents back; false when they are not a filled block's.
bool DecodeBuiltInArguments(std::string_view contents, std::vector<std::string>& arguments);

// Fills the one empty block in `program`, an executable's bytes, with `contents`; false, with
// `error` an English sentence, when the program holds no such block or more than one.
bool FillBuiltInBlock(std::string& program, std::string_view contents, std::string& error);

}  // namespace realcheck

#endif  // REALCHECK_LIBRARY_PROTOCOLS_COMPARE_BUILT_IN_H_
