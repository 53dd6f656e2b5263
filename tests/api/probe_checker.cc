// A checker that does what its input's first word says, for the forms' end-to-end tests.
#include <realcheck/checker.h>

#include <stdexcept>
#include <string>

namespace rc = realcheck::checker;

namespace {

// Ends the run from a nested call, with no verdict returned through Probe.
void EndFromInside() { rc::End(rc::WrongAnswer("ended from inside")); }

}  // namespace

rc::Verdict Probe(rc::Files& files) {
  const std::string command = files.input.ReadWord();
  if (command == "accept") return rc::Accepted();
  if (command == "accept_message") return rc::Accepted("all {} fine", 3);
  // Values are discarded; the loop only makes ReadReal consume each output token until none is
  // left.
  if (command == "read_output") {
    while (files.output.HasToken()) files.output.ReadReal();
    return rc::Accepted();
  }
  if (command == "wrong") {
    // The quoted text is three characters, the middle one the control byte 0x01.
    return rc::WrongAnswer("expected {}, found {}", rc::Number("1.5"), rc::Quoted{"x\x01y"});
  }
  if (command == "presentation") return rc::PresentationError("bad layout");
  if (command == "partial") {
    // The score is the input's second token, so "partial 0.5" asks for 0.5.
    const double score = files.input.ReadReal().RoundedToDouble();
    return rc::Partial(score, "a share").Tell("part of it");
  }
  if (command == "told") return rc::WrongAnswer("w").Tell("try again");
  if (command == "fail") return rc::JuryFailure("broken");
  if (command == "none") return rc::Verdict();
  if (command == "throw") throw std::runtime_error("boom");
  // There is no return here: if End came back, control would fall through to the unknown-command
  // failure.
  if (command == "end") EndFromInside();
  if (command == "unicode") {
    // The quoted bytes are UTF-8 for U+0085, a control character, and U+2026, a printable
    // ellipsis.
    return rc::WrongAnswer("Ошибка {}", rc::Quoted{"\xC2\x85\xE2\x80\xA6"}).Tell("Ошибка ±");
  }
  return rc::JuryFailure("unknown command {}", rc::Quoted{command});
}
REALCHECK_CHECKER(Probe)
