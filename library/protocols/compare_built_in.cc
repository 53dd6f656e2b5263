/*
 * Stores a list of arguments inside the executable and reads it back when the program runs.
 * EncodeBuiltInArguments forms the contents and FillBuiltInBlock puts them behind the marker in a
 * copy of the program's bytes. When that copy runs, BuiltInArgumentsFilled decodes the same bytes
 * from its own memory.
 */
#include "library/protocols/compare_built_in.h"

namespace realcheck {

// Writable, with external linkage and read through a volatile pointer: the compiler may neither
// fold its contents into the code nor drop it, so the bytes in the file are what the program
// reads. The marker is spelled only here, so the file holds it once.
extern char compare_built_in_block[kBuiltInBlockBytes];
// The bytes after the marker start as zeros, so the first content byte reads as not filled.
char compare_built_in_block[kBuiltInBlockBytes] = "realcheck-compare built-in args:";

namespace {

// The + 1 is the literal's own terminating NUL, which falls on the first content byte and keeps it
// 0.
static_assert(sizeof("realcheck-compare built-in args:") == kBuiltInMarkerBytes + 1);

std::string BlockInMemory() {
  const volatile char* block = compare_built_in_block;
  std::string bytes(kBuiltInBlockBytes, '\0');
  for (size_t i = 0; i < kBuiltInBlockBytes; ++i) bytes[i] = block[i];
  return bytes;
}

}  // namespace

// For example, {"a", "bc"} gives 1, a, NUL, b, c, NUL, NUL: 7 bytes. The limit is 4096 - 32 = 4064
// bytes, tested once at the end, so `contents` is usable only when the result is true.
bool EncodeBuiltInArguments(const std::vector<std::string>& arguments, std::string& contents) {
  contents.assign(1, '\1');
  for (const std::string& argument : arguments) {
    if (argument.find('\0') != std::string::npos) return false;
    contents += argument;
    contents += '\0';
  }
  contents += '\0';
  return contents.size() <= kBuiltInBlockBytes - kBuiltInMarkerBytes;
}

bool DecodeBuiltInArguments(std::string_view contents, std::vector<std::string>& arguments) {
  arguments.clear();
  if (contents.empty() || contents[0] != '\1') return false;
  contents.remove_prefix(1);
  while (!contents.empty() && contents[0] != '\0') {
    const size_t end = contents.find('\0');
    if (end == std::string_view::npos) return false;
    arguments.emplace_back(contents.substr(0, end));
    contents.remove_prefix(end + 1);
  }
  // What remains must begin with the closing NUL. Contents that run out before it were cut short;
  // bytes after it are ignored.
  return !contents.empty();
}

bool BuiltInArgumentsFilled(std::vector<std::string>& arguments) {
  const std::string block = BlockInMemory();
  return DecodeBuiltInArguments(std::string_view(block).substr(kBuiltInMarkerBytes), arguments);
}

bool FillBuiltInBlock(std::string& program, std::string_view contents, std::string& error) {
  const std::string block = BlockInMemory();
  const std::string_view marker = std::string_view(block).substr(0, kBuiltInMarkerBytes);
  // The marker comes from memory rather than from a second literal, which would put it in the file
  // twice and make the search below fail.
  const size_t at = program.find(marker);
  if (at == std::string::npos || program.size() - at < kBuiltInBlockBytes) {
    error = "This program holds no block for built-in arguments.";
    return false;
  }
  if (program.find(marker, at + 1) != std::string::npos) {
    error = "This program holds more than one block for built-in arguments.";
    return false;
  }
  if (program[at + kBuiltInMarkerBytes] != '\0') {
    error = "This program's block for built-in arguments is filled already.";
    return false;
  }
  if (contents.size() > kBuiltInBlockBytes - kBuiltInMarkerBytes) {
    error = "The arguments do not fit in the block for built-in arguments.";
    return false;
  }
  // Exactly as many bytes are replaced as are put in, so the program keeps its size and every
  // later offset in the executable stays right.
  program.replace(at + kBuiltInMarkerBytes, contents.size(), contents);
  return true;
}

}  // namespace realcheck
