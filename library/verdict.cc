#include "library/verdict.h"

#include "library/check_stream.h"
#include "library/cxx17.h"
#include "library/platform/console.h"
#include "library/platform/files.h"
#include "library/platform/process.h"
#include "library/result_file.h"
#include "library/text/code_page.h"

namespace realcheck {

REALCHECK_CONSTINIT ResultFileTarget ResultFile;

namespace {

constexpr ShortText kNameOk = Cp866(u8"ok");
constexpr ShortText kNamePartial = Cp866(u8"PC Частично-верный ответ");
constexpr ShortText kNameWrongAnswer = Cp866(u8"WA Неверный ответ");
constexpr ShortText kNamePresentation = Cp866(u8"PE Неверный формат вывода");
constexpr ShortText kNameFail = Cp866(u8"Облом");

constexpr ShortText kExtraOutput = Cp866(u8"Лишняя информация в выходном файле");
constexpr ShortText kUnknownCode = Cp866(u8"Неизвестный код ???");
constexpr ShortText kCannotWriteResult = Cp866(u8"Невозможно создать файл результатов");

constexpr uint8_t kColorLightGreen = 10;
constexpr uint8_t kColorLightCyan = 11;
constexpr uint8_t kColorLightRed = 12;
constexpr uint8_t kColorYellow = 14;

constexpr unsigned kToneHz = 100;
constexpr unsigned kToneMs = 30;

REALCHECK_CONSTINIT VerdictCarrier carrier = CarryOutVerdict;

void FormResultFile(VerdictReport& report) {
  size_t& size = report.result_size;
  auto put = [&](std::string_view piece) {
    for (char c : piece) report.result_bytes[size++] = c;
  };
  put(".Quorvex Result Number = ");
  put(std::string_view("01234").substr(report.code, 1));
  put("\r\n.Result name (optinal) = ");
  put(report.name.view());
  put("\r\n.Check Comments = ");
  put(report.comment.view());
  put("\r\n");
}

// Writes the text in the colour, then returns to the resting colour; silent when a result file is
// named.
void ShowColored(bool console_line, uint8_t color, const ShortText& text) {
  if (!console_line) return;
  platform::SetConsoleColor(color);
  platform::WriteConsoleText(text);
  platform::SetConsoleColor(platform::kRestingColor);
}

void ShowVerdictName(const VerdictReport& report) {
  if (report.color_first) platform::SetConsoleColor(report.color);
  if (report.tone) platform::SoundTone(kToneHz, kToneMs);
  ShowColored(report.console_line, report.color, report.name);
}

void ShowVerdictEnd(const VerdictReport& report) {
  ShowColored(report.console_line, platform::kRestingColor, report.console_text);
  platform::WriteConsoleLineEnd();
}

}  // namespace

VerdictReport DescribeVerdict(Verdict verdict, const ShortText& comment, bool result_file_named,
                              bool result_file_failed) {
  VerdictReport report;
  report.code = verdict;
  report.comment = comment;
  switch (verdict) {
    case VerdictFail:
      report.name = kNameFail;
      report.color = kColorLightRed;
      report.tone = true;
      break;
    case VerdictExtraOutput:
      report.code = VerdictPresentation;
      report.name = kNamePresentation;
      report.color = kColorLightCyan;
      report.comment = kExtraOutput;
      break;
    case VerdictPresentation:
      report.name = kNamePresentation;
      report.color = kColorLightRed;
      break;
    case VerdictOk:
      report.name = kNameOk;
      report.color = kColorLightGreen;
      break;
    case VerdictPartial:
      report.name = kNamePartial;
      report.color = kColorYellow;
      break;
    case VerdictWrongAnswer:
      report.name = kNameWrongAnswer;
      report.color = kColorLightRed;
      report.color_first = true;
      break;
    default:
      return DescribeVerdict(VerdictFail, kUnknownCode, result_file_named, result_file_failed);
  }
  report.console_line = !result_file_named;
  report.console_text = Join(" ", report.comment, " ");
  report.writes_result_file = result_file_named && !result_file_failed;
  if (report.writes_result_file) FormResultFile(report);
  report.closes_streams = report.code != VerdictFail;
  if (report.code == VerdictFail) {
    report.exit_status = VerdictFail;
  } else {
    report.exit_status = report.code == VerdictOk || result_file_named ? 0 : report.code;
  }
  return report;
}

void SetVerdictCarrier(VerdictCarrier new_carrier) { carrier = new_carrier; }

void Finish(Verdict verdict, const ShortText& comment_given) {
  // Our own copy: the caller's text may belong to something the checks below change.
  const ShortText comment = comment_given;

  // An accepted answer must be followed by nothing but blanks.
  if (verdict == VerdictOk) {
    OutputStream.SkipChars(BlankChars);
    if (!OutputStream.AtEnd()) Finish(VerdictExtraOutput, kExtraOutput);
  }

  carrier(DescribeVerdict(verdict, comment, ResultFile.named(), ResultFile.failed));
  // A carrier always ends the run; should one ever return, the run still ends as a failure.
  platform::EndProcess(VerdictFail);
}

void ShowVerdictLine(const VerdictReport& report) {
  ShowVerdictName(report);
  ShowVerdictEnd(report);
}

void CarryOutVerdict(const VerdictReport& report) {
  ShowVerdictName(report);
  if (report.writes_result_file &&
      !platform::WriteNewFile(ResultFile.path, report.result_bytes, report.result_size)) {
    ResultFile.failed = true;
    Finish(VerdictFail, kCannotWriteResult);
  }
  ShowVerdictEnd(report);

  if (!report.closes_streams) platform::EndProcess(report.exit_status);
  CloseStreams();
  platform::SetConsoleColor(platform::kRestingColor);
  platform::EndProcess(report.exit_status);
}

}  // namespace realcheck
