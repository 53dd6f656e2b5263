// The process's arguments, as the system hands them over: never re-split, never joined.
#ifndef REALCHECK_LIBRARY_PLATFORM_COMMAND_LINE_H_
#define REALCHECK_LIBRARY_PLATFORM_COMMAND_LINE_H_

#include <string_view>

#include "library/platform/native.h"
#include "library/text/short_text.h"

namespace realcheck::platform {

// Takes the arguments of main. On Windows they are read again as wide characters.
void InitArguments(int argc, char** argv);

// The number of arguments after the program's name.
int ArgumentCount();

// Argument i (1-based), whole, for opening files.
const NativeChar* NativeArgument(int i);

// Argument i in code page 866 for messages, cut to 255 characters.
ShortText ArgumentText(int i);

// Whether argument i is the empty word.
bool ArgumentIsEmpty(int i);

// Whether the command line is `word` alone, as an option such as --help is given.
inline bool OnlyArgumentIs(std::string_view word) {
  return ArgumentCount() == 1 && ArgumentText(1).view() == word;
}

}  // namespace realcheck::platform

#endif  // REALCHECK_LIBRARY_PLATFORM_COMMAND_LINE_H_
