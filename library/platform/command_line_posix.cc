/*
 * Keeps main's argument vector by pointer, uncopied, and reads it by index; InitArguments must
 * come first, as the pointer starts null.
 */
#include "library/platform/command_line.h"
#include "library/text/code_page.h"

namespace realcheck::platform {

namespace {
int argument_count = 0;
char** arguments = nullptr;
}  // namespace

void InitArguments(int argc, char** argv) {
  // An argc of 0 gives 0, not -1.
  argument_count = argc > 0 ? argc - 1 : 0;
  arguments = argv;
}

int ArgumentCount() { return argument_count; }

const NativeChar* NativeArgument(int i) { return arguments[i]; }

ShortText ArgumentText(int i) { return Cp866FromUtf8(arguments[i]); }

bool ArgumentIsEmpty(int i) { return arguments[i][0] == '\0'; }

}  // namespace realcheck::platform
