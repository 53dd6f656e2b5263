#include "library/protocols/cms_startup.h"

#include <string_view>

#include "library/check_stream.h"
#include "library/platform/command_line.h"
#include "library/platform/files.h"
#include "library/platform/process.h"
#include "library/protocols/cms_carrier.h"
#include "library/text/messages.h"
#include "library/verdict.h"

#ifndef REALCHECK_VERSION
#error "REALCHECK_VERSION names the version: the build defines it"
#endif

namespace realcheck {

namespace {

constexpr std::string_view kCmsHelp =
    "Usage: realcheck-cms INPUT CORRECT_OUTPUT CONTESTANT_OUTPUT [batch|outputonly]\n"
    "       realcheck-cms --help | --version\n"
    "The checker of a CMS task whose answer is one real number, uploaded as the task's manager\n"
    "named checker: the contestant's number is accepted when it differs from the correct\n"
    "output's by less than 1e-4. It writes 1.0 or 0.0 to standard output and the messages to\n"
    "standard error; exit status 4 is a failure on the jury's side.\n";
constexpr std::string_view kCmsVersion = "realcheck-cms " REALCHECK_VERSION "\n";

}  // namespace

void StartUpCms(int argc, char** argv) {
  StartCmsRun();
  platform::PrepareProcess();
  platform::InitArguments(argc, argv);

  // The task type that serves both batch and output-only tasks names which one it runs as; the
  // decision is the same for both.
  if (platform::OnlyArgumentIs("--help")) platform::EndWithText(kCmsHelp);
  if (platform::OnlyArgumentIs("--version")) platform::EndWithText(kCmsVersion);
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
  // A correct output that does not exist would read as empty and fail the run as the first
  // number asked of it; it fails here, with the same Russian words and English that says why.
  if (platform::FileIsMissing(platform::NativeArgument(2))) {
    Finish(VerdictFail, NamingFile(Comment{Message::kMissingJuryFile}, platform::ArgumentText(2)));
  }
  AnswerStream.Open(platform::ArgumentText(2), platform::NativeArgument(2), RoleAnswer);
}

}  // namespace realcheck
