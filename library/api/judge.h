// A jury's checker judged on three readers: the run's one decision, whatever the checker does,
// without carrying it out. The forms carry it out; the tests and the memory side read it.
#ifndef REALCHECK_LIBRARY_API_JUDGE_H_
#define REALCHECK_LIBRARY_API_JUDGE_H_

#include "library/api/outcome.h"
#include "library/api/reader.h"

namespace realcheck::checker::detail {

using CheckFunction = Verdict (*)(Files& files);

// Runs `check` on the files and decides: a read's fault or End's verdict when one came first,
// otherwise what the checker returned (no verdict, an exception or a lack of memory are failures
// on the jury's side; an accepted or partial verdict with more than whitespace left in the
// output is a presentation error; a partial score outside [0, 1] a failure).
Outcome Judge(Reader& input, Reader& output, Reader& answer, CheckFunction check);

// The carrier that CarryOut hands outcomes to, which ends the run.
void SetCarrier(OutcomeCarrier carrier);

// Carries out an outcome through the form's carrier, from start-up or from the run's end. A fault
// found before the jury's code runs (a bad command line, a missing file) comes here too.
[[noreturn]] void CarryOut(const Outcome& outcome);

// A failure on the jury's side with `message`.
Outcome FailureOutcome(std::string message);

// The outcome of a verdict, as End and the checker's return give it.
Outcome OutcomeOf(const Verdict& verdict);

}  // namespace realcheck::checker::detail

#endif  // REALCHECK_LIBRARY_API_JUDGE_H_
