#include <windows.h>

#include "library/platform/console.h"
#include "library/platform/process.h"

namespace realcheck::platform {

// Handles are not numbered like descriptors, so a closed standard handle cannot be taken by a
// file the checker opens, and writing to a closed pipe fails without ending the process; what
// remains is that an unattended run must never wait on a dialog.
void PrepareProcess() {
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
}

void EndProcess(int status) {
  FlushConsole(/*at_exit=*/true);
  ExitProcess(static_cast<UINT>(status));
}

}  // namespace realcheck::platform
