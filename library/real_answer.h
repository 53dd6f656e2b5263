// The comparison of one real number, shared by every executable: the jury's number against the
// contestant's under the absolute tolerance 1e-4, ending the run with the decision.
#ifndef REALCHECK_LIBRARY_REAL_ANSWER_H_
#define REALCHECK_LIBRARY_REAL_ANSWER_H_

namespace realcheck {

// Reads the answer's number, then the output's, and ends the run: accepted when they differ by
// less than the tolerance, a wrong answer with both numbers in the comment otherwise.
[[noreturn]] void CheckRealAnswer();

}  // namespace realcheck

#endif  // REALCHECK_LIBRARY_REAL_ANSWER_H_
