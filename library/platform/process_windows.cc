#include <windows.h>

#include "library/platform/console.h"
#include "library/platform/process.h"

namespace realcheck::platform {

// Handles are not numbered like descriptors, so a closed standard handle cannot be taken by a
// file the checker opens; what remains is that an unattended run must never wait on a dialog.
void PrepareProcess() { SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX); }

void EndProcess(int status) {
  FlushConsole(/*at_exit=*/true);
  ExitProcess(static_cast<UINT>(status));
}

}  // namespace realcheck::platform
