#include "library/protocols/classic_carrier.h"

#include "library/check_stream.h"
#include "library/platform/console.h"
#include "library/platform/files.h"
#include "library/platform/process.h"
#include "library/protocols/console_line.h"
#include "library/text/messages.h"

namespace realcheck {

namespace {

// Where the verdict is written for the testing system to read back, for one run.
struct ResultFileTarget {
  // Whether a result file is written, and whether anything but a line end reaches the console.
  ShortText name;
  const platform::NativeChar* path = nullptr;
  // Set once writing it has failed, so that the failure this causes does not try it again.
  bool failed = false;

  bool named() const { return !name.empty(); }
};

ResultFileTarget result_file;

}  // namespace

ResultFileBytes FormResultFile(const VerdictReport& report) {
  ResultFileBytes file;
  auto put = [&](std::string_view piece) {
    for (char c : piece) file.bytes[file.size++] = c;
  };
  put(".Quorvex Result Number = ");
  put(std::string_view("01234").substr(report.code, 1));
  put("\r\n.Result name (optinal) = ");
  put(RussianText(report.name).view());
  put("\r\n.Check Comments = ");
  put(report.comment_text.view());
  put("\r\n");
  return file;
}

uint8_t ClassicExitStatus(Verdict code, bool result_file_named) {
  if (code == VerdictFail) return VerdictFail;
  return code == VerdictOk || result_file_named ? 0 : code;
}

void StartClassicRun(VerdictCarrier carrier) {
  result_file = ResultFileTarget{};
  SetVerdictCarrier(carrier);
}

void NameResultFile(const ShortText& name, const platform::NativeChar* path) {
  result_file.name = name;
  result_file.path = path;
}

void CarryOutClassicVerdict(const VerdictReport& report) {
  const bool console_line = !result_file.named();
  ShowVerdictName(report, console_line);
  if (result_file.named() && !result_file.failed) {
    const ResultFileBytes file = FormResultFile(report);
    if (!platform::WriteNewFile(result_file.path, file.bytes, file.size)) {
      result_file.failed = true;
      Finish(VerdictFail, Comment{Message::kCannotCreateResult});
    }
  }
  ShowVerdictEnd(report, console_line);

  const uint8_t status = ClassicExitStatus(report.code, result_file.named());
  if (!report.closes_streams) platform::EndProcess(status);
  CloseStreams();
  platform::SetConsoleColor(platform::kRestingColor);
  platform::EndProcess(status);
}

}  // namespace realcheck
