/*
 * Brings the validator from its command line to three open streams, or ends the run. The verdict
 * carrier is set first, then the arguments are taken in, then the feedback folder is named, and
 * only then are the files opened. A failure thus leaves by the route that is ready at that point.
 */
#include "library/protocols/validator_startup.h"

#include <string_view>

#include "library/check_stream.h"
#include "library/platform/command_line.h"
#include "library/platform/files.h"
#include "library/platform/process.h"
#include "library/protocols/validator_carrier.h"
#include "library/text/messages.h"
#include "library/verdict.h"

#ifndef REALCHECK_VERSION
#error "REALCHECK_VERSION names the version: the build defines it"
#endif

namespace realcheck {

namespace {

// The tolerance and the statuses are repeated here by hand: they must change together with
// real_answer.cc and validator_carrier.h.
constexpr std::string_view kValidatorHelp =
    "Usage: realcheck-validator INPUT ANSWER FEEDBACK_DIR < OUTPUT\n"
    "       realcheck-validator --help | --version\n"
    "The output validator of a problem whose answer is one real number: the output's number is\n"
    "accepted when it differs from the answer's by less than 1e-4. Exit status 42: accepted,\n"
    "43: rejected, 4: a failure on the jury's side; FEEDBACK_DIR/judgemessage.txt says why.\n"
    "It takes no arguments after FEEDBACK_DIR: for other tolerances, see realcheck-compare.\n";
// REALCHECK_VERSION must be a string literal, as it is joined to its neighbours.
constexpr std::string_view kValidatorVersion = "realcheck-validator " REALCHECK_VERSION "\n";

}  // namespace

ShortText StandardInputName() { return ShortText("<stdin>"); }

void StartUpValidator(int argc, char** argv) {
  // Comes before any Finish, which needs the carrier, and before SetFeedbackFolder, whose folder
  // it would clear.
  StartValidatorRun();
  platform::PrepareProcess();
  platform::InitArguments(argc, argv);

  if (platform::OnlyArgumentIs("--help")) platform::EndWithText(kValidatorHelp);
  if (platform::OnlyArgumentIs("--version")) platform::EndWithText(kValidatorVersion);
  const int count = platform::ArgumentCount();
  // No folder is named yet, so this failure writes no judge message and shows only in the exit
  // status and on a terminal.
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
