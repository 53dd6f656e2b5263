#include <windows.h>

#include <initializer_list>

#include "library/platform/console.h"
#include "library/platform/process.h"

namespace realcheck::platform {

namespace {

// A handle the process was given but that names nothing here: a parent may pass on a handle it
// did not let the child inherit, and a file the checker opens could then take that very value.
bool IsUsable(HANDLE handle) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
  SetLastError(NO_ERROR);
  return GetFileType(handle) != FILE_TYPE_UNKNOWN || GetLastError() == NO_ERROR;
}

}  // namespace

// The null device takes the place of a missing or unusable standard handle, so that console text
// can never reach a file the checker opens; an unattended run must never wait on a dialog.
// Writing to a closed pipe fails without ending the process, so nothing is needed for that.
void PrepareProcess() {
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  for (DWORD which : {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
    if (IsUsable(GetStdHandle(which))) continue;
    HANDLE null_device =
        CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (null_device != INVALID_HANDLE_VALUE) SetStdHandle(which, null_device);
  }
}

void EndProcess(int status) {
  FlushConsole(/*at_exit=*/true);
  ExitProcess(static_cast<UINT>(status));
}

}  // namespace realcheck::platform
