// Where the verdict is written for the testing system to read back: set by start-up, read when the
// run ends.
#ifndef REALCHECK_LIBRARY_RESULT_FILE_H_
#define REALCHECK_LIBRARY_RESULT_FILE_H_

#include "library/platform/native.h"
#include "library/text/short_text.h"

namespace realcheck {

struct ResultFileTarget {
  // The fourth argument in code page 866, or empty: whether a result file is written, and whether
  // anything but a line end reaches the console.
  ShortText name;
  // The fourth argument whole, as the file is created by it.
  const platform::NativeChar* path = nullptr;
  // Set once writing it has failed, so that the failure this causes does not try it again.
  bool failed = false;

  bool named() const { return !name.empty(); }
};

extern ResultFileTarget ResultFile;

}  // namespace realcheck

#endif  // REALCHECK_LIBRARY_RESULT_FILE_H_
