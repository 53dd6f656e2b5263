// Verdicts and the one operation that reports a verdict and ends the run.
#ifndef REALCHECK_LIBRARY_VERDICT_H_
#define REALCHECK_LIBRARY_VERDICT_H_

#include <cstdint>

#include "library/platform/native.h"
#include "library/short_text.h"

namespace realcheck {

enum Verdict : uint8_t {
  VerdictOk = 0,
  VerdictPartial = 1,
  VerdictWrongAnswer = 2,
  VerdictPresentation = 3,
  VerdictFail = 4,
  VerdictExtraOutput = 5,
};

// The fourth argument in code page 866, or empty: whether a result file is written, and whether
// anything but a line end reaches the console.
extern ShortText ResultFileName;
// The fourth argument whole, as the file is created by it.
extern const platform::NativeChar* ResultFilePath;

// Reports the verdict on the console, in the result file and in the exit status, and ends the
// process. An accepted answer is first tested for data after it in the output file.
[[noreturn]] void Finish(Verdict verdict, const ShortText& comment);

// Writes the text in the colour, then returns to the resting colour; silent when a result file
// is named.
void ShowColored(uint8_t color, const ShortText& text);

}  // namespace realcheck

#endif  // REALCHECK_LIBRARY_VERDICT_H_
