// The end of the process is a longjmp back into RunProcess. Every frame it leaves belongs to the
// checker and holds only trivially destructible objects (texts, numbers, character sets), so
// nothing is skipped that a destructor would have done, and the library needs no exceptions:
// the browser module stays small and its loops free of unwinding paths. Code added between
// RunProcess and EndProcess must keep to such objects (memory_judge.cc asserts it of the
// library's types).
#include <csetjmp>
#include <cstdlib>

#include "library/platform/console.h"
#include "library/platform/memory.h"
#include "library/platform/process.h"

namespace realcheck::platform {

namespace {

std::jmp_buf* end_point = nullptr;
int end_status = 0;

}  // namespace

void PrepareProcess() {}

void EndProcess(int status) {
  FlushConsole(/*at_exit=*/true);
  end_status = status;
  if (end_point == nullptr) std::abort();  // not inside RunProcess: nowhere to return
  std::longjmp(*end_point, 1);
}

namespace memory {

int RunProcess(int argc, char** argv, void (*body)(int argc, char** argv)) {
  std::jmp_buf here;
  end_point = &here;
  if (setjmp(here) == 0) {
    body(argc, argv);
    EndProcess(0);
  }
  end_point = nullptr;
  return end_status;
}

}  // namespace memory

}  // namespace realcheck::platform
