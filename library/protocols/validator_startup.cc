/*
 * Brings a validator run from its command line to three open streams. The verdict carrier is set
 * before anything can call Finish, and the feedback folder is named before the extra-argument
 * check and the opening of files.
 */
#include "library/protocols/validator_startup.h"

#include "library/check_stream.h"
#include "library/platform/command_line.h"
#include "library/platform/process.h"
#include "library/protocols/validator_carrier.h"
#include "library/text/messages.h"
#include "library/verdict.h"

namespace realcheck {

ShortText StandardInputName() { return ShortText("<stdin>"); }

void StartUpValidator(int argc, char** argv) {
  StartValidatorRun();
  platform::PrepareProcess();
  platform::InitArguments(argc, argv);

  const int count = platform::ArgumentCount();
  // Arguments are numbered from 1, and number 3 is read below. A run that ends here has no folder
  // yet, so its verdict leaves no judge message.
  if (count < 3) {
    constexpr ShortText kParameters("<INPUT-FILE> <ANSWER-FILE> <FEEDBACK-DIR> < <OUTPUT-FILE>");
    Finish(VerdictFail, Comment{Message::kUsage, kParameters});
  }

  // Named before anything can fail, so that every verdict from here on leaves a judge message.
  SetFeedbackFolder(platform::NativeArgument(3), platform::ArgumentText(3));
  if (count > 3) {
    Finish(VerdictFail, Comment{Message::kUnknownArgument, platform::ArgumentText(4)});
  }

  InputStream.Open(platform::ArgumentText(1), platform::NativeArgument(1), RoleInput);
  OutputStream.OpenStandardInput(StandardInputName(), RoleOutput);
  AnswerStream.Open(platform::ArgumentText(2), platform::NativeArgument(2), RoleAnswer);
}

}  // namespace realcheck
