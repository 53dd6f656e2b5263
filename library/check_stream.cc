#include "library/check_stream.h"

#include "library/base/cxx17.h"
#include "library/blank_scan.h"
#include "library/numbers/number_text.h"
#include "library/text/messages.h"
#include "library/verdict.h"

namespace realcheck {

namespace {

// The input file is never read past its first character.
alignas(64) uint8_t input_buffer[CheckStream::kFirstReadSize];
alignas(64) uint8_t output_buffer[CheckStream::kBufferSize];
alignas(64) uint8_t answer_buffer[CheckStream::kBufferSize];

// Why a file that is there did not open, for the message that blames the jury's side.
Comment OpenFailure(const platform::OpenedFile& opened, const ShortText& name) {
  switch (opened.failure) {
    case platform::OpenFailure::kNoAccess:
      return Comment{Message::kOpenNoAccess, name};
    case platform::OpenFailure::kTooManyFiles:
      return Comment{Message::kOpenTooManyFiles, name};
    case platform::OpenFailure::kIoError:
      return Comment{Message::kOpenIoError, name};
    default:
      break;
  }
  char digits[10];
  size_t count = 0;
  uint32_t code = opened.system_code;
  do {
    digits[count++] = static_cast<char>('0' + code % 10);
    code /= 10;
  } while (code != 0);
  ShortText text;
  while (count > 0) text.Append(digits[--count]);
  return Comment{Message::kOpenErrorCode, text, name};
}

}  // namespace

REALCHECK_CONSTINIT CheckStream InputStream(input_buffer, sizeof(input_buffer));
REALCHECK_CONSTINIT CheckStream OutputStream(output_buffer, sizeof(output_buffer));
REALCHECK_CONSTINIT CheckStream AnswerStream(answer_buffer, sizeof(answer_buffer));

void CheckStream::Open(const ShortText& name, const platform::NativeChar* path, StreamRole role) {
  Attach(name, platform::OpenForReading(path), role);
}

void CheckStream::OpenStandardInput(const ShortText& name, StreamRole role) {
  platform::OpenedFile opened;
  opened.handle = platform::StandardInputFile();
  // Standard input is there or it is not: nothing else can fail.
  if (opened.handle == platform::kNoFile) opened.failure = platform::OpenFailure::kMissing;
  Attach(name, opened, role);
}

void CheckStream::Attach(const ShortText& name, const platform::OpenedFile& opened,
                         StreamRole role) {
  name_ = name;
  role_ = role;
  current_ = EndMarker;
  next_ = end_ = buffer_;
  next_read_size_ = buffer_size_ < kFirstReadSize ? buffer_size_ : kFirstReadSize;
  file_ = opened.handle;
  if (file_ == platform::kNoFile) {
    // The contestant is blamed for a missing output, and only for that: permissions, limits and
    // devices belong to the jury's side. A jury file that does not open reads as empty, and the
    // first token asked of it fails the run.
    if (role == RoleOutput) {
      if (opened.failure == platform::OpenFailure::kMissing) {
        Reject(VerdictPresentation, Comment{Message::kMissingFile, name_});
      }
      Reject(VerdictFail, OpenFailure(opened, name_));
    }
    return;
  }
  current_ = ' ';
  Advance();
}

bool CheckStream::Refill() {
  const intptr_t count = platform::ReadFile(file_, buffer_, next_read_size_);
  next_read_size_ = buffer_size_;
  if (count < 0) Reject(VerdictFail, Comment{Message::kReadError, name_});
  next_ = buffer_;
  end_ = buffer_ + count;
  return count > 0;
}

void CheckStream::Advance() {
  if (current_ == EndMarker) return;
  if (next_ == end_ && !Refill()) {
    current_ = EndMarker;
    return;
  }
  // A byte 26 becomes current and ends the data: nothing after it is ever read.
  current_ = *next_++;
}

const uint8_t* CheckStream::ScanPast(const CharSet& set) const {
  if (set == BlankChars) return FindNonBlank(next_, end_);
  const uint8_t* p = next_;
  while (p != end_ && *p != EndMarker && set.Contains(*p)) ++p;
  return p;
}

void CheckStream::SkipChars(const CharSet& set) {
  while (current_ != EndMarker && set.Contains(current_)) {
    const uint8_t* p = ScanPast(set);
    if (p != end_) {
      current_ = *p;
      next_ = p + 1;
      return;
    }
    next_ = end_;
    Advance();
  }
}

ShortText CheckStream::ReadToken(const CharSet& before, const CharSet& after) {
  // Stops at the end even for a `before` holding the end marker, which would otherwise never end.
  SkipChars(before);
  if (AtEnd()) Reject(VerdictPresentation, Comment{Message::kUnexpectedEnd});
  ShortText token;
  while (current_ != EndMarker && !after.Contains(current_)) {
    if (token.size() == ShortText::kMaxLength)
      Reject(VerdictPresentation, Comment{Message::kTokenTooLong});
    token.Append(static_cast<char>(current_));
    Advance();
  }
  return token;
}

Extended CheckStream::ReadNumber() {
  const ShortText token = ReadToken(BlankChars, BlankChars);
  const ParsedNumber number = ParseNumber(token);
  if (!number.accepted) {
    RefusedToken refused;
    refused.rejection = number.rejection;
    refused.in_answer = role_ == RoleAnswer;
    refused.token = token;
    Reject(VerdictPresentation, Comment{Message::kNotANumber, token}, refused);
  }
  return number.value;
}

void CheckStream::Reject(Verdict verdict, const Comment& comment,
                         const RefusedToken& refused) const {
  if (role_ == RoleOutput) Finish(verdict, comment, refused);
  Finish(VerdictFail, NamingFile(comment, name_), refused);
}

void CheckStream::Close() {
  if (file_ == platform::kNoFile) return;
  platform::CloseFile(file_);
  file_ = platform::kNoFile;
}

void CloseStreams() {
  InputStream.Close();
  OutputStream.Close();
  AnswerStream.Close();
}

}  // namespace realcheck
