#include "library/verdict.h"

#include "library/check_stream.h"
#include "library/code_page.h"
#include "library/platform/console.h"
#include "library/platform/files.h"
#include "library/platform/process.h"

namespace realcheck {

ShortText ResultFileName;
const platform::NativeChar* ResultFilePath = nullptr;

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

// Set once the result file has failed, so that the failure it causes does not try it again.
bool result_file_failed = false;

void WriteResultFile(Verdict code, const ShortText& name, const ShortText& comment) {
  // Three lines of at most 25 + 255 + 2 bytes each.
  char bytes[3 * (32 + ShortText::kMaxLength)];
  size_t size = 0;
  auto put = [&](std::string_view piece) {
    for (char c : piece) bytes[size++] = c;
  };
  put(".Quorvex Result Number = ");
  put(std::string_view("012345").substr(code, 1));
  put("\r\n.Result name (optinal) = ");
  put(name.view());
  put("\r\n.Check Comments = ");
  put(comment.view());
  put("\r\n");
  if (!platform::WriteNewFile(ResultFilePath, bytes, size)) {
    result_file_failed = true;
    Finish(VerdictFail, kCannotWriteResult);
  }
}

}  // namespace

void ShowColored(uint8_t color, const ShortText& text) {
  if (!ResultFileName.empty()) return;
  platform::SetConsoleColor(color);
  platform::WriteConsoleText(text);
  platform::SetConsoleColor(platform::kRestingColor);
}

void Finish(Verdict verdict, const ShortText& comment_given) {
  // 1. Our own copy: the caller's text may live in a stream that is about to be closed.
  ShortText comment = comment_given;

  // 2. An accepted answer must be followed by nothing but blanks.
  if (verdict == VerdictOk) {
    OutputStream.SkipChars(BlankChars);
    if (!OutputStream.AtEnd()) Finish(VerdictExtraOutput, kExtraOutput);
  }

  // 3. The verdict's name, in its colour.
  ShortText name;
  switch (verdict) {
    case VerdictFail:
      platform::SoundTone(kToneHz, kToneMs);
      name = kNameFail;
      ShowColored(kColorLightRed, name);
      break;
    case VerdictExtraOutput:
      name = kNamePresentation;
      ShowColored(kColorLightCyan, name);
      verdict = VerdictPresentation;
      comment = kExtraOutput;
      break;
    case VerdictPresentation:
      name = kNamePresentation;
      ShowColored(kColorLightRed, name);
      break;
    case VerdictOk:
      name = kNameOk;
      ShowColored(kColorLightGreen, name);
      break;
    case VerdictPartial:
      name = kNamePartial;
      ShowColored(kColorYellow, name);
      break;
    case VerdictWrongAnswer:
      // Stays in force over the line end when a result file silences the coloured text.
      platform::SetConsoleColor(kColorLightRed);
      name = kNameWrongAnswer;
      ShowColored(kColorLightRed, name);
      break;
    default:
      Finish(VerdictFail, kUnknownCode);
  }

  // 4. The result file.
  if (!ResultFileName.empty() && !result_file_failed) WriteResultFile(verdict, name, comment);

  // 5, 6. The comment, then the line end that every run writes.
  ShowColored(platform::kRestingColor, Join(" ", comment, " "));
  platform::WriteConsoleLineEnd();

  // 7. A failure ends at once.
  if (verdict == VerdictFail) platform::EndProcess(VerdictFail);

  // 8, 9.
  InputStream.Close();
  OutputStream.Close();
  AnswerStream.Close();
  platform::SetConsoleColor(platform::kRestingColor);
  platform::EndProcess(verdict == VerdictOk || !ResultFileName.empty() ? 0 : verdict);
}

}  // namespace realcheck
