#include "library/protocols/memory_judge.h"

#include <cstdint>
#include <type_traits>

#include "library/check_stream.h"
#include "library/numbers/extended.h"
#include "library/numbers/number_text.h"
#include "library/platform/memory.h"
#include "library/protocols/classic_carrier.h"
#include "library/protocols/classic_startup.h"
#include "library/real_answer.h"
#include "library/text/char_set.h"
#include "library/verdict.h"

namespace realcheck {
namespace {

// The run ends by a longjmp out of every frame of the checker (platform/process_memory.cc), which
// is sound only while the objects those frames hold need no destructor; these are the ones they
// hold.
static_assert(std::is_trivially_destructible_v<ShortText>);
static_assert(std::is_trivially_destructible_v<Extended>);
static_assert(std::is_trivially_destructible_v<ExtendedFlags>);
static_assert(std::is_trivially_destructible_v<CharSet>);
static_assert(std::is_trivially_destructible_v<ParsedNumber>);
static_assert(std::is_trivially_destructible_v<VerdictReport>);

// The run being judged, which keeps the report its verdict goes out with.
JudgedRun* judged_run = nullptr;

void KeepAndCarryOut(const VerdictReport& report) {
  judged_run->report = report;
  CarryOutClassicVerdict(report);
}

void CheckerMain(int argc, char** argv) {
  StartUpClassic(argc, argv, KeepAndCarryOut);
  CheckRealAnswer();
}

const uint8_t* Bytes(std::string_view text) {
  return reinterpret_cast<const uint8_t*>(text.data());
}

}  // namespace

JudgedRun JudgeInMemory(const JudgedCase& judged) {
  namespace memory = platform::memory;
  memory::ForgetFiles();
  memory::ClearConsole();
  memory::ServeFile(kJudgedInputName, Bytes(judged.input), judged.input.size());
  memory::ServeFile(kJudgedOutputName, Bytes(judged.output), judged.output.size());
  memory::ServeFile(kJudgedAnswerName, Bytes(judged.answer), judged.answer.size());
  memory::SetTerminal(judged.terminal);

  // Arguments are only ever read.
  char* argv[] = {const_cast<char*>("realcheck"),       const_cast<char*>(kJudgedInputName),
                  const_cast<char*>(kJudgedOutputName), const_cast<char*>(kJudgedAnswerName),
                  const_cast<char*>(kJudgedResultName), nullptr};
  const int argc = judged.result_file_named ? 5 : 4;

  JudgedRun run;
  judged_run = &run;
  run.exit_status = memory::RunProcess(argc, argv, CheckerMain);
  run.console = memory::ConsoleBytes();
  run.result_file_written = memory::ResultFileWritten();
  run.result_file = memory::ResultFileBytes();
  judged_run = nullptr;
  return run;
}

}  // namespace realcheck
