#include "library/verdict.h"

#include "library/check_stream.h"
#include "library/platform/process.h"

namespace realcheck {

namespace {

constexpr uint8_t kColorLightGreen = 10;
constexpr uint8_t kColorLightCyan = 11;
constexpr uint8_t kColorLightRed = 12;
constexpr uint8_t kColorYellow = 14;

VerdictCarrier chosen_carrier = nullptr;

}  // namespace

VerdictReport DescribeVerdict(Verdict verdict, const Comment& comment) {
  VerdictReport report;
  report.code = verdict;
  report.comment = comment;
  switch (verdict) {
    case VerdictFail:
      report.name = Message::kNameFail;
      report.color = kColorLightRed;
      report.tone = true;
      break;
    case VerdictExtraOutput:
      report.code = VerdictPresentation;
      report.name = Message::kNamePresentation;
      report.color = kColorLightCyan;
      report.comment = Comment{Message::kExtraOutput};
      break;
    case VerdictPresentation:
      report.name = Message::kNamePresentation;
      report.color = kColorLightRed;
      break;
    case VerdictOk:
      report.name = Message::kNameOk;
      report.color = kColorLightGreen;
      break;
    case VerdictPartial:
      report.name = Message::kNamePartial;
      report.color = kColorYellow;
      break;
    case VerdictWrongAnswer:
      report.name = Message::kNameWrongAnswer;
      report.color = kColorLightRed;
      report.color_first = true;
      break;
    default:
      return DescribeVerdict(VerdictFail, Comment{Message::kUnknownCode});
  }
  report.comment_text = RussianText(report.comment);
  report.console_text = Join(" ", report.comment_text, " ");
  report.closes_streams = report.code != VerdictFail;
  return report;
}

void SetVerdictCarrier(VerdictCarrier carrier) { chosen_carrier = carrier; }

void Finish(Verdict verdict, const Comment& comment_given, const RefusedToken& refused) {
  // Our own copy: the caller's text may belong to something the checks below change.
  const Comment comment = comment_given;

  // An accepted answer must be followed by nothing but blanks.
  if (verdict == VerdictOk) {
    OutputStream.SkipChars(BlankChars);
    if (!OutputStream.AtEnd()) Finish(VerdictExtraOutput, Comment{Message::kExtraOutput});
  }

  if (chosen_carrier != nullptr) {
    VerdictReport report = DescribeVerdict(verdict, comment);
    report.refused = refused;
    chosen_carrier(report);
  }
  // A carrier always ends the run; should one ever return, or none be chosen, the run still ends
  // as a failure.
  platform::EndProcess(VerdictFail);
}

}  // namespace realcheck
