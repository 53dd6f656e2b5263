#include "library/protocols/cms_startup.h"

#include "library/check_stream.h"
#include "library/platform/command_line.h"
#include "library/platform/process.h"
#include "library/protocols/cms_carrier.h"
#include "library/text/code_page.h"
#include "library/verdict.h"

namespace realcheck {

void StartUpCms(int argc, char** argv) {
  StartCmsRun();
  platform::PrepareProcess();
  platform::InitArguments(argc, argv);

  if (platform::ArgumentCount() != 3) {
    constexpr ShortText kUsage = Cp866(
        u8"Программа должна запускаться с параметрами: "
        u8"<INPUT-FILE> <CORRECT-OUTPUT> <CONTESTANT-OUTPUT>");
    Finish(VerdictFail, kUsage);
  }

  // As the classic checker opens them: a missing output is blamed on the contestant before the
  // answer is touched.
  InputStream.Open(platform::ArgumentText(1), platform::NativeArgument(1), RoleInput);
  OutputStream.Open(platform::ArgumentText(3), platform::NativeArgument(3), RoleOutput);
  AnswerStream.Open(platform::ArgumentText(2), platform::NativeArgument(2), RoleAnswer);
}

}  // namespace realcheck
