/*
 * Turns values, scores and verdict kinds into the text of messages. A MessageArgument renders its
 * value once, when constructed, and FormatMessage then splices those finished texts into the
 * format in order. ScoreText and KindName supply the wording of an outcome for the forms that
 * report it.
 */
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "library/api/outcome.h"
#include "library/compare/shown_text.h"
#include "realcheck/checker.h"

namespace realcheck::checker {

std::string MessageArgument::FromSigned(int64_t value) { return std::to_string(value); }
std::string MessageArgument::FromUnsigned(uint64_t value) { return std::to_string(value); }

// The shortest text that reads back as the same double (the C locale's: the library never sets
// another).
MessageArgument::MessageArgument(double value) {
  // NaN equals nothing, itself included, so the read-back test below could never match it.
  if (std::isnan(value)) {
    text_ = "nan";
    return;
  }
  if (std::isinf(value)) {
    text_ = value < 0 ? "-inf" : "inf";
    return;
  }
  char buffer[40];
  // Seventeen significant digits bring back any finite double: 0.1 stops at precision 1, while 0.1
  // + 0.2 needs all 17.
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(buffer, sizeof(buffer), "%.*g", precision, value);
    if (std::strtod(buffer, nullptr) == value) break;
  }
  text_ = buffer;
}

MessageArgument::MessageArgument(Quoted quoted) {
  compare::AppendQuoted(text_, quoted.text, quoted.text.size(), false);
}

MessageArgument::MessageArgument(const Place& place)
    : text_("line " + std::to_string(place.line) + ", column " + std::to_string(place.column)) {}

std::string FormatMessage(std::string_view format,
                          std::initializer_list<MessageArgument> arguments) {
  std::string text;
  const MessageArgument* next = arguments.begin();
  for (size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    // Doubled braces are tested first, so "{{}}" gives "{}" and takes no argument. A "{}" past the
    // last argument stays as written, and inserted text is not scanned again.
    if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
      text += c;
      ++i;
    } else if (c == '{' && i + 1 < format.size() && format[i + 1] == '}' &&
               next != arguments.end()) {
      text += next->text();
      ++next;
      ++i;
    } else {
      text += c;
    }
  }
  return text;
}

namespace detail {

std::string ScoreText(double score) {
  // Nine decimals are more than any judge shows; the rounding is the same on every machine.
  const auto billionths = static_cast<uint64_t>(std::llround(score * 1e9));
  std::string text = std::to_string(billionths / 1000000000);
  uint64_t fraction = billionths % 1000000000;
  if (fraction == 0) return text;
  std::string digits = std::to_string(fraction);
  // Restores the zeros that the integer lost: 0.05 gives 50000000, padded to "050000000", then cut
  // to "05".
  digits.insert(0, 9 - digits.size(), '0');
  while (digits.back() == '0') digits.pop_back();
  return text + "." + digits;
}

std::string_view KindName(Verdict::Kind kind) {
  switch (kind) {
    case Verdict::Kind::kAccepted:
      return "Accepted";
    case Verdict::Kind::kWrongAnswer:
      return "Wrong answer";
    case Verdict::Kind::kPresentationError:
      return "Presentation error";
    case Verdict::Kind::kPartial:
      return "Partially accepted";
    // A missing verdict reads as the jury's failure, as OutcomeOf also decides it.
    case Verdict::Kind::kNone:
    case Verdict::Kind::kJuryFailure:
      break;
  }
  return "Failure on the jury's side";
}

}  // namespace detail

}  // namespace realcheck::checker
