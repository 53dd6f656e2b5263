// The comparison that makes this checker: the contestant's number is accepted when it differs
// from the jury's by less than 1e-4.
#ifndef REALCHECK_CHECKER_REAL_ANSWER_H_
#define REALCHECK_CHECKER_REAL_ANSWER_H_

namespace realcheck {

// Reads both numbers from the open streams and ends the run with the verdict.
[[noreturn]] void CheckRealAnswer();

}  // namespace realcheck

#endif  // REALCHECK_CHECKER_REAL_ANSWER_H_
