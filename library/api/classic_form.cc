// The classic protocol, carried out by realcheck's own carrier: the three-line result file (or
// the console line), the verdict names as realcheck writes them and its exit statuses. The
// jury's message is the comment, in code page 866 as that protocol has it.
#include "library/api/run.h"
#include "library/platform/command_line.h"
#include "library/platform/process.h"
#include "library/protocols/classic_carrier.h"
#include "library/text/code_page.h"
#include "library/text/messages.h"
#include "library/verdict.h"

namespace realcheck::checker::detail {

namespace {

::realcheck::Verdict ClassicCode(Verdict::Kind kind) {
  switch (kind) {
    case Verdict::Kind::kAccepted:
      return ::realcheck::VerdictOk;
    case Verdict::Kind::kPartial:
      return ::realcheck::VerdictPartial;
    case Verdict::Kind::kWrongAnswer:
      return ::realcheck::VerdictWrongAnswer;
    case Verdict::Kind::kPresentationError:
      return ::realcheck::VerdictPresentation;
    case Verdict::Kind::kNone:
    case Verdict::Kind::kJuryFailure:
      break;
  }
  return ::realcheck::VerdictFail;
}

void CarryOutClassic(const Outcome& outcome) {
  std::string comment = outcome.message;
  // The score leads the comment, where a testing system that reads it finds it first.
  if (outcome.kind == Verdict::Kind::kPartial) {
    comment = ScoreText(outcome.score) + (comment.empty() ? "" : " " + comment);
  }
  ::realcheck::Finish(ClassicCode(outcome.kind), Comment{Message::kFree, Cp866FromUtf8(comment)});
}

}  // namespace

void RunClassic(int argc, char** argv) {
  StartClassicRun(CarryOutClassicVerdict);
  platform::PrepareProcess();
  platform::InitArguments(argc, argv);
  const int count = platform::ArgumentCount();
  if (count != 3 && count != 4) {
    constexpr ShortText kParameters("<INPUT-FILE> <OUTPUT-FILE> <ANSWER-FILE> [<Result_File>]");
    ::realcheck::Finish(::realcheck::VerdictFail, Comment{Message::kUsage, kParameters});
  }
  // An empty fourth word names no file: the console line is written instead.
  if (count == 4 && !platform::ArgumentIsEmpty(4)) {
    NameResultFile(platform::ArgumentText(4), platform::NativeArgument(4));
  }
  RunChecker(ArgumentFiles(1, 3, 2), CarryOutClassic);
}

}  // namespace realcheck::checker::detail
