#include "library/protocols/classic_startup.h"

#include "library/check_stream.h"
#include "library/platform/command_line.h"
#include "library/platform/process.h"
#include "library/protocols/classic_carrier.h"
#include "library/text/messages.h"
#include "library/verdict.h"

namespace realcheck {

void StartUpClassic(int argc, char** argv, VerdictCarrier carrier) {
  StartClassicRun(carrier);
  platform::PrepareProcess();
  platform::InitArguments(argc, argv);

  const int count = platform::ArgumentCount();
  if (count != 3 && count != 4) {
    constexpr ShortText kParameters("<INPUT-FILE> <OUTPUT-FILE> <ANSWER-FILE> [<Result_File>]");
    Finish(VerdictFail, Comment{Message::kUsage, kParameters});
  }

  // An empty fourth word names no file: the console line is written instead.
  if (count == 4 && !platform::ArgumentIsEmpty(4)) {
    NameResultFile(platform::ArgumentText(4), platform::NativeArgument(4));
  }

  // In this order: a missing output file is reported before the answer file is touched.
  InputStream.Open(platform::ArgumentText(1), platform::NativeArgument(1), RoleInput);
  OutputStream.Open(platform::ArgumentText(2), platform::NativeArgument(2), RoleOutput);
  AnswerStream.Open(platform::ArgumentText(3), platform::NativeArgument(3), RoleAnswer);
}

}  // namespace realcheck
