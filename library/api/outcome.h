// A run's outcome as the public API decided it, before a form carries it out, and what the
// forms share in writing it.
#ifndef REALCHECK_LIBRARY_API_OUTCOME_H_
#define REALCHECK_LIBRARY_API_OUTCOME_H_

#include <string>

#include "realcheck/checker.h"

namespace realcheck::checker::detail {

struct Outcome {
  Verdict::Kind kind = Verdict::Kind::kJuryFailure;
  double score = 0;                // for a partial verdict, in [0, 1]
  std::string message;             // for the jury, UTF-8
  std::string contestant_message;  // empty for none
};

// A score as every form writes it: at most nine decimals, no trailing zeros ("0.75", "1", "0").
std::string ScoreText(double score);

// The verdict's name in English: "Accepted", "Wrong answer", ...
std::string_view KindName(Verdict::Kind kind);

// A form carries an outcome out and ends the run.
using OutcomeCarrier = void (*)(const Outcome& outcome);

}  // namespace realcheck::checker::detail

#endif  // REALCHECK_LIBRARY_API_OUTCOME_H_
