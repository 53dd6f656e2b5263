#include <cstdlib>
#include <exception>
#include <new>

#include "library/api/judge.h"
#include "library/platform/console.h"
#include "library/platform/process.h"

namespace realcheck::checker::detail {

namespace {

// What unwinds the checker's frames once its run is decided; of no type a checker names, so
// that only a catch of everything meets it, and even that cannot change the verdict.
struct RunDecided {};

struct RunState {
  bool judging = false;  // inside Judge
  bool decided = false;
  Outcome outcome;
  OutcomeCarrier carrier = nullptr;
};

RunState state;

}  // namespace

Outcome FailureOutcome(std::string message) {
  Outcome outcome;
  outcome.kind = Verdict::Kind::kJuryFailure;
  outcome.message = std::move(message);
  return outcome;
}

Outcome OutcomeOf(const Verdict& verdict) {
  Outcome outcome;
  outcome.kind = verdict.kind();
  outcome.message = verdict.message();
  outcome.contestant_message = verdict.contestant_message();
  outcome.score = verdict.score();
  if (outcome.kind == Verdict::Kind::kNone) {
    return FailureOutcome("the checker gave no verdict");
  }
  if (outcome.kind == Verdict::Kind::kPartial && !(outcome.score >= 0 && outcome.score <= 1)) {
    return FailureOutcome("a partial verdict's score must lie in [0, 1]: " +
                          MessageArgument(outcome.score).text());
  }
  if (outcome.kind == Verdict::Kind::kJuryFailure) outcome.contestant_message.clear();
  return outcome;
}

Outcome Judge(Reader& input, Reader& output, Reader& answer, CheckFunction check) {
  state.judging = true;
  state.decided = false;
  Files files{input.source(), output.source(), answer.source()};
  const auto decide = [](Outcome outcome) {
    if (!state.decided) state.outcome = std::move(outcome);
    state.decided = true;
  };
  try {
    const Verdict verdict = check(files);
    decide(OutcomeOf(verdict));
  } catch (const RunDecided&) {
  } catch (const std::bad_alloc&) {
    decide(FailureOutcome("the checker ran out of memory"));
  } catch (const std::exception& thrown) {
    decide(FailureOutcome(std::string("the checker threw: ") + thrown.what()));
  } catch (...) {
    decide(FailureOutcome("the checker threw an exception"));
  }
  // The same rule whichever way the checker accepted: past the last value, whitespace only.
  const Verdict::Kind kind = state.outcome.kind;
  if (kind == Verdict::Kind::kAccepted || kind == Verdict::Kind::kPartial) {
    // A read error on the way is recorded by End, over the verdict so far.
    state.decided = false;
    try {
      std::string extra;
      if (!output.OnlySpaceLeft(extra)) state.outcome = OutcomeOf(PresentationError("{}", extra));
    } catch (const RunDecided&) {
    }
    state.decided = true;
  }
  state.judging = false;
  return state.outcome;
}

void SetCarrier(OutcomeCarrier carrier) { state.carrier = carrier; }

void CarryOut(const Outcome& outcome) {
  if (state.carrier != nullptr) state.carrier(outcome);
  // No form is running (a checker's constant that failed before main): the message alone.
  platform::WriteConsoleUtf8(outcome.message);
  platform::WriteConsoleLineEnd();
  platform::EndProcess(4);
}

}  // namespace realcheck::checker::detail

namespace realcheck::checker {

void End(const Verdict& verdict) {
  using detail::state;
  if (!state.decided) {
    state.decided = true;
    state.outcome = detail::OutcomeOf(verdict);
  }
  if (state.judging) throw detail::RunDecided{};
  detail::CarryOut(state.outcome);
}

}  // namespace realcheck::checker
