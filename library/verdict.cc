#include "library/verdict.h"

#include "library/check_stream.h"
#include "library/platform/process.h"
#include "library/text/code_page.h"

namespace realcheck {

namespace {

constexpr ShortText kNameOk = Cp866(u8"ok");
constexpr ShortText kNamePartial = Cp866(u8"PC Частично-верный ответ");
constexpr ShortText kNameWrongAnswer = Cp866(u8"WA Неверный ответ");
constexpr ShortText kNamePresentation = Cp866(u8"PE Неверный формат вывода");
constexpr ShortText kNameFail = Cp866(u8"Облом");

constexpr ShortText kExtraOutput = Cp866(u8"Лишняя информация в выходном файле");
constexpr ShortText kUnknownCode = Cp866(u8"Неизвестный код ???");

constexpr uint8_t kColorLightGreen = 10;
constexpr uint8_t kColorLightCyan = 11;
constexpr uint8_t kColorLightRed = 12;
constexpr uint8_t kColorYellow = 14;

VerdictCarrier carrier = nullptr;

}  // namespace

VerdictReport DescribeVerdict(Verdict verdict, const ShortText& comment) {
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
      return DescribeVerdict(VerdictFail, kUnknownCode);
  }
  report.console_text = Join(" ", report.comment, " ");
  report.closes_streams = report.code != VerdictFail;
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

  if (carrier != nullptr) carrier(DescribeVerdict(verdict, comment));
  // A carrier always ends the run; should one ever return, or none be chosen, the run still ends
  // as a failure.
  platform::EndProcess(VerdictFail);
}

}  // namespace realcheck
