#include <windows.h>

#include <shellapi.h>

#include <cstdint>

#include "library/platform/command_line.h"
#include "library/text/code_page.h"

namespace realcheck::platform {

namespace {
int argument_count = 0;
wchar_t** arguments = nullptr;
}  // namespace

// The narrow arguments of main have lost whatever the ANSI code page lacks: read them again from
// the wide command line, split by the same rules. The array lives as long as the process.
void InitArguments(int /*argc*/, char** /*argv*/) {
  int count = 0;
  arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  argument_count = arguments != nullptr && count > 0 ? count - 1 : 0;
}

int ArgumentCount() { return argument_count; }

const NativeChar* NativeArgument(int i) { return arguments[i]; }

// UTF-16 to code page 866, as the POSIX side converts UTF-8: what the code page lacks becomes '?'.
ShortText ArgumentText(int i) {
  ShortText text;
  for (const wchar_t* p = arguments[i]; *p != L'\0' && text.size() < ShortText::kMaxLength; ++p) {
    const uint32_t unit = static_cast<uint16_t>(*p);
    const uint32_t next = static_cast<uint16_t>(p[1]);
    uint32_t code_point = unit;
    if (unit >= 0xD800 && unit <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF) {
      code_point = 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00);
      ++p;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      code_point = 0xFFFD;  // an unpaired surrogate: not a character
    }
    text.Append(Cp866FromCodePoint(code_point));
  }
  return text;
}

bool ArgumentIsEmpty(int i) { return arguments[i][0] == L'\0'; }

}  // namespace realcheck::platform
