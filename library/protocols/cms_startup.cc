#include "library/protocols/cms_startup.h"

#include "library/check_stream.h"
#include "library/platform/command_line.h"
#include "library/platform/process.h"
#include "library/protocols/cms_carrier.h"
#include "library/text/messages.h"
#include "library/verdict.h"

namespace realcheck {

void StartUpCms(int argc, char** argv) {
  StartCmsRun();
  platform::PrepareProcess();
  platform::InitArguments(argc, argv);

  // The task type that serves both batch and output-only tasks names which one it runs as; the
  // decision is the same for both.
  const int count = platform::ArgumentCount();
  const bool task_kind_named = count == 4 && (platform::ArgumentText(4) == ShortText("batch") ||
                                              platform::ArgumentText(4) == ShortText("outputonly"));
  if (count != 3 && !task_kind_named) {
    constexpr ShortText kParameters("<INPUT-FILE> <CORRECT-OUTPUT> <CONTESTANT-OUTPUT>");
    Finish(VerdictFail, Comment{Message::kUsage, kParameters});
  }

  // As the classic checker opens them: a missing output is blamed on the contestant before the
  // answer is touched.
  InputStream.Open(platform::ArgumentText(1), platform::NativeArgument(1), RoleInput);
  OutputStream.Open(platform::ArgumentText(3), platform::NativeArgument(3), RoleOutput);
  AnswerStream.Open(platform::ArgumentText(2), platform::NativeArgument(2), RoleAnswer);
}

}  // namespace realcheck
