#include "library/api/reader.h"

#include <algorithm>
#include <cstring>

#include "library/api/number_build.h"
#include "library/compare/shown_text.h"
#include "library/numbers/decimal_digits.h"
#include "library/numbers/words.h"

namespace realcheck::checker::detail {

namespace {

std::string QuotedToken(std::string_view bytes) {
  std::string text;
  compare::AppendQuoted(text, bytes, bytes.size(), false);
  return text;
}

// A token cut at the limit: its first bytes, and that it is longer than the limit.
std::string CutToken(std::string_view bytes, size_t limit) {
  // A file's reader keeps one byte past the limit, and so is shown from memory too.
  std::string text;
  compare::AppendQuoted(text, bytes.substr(0, std::min(limit, compare::kShownBytes) + 1), limit,
                        true);
  return text;
}

std::string PlaceText(const Place& place) {
  std::string text =
      "line " + std::to_string(place.line) + ", column " + std::to_string(place.column);
  if (place.token != 0) text += ", token " + std::to_string(place.token);
  return text;
}

bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

// The bitmap of a chunk of no bytes.
constexpr uint64_t kNoBytes[2] = {~uint64_t{0}, 0};

// [+-]? digits
bool IntegerDigits(std::string_view token, DigitText& text) {
  text = DigitText();
  size_t at = 0;
  if (!token.empty() && (token[0] == '+' || token[0] == '-')) text.negative = token[at++] == '-';
  if (at == token.size()) return false;
  for (size_t i = at; i < token.size(); ++i) {
    if (!IsDigitChar(token[i])) return false;
  }
  text.integer = token.substr(at);
  return true;
}

// ParseShortDecimal, its common lengths inline in the read that found the token, so that a
// number costs no call and no trip through memory. Other lengths take ParseShortDecimal itself,
// through a copy, so that the caller's number stays in registers.
bool ParseOtherLength(const char* begin, size_t size, ShortDecimal& number) {
  ShortDecimal other;
  const bool parsed = ParseShortDecimal(std::string_view(begin, size), other);
  number = other;
  return parsed;
}

REALCHECK_DECIMAL_INLINE bool ParseCommonReal(const char* begin, size_t size,
                                              ShortDecimal& number) {
  return decimal_internal::ReadCommonShort(begin, size, number,
                                           [&] { return ParseOtherLength(begin, size, number); });
}

}  // namespace

Reader::Reader(Role role, std::string_view name)
    : source_(*this), role_(role), name_(name), space_(kNoBytes) {
  SetShortExponents();
}

void Reader::SetShortExponents() {
  // A short read's exponent lies within 32 bits: a bound far beyond them acts as that far.
  constexpr int64_t kFar = int64_t{1} << 40;
  const int64_t bound = std::min(std::max(limits_.max_exponent, -kFar), kFar);
  // Its first digit's power of ten lies in [exponent, exponent + 18].
  short_low_ = limits_.max_digits >= 19 ? -bound : 1;
  short_high_ = limits_.max_digits >= 19 ? bound - 18 : 0;
}

Reader::~Reader() {
  if (file_ != platform::kNoFile) platform::CloseFile(file_);
}

void Reader::Attach(platform::FileHandle file) {
  file_ = file;
  owned_.reset(new char[kChunkBytes]);
  buffer_ = owned_.get();
  space_words_ = kChunkBytes / 64 + 2;
  owned_space_.reset(new uint64_t[space_words_]);
}

void Reader::AttachBytes(std::string_view bytes) {
  from_memory_ = true;
  bytes_ = bytes;
}

bool Reader::Refill() {
  if (at_end_) return false;
  base_ += size_;
  pos_ = 0;
  size_ = 0;
  if (from_memory_) {
    // All of it at once, the first time.
    buffer_ = bytes_.data();
    size_ = bytes_.size();
    bytes_ = {};
  } else if (file_ != platform::kNoFile) {
    const intptr_t count = platform::ReadFile(file_, owned_.get(), kChunkBytes);
    if (count < 0) End(JuryFailure("cannot read the {}", name_));
    size_ = static_cast<size_t>(count);
  }
  if (size_ == 0) {
    at_end_ = true;
    space_ = kNoBytes;
    return false;
  }
  if (size_ / 64 + 2 > space_words_) {
    // The memory form's one chunk, of any size.
    space_words_ = size_ / 64 + 2;
    owned_space_.reset(new uint64_t[space_words_]);
  }
  compare::ClassifyChunk(buffer_, size_, owned_space_.get());
  space_ = owned_space_.get();
  return true;
}

void Reader::Take() {
  if (buffer_[pos_] == '\n') {
    ++line_;
    line_start_ = base_ + pos_ + 1;
  }
  ++pos_;
}

void Reader::SkipSpaceFar() {
  for (;;) {
    if (pos_ == size_ && !Refill()) return;
    const size_t at = NonSpaceFrom(pos_);
    CountLines(pos_, at);
    pos_ = at;
    if (pos_ != size_) return;
  }
}

Place Reader::Here() const {
  Place here;
  here.line = line_;
  here.column = base_ + pos_ - line_start_ + 1;
  here.token = tokens_;
  return here;
}

std::string Reader::Glimpse(size_t count) {
  std::string bytes;
  // Only what the chunk holds from here, which is enough for a message but for a token that a
  // chunk's end cuts; then the next chunk is read, and what is shown ends at its start.
  if (Peek() < 0) return bytes;
  const size_t n = size_ - pos_ < count ? size_ - pos_ : count;
  const size_t end = std::min(SpaceFrom(pos_) - pos_, n);
  bytes.assign(buffer_ + pos_, end == 0 ? 1 : end);
  return bytes;
}

std::string Reader::Found() {
  if (Peek() < 0) return "the end of the file";
  return QuotedToken(Glimpse(compare::kShownBytes + 1));
}

void Reader::Fault(FaultKind kind, const std::string& what) { FaultAt(kind, Here(), what); }

void Reader::FaultAt(FaultKind kind, const Place& place, const std::string& what) {
  const std::string message = name_ + ", " + PlaceText(place) + ": " + what;
  if (role_ != Role::kOutput) End(JuryFailure("{}", message));
  End(kind == FaultKind::kRange ? WrongAnswer("{}", message) : PresentationError("{}", message));
}

std::string_view Reader::NextToken(std::string_view what) {
  SkipSpace();
  ++tokens_;
  place_ = Here();
  if (Peek() < 0) {
    FaultAt(FaultKind::kFormat, place_, std::string(what) + " expected, found the end of the file");
  }
  // Most tokens end inside the chunk they start in.
  size_t end = SpaceFrom(pos_);
  const size_t limit = limits_.max_token_bytes;
  if (end != size_ || from_memory_) {
    const std::string_view token(buffer_ + pos_, end - pos_);
    if (token.size() > limit) {
      FaultAt(FaultKind::kFormat, place_,
              "a token longer than " + std::to_string(limit) + " bytes: " + CutToken(token, limit));
    }
    pos_ = end;
    return token;
  }
  long_token_.assign(buffer_ + pos_, end - pos_);
  pos_ = end;
  for (;;) {
    if (long_token_.size() > limit) {
      FaultAt(FaultKind::kFormat, place_,
              "a token longer than " + std::to_string(limit) +
                  " bytes: " + CutToken(long_token_, limit));
    }
    if (!Refill()) break;
    end = SpaceFrom(0);
    // Never more than one byte past the limit is kept.
    const size_t room = limit + 1 - long_token_.size();
    long_token_.append(buffer_, end < room ? end : room);
    pos_ = end;
    if (end != size_) break;
  }
  if (long_token_.size() > limit) {
    FaultAt(
        FaultKind::kFormat, place_,
        "a token longer than " + std::to_string(limit) + " bytes: " + CutToken(long_token_, limit));
  }
  return long_token_;
}

std::string Reader::ReadWord() { return std::string(NextToken("a word")); }

Number Reader::ReadInteger(const Number* min, const Number* max) {
  const std::string_view token = NextToken("an integer");
  DigitText digits;
  if (!IntegerDigits(token, digits)) {
    FaultAt(FaultKind::kFormat, place_, "an integer expected, found " + QuotedToken(token));
  }
  Number number;
  const Bound bound = MakeNumber(digits, limits_, number);
  if (bound != Bound::kWithin) {
    FaultAt(FaultKind::kFormat, place_,
            "an integer of more than " + std::to_string(limits_.max_digits) +
                " significant digits: " + QuotedToken(token));
  }
  if ((min != nullptr && number < *min) || (max != nullptr && number > *max)) {
    FaultAt(FaultKind::kRange, place_,
            "an integer from " + (min != nullptr ? min->Text() : "-inf") + " to " +
                (max != nullptr ? max->Text() : "inf") + " expected, found " + QuotedToken(token));
  }
  return number;
}

int64_t Reader::ReadInt(int64_t min, int64_t max) {
  // Most integers lie whole in the chunk, well formed and in range: checked and read in the one
  // pass that finds their end. Anything else takes the general way below from the same place.
  SkipSpace();
  if (pos_ != size_) {
    size_t i = pos_;
    const bool negative = buffer_[i] == '-';
    if (negative || buffer_[i] == '+') ++i;
    const size_t first_digit = i;
    // Eight digits a step; up to 19 of them (10^19 - 1 < 2^64) are exact, more (leading zeros,
    // say) go the general way.
    uint64_t value = 0;
    const char* const chunk = buffer_;
    i = static_cast<size_t>(
        decimal_internal::TokenWords(chunk, chunk + size_).ReadDigits(chunk + i, value) - chunk);
    const bool ends_here = i != size_ ? SpaceAt(i) : from_memory_;
    const uint64_t limit = uint64_t{1} << 63;
    if (ends_here && i != first_digit && i - first_digit <= 19 &&
        i - pos_ <= limits_.max_token_bytes && (negative ? value <= limit : value < limit)) {
      const int64_t result =
          negative ? static_cast<int64_t>(0 - value) : static_cast<int64_t>(value);
      if (result >= min && result <= max) {
        ++tokens_;
        place_ = Here();
        pos_ = i;
        return result;
      }
    }
  }
  return ReadIntGenerally(min, max);
}

int64_t Reader::ReadIntGenerally(int64_t min, int64_t max) {
  const std::string_view token = NextToken("an integer");
  // One pass that checks the digits and reads the magnitude into 64 bits (10^19 - 1 < 2^64);
  // past 19 significant digits nothing fits, and nothing more is read into it.
  size_t at = 0;
  const bool negative = !token.empty() && token[0] == '-';
  if (!token.empty() && (token[0] == '+' || token[0] == '-')) at = 1;
  if (at == token.size()) {
    FaultAt(FaultKind::kFormat, place_, "an integer expected, found " + QuotedToken(token));
  }
  uint64_t value = 0;
  size_t significant = 0;
  for (; at < token.size(); ++at) {
    const char c = token[at];
    if (!IsDigitChar(c)) {
      FaultAt(FaultKind::kFormat, place_, "an integer expected, found " + QuotedToken(token));
    }
    if ((significant != 0 || c != '0') && ++significant <= 19) {
      value = value * 10 + static_cast<uint64_t>(c - '0');
    }
  }
  const uint64_t limit = uint64_t{1} << 63;
  const bool fits = significant <= 19 && (negative ? value <= limit : value < limit);
  const int64_t result = negative ? static_cast<int64_t>(0 - value) : static_cast<int64_t>(value);
  if (!fits || result < min || result > max) {
    FaultAt(FaultKind::kRange, place_,
            "an integer from " + std::to_string(min) + " to " + std::to_string(max) +
                " expected, found " + QuotedToken(token));
  }
  return result;
}

bool Reader::ShortRealHere(ShortDecimal& number, size_t& end) {
  SkipSpace();
  if (pos_ == size_) return false;
  size_t i = pos_;
  number.negative = buffer_[i] == '-';
  if (number.negative || buffer_[i] == '+') ++i;
  uint64_t coefficient = 0;
  size_t digits = 0;       // all of them
  size_t significant = 0;  // from the first that is not zero
  int32_t fraction = 0;
  bool point = false;
  for (; i != size_; ++i) {
    const char c = buffer_[i];
    const auto digit = static_cast<unsigned>(static_cast<uint8_t>(c)) - '0';
    if (digit <= 9) {
      ++digits;
      if (point) ++fraction;
      if (significant != 0 || digit != 0) {
        if (++significant > 19) return false;
        coefficient = coefficient * 10 + digit;
      }
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  const bool ends_here = i != size_ ? SpaceAt(i) : from_memory_;
  // Fractions of more digits than an exponent of 32 bits takes go the general way.
  if (!ends_here || digits == 0 || i - pos_ > limits_.max_token_bytes || fraction > 100000) {
    return false;
  }
  number.coefficient = coefficient;
  number.exponent = -fraction;
  end = i;
  return true;
}

// Inline in Source::ReadReal, its one caller, so that a number read costs one call.
REALCHECK_DECIMAL_INLINE Number Reader::ReadReal(const Number* min, const Number* max,
                                                 Grammar grammar) {
  // Most reals are short tokens whole in the chunk with no exponent: their end found and their
  // digits read a word at a time, the number made in place. Anything else takes the ways below.
  if (grammar == Grammar::kPackage && min == nullptr && max == nullptr) {
    // The whitespace before, with the line ends it holds; then, on locals (the chunk's bytes
    // could alias the reader's members), the token after it, whose end is most often within
    // one look at the bitmap, as realcheck-compare's reader finds it.
    SkipSpace();
    const char* const chunk = buffer_;
    const size_t size = size_;
    const size_t at = pos_;
    const uint64_t tail = compare::SpaceWindow57(space_, at) & compare::kLow57;
    const size_t end =
        tail != 0 ? at + static_cast<size_t>(CountTrailingZeros(tail)) : SpaceFrom(at);
    ShortDecimal here;
    if (at != size && (end != size || from_memory_) && end - at <= limits_.max_token_bytes &&
        ParseCommonReal(chunk + at, end - at, here)) {
      // At most 19 digits, kept as written (trailing zeros and all).
      const int64_t exponent = here.exponent;
      if ((exponent >= short_low_ && exponent <= short_high_) || here.coefficient == 0) {
        const uint64_t token = ++tokens_;
        place_.line = line_;
        place_.column = base_ + at - line_start_ + 1;
        place_.token = token;
        pos_ = end;
        return Number::FromSmall(here.negative, exponent, here.coefficient);
      }
    }
  }
  return ReadRealGenerally(min, max, grammar);
}

Number Reader::ReadRealGenerally(const Number* min, const Number* max, Grammar grammar) {
  ShortDecimal here;
  size_t end = 0;
  if (grammar == Grammar::kPackage && min == nullptr && max == nullptr &&
      ShortRealHere(here, end)) {
    Number number;
    if (MakeShortNumber(here, limits_, number) == Bound::kWithin) {
      ++tokens_;
      place_ = Here();
      pos_ = end;
      return number;
    }
  }
  const std::string_view token = NextToken("a real number");
  Number number;
  Bound bound = Bound::kWithin;
  ShortDecimal short_number;
  if (grammar == Grammar::kPackage && ParseShortDecimal(token, short_number)) {
    bound = MakeShortNumber(short_number, limits_, number);
  } else {
    DigitText digits;
    const bool parsed =
        grammar == Grammar::kClassic ? ClassicDigits(token, digits) : PackageDigits(token, digits);
    if (!parsed) {
      FaultAt(FaultKind::kFormat, place_, "a real number expected, found " + QuotedToken(token));
    }
    bound = MakeNumber(digits, limits_, number);
  }
  switch (bound) {
    case Bound::kWithin:
      break;
    case Bound::kTooManyDigits:
      FaultAt(FaultKind::kFormat, place_,
              "a number of more than " + std::to_string(limits_.max_digits) +
                  " significant digits: " + QuotedToken(token));
    case Bound::kTooLarge:
      FaultAt(FaultKind::kFormat, place_,
              "a number of 10^" + std::to_string(limits_.max_exponent + 1) +
                  " or more in magnitude: " + QuotedToken(token));
    case Bound::kTooSmall:
      FaultAt(FaultKind::kFormat, place_,
              "a number other than zero below 10^-" + std::to_string(limits_.max_exponent) +
                  " in magnitude: " + QuotedToken(token));
  }
  if ((min != nullptr && number < *min) || (max != nullptr && number > *max)) {
    FaultAt(FaultKind::kRange, place_,
            "a real number from " + min->Text() + " to " + max->Text() + " expected, found " +
                QuotedToken(token));
  }
  return number;
}

std::string Reader::ReadLine() {
  place_ = Here();
  if (Peek() < 0) FaultAt(FaultKind::kFormat, place_, "a line expected, found the end of the file");
  std::string line;
  for (;;) {
    if (pos_ == size_ && !Refill()) break;
    const char* start = buffer_ + pos_;
    const void* feed = std::memchr(start, '\n', size_ - pos_);
    const size_t count = feed != nullptr
                             ? static_cast<size_t>(static_cast<const char*>(feed) - start)
                             : size_ - pos_;
    if (line.size() + count > limits_.max_token_bytes) {
      line.append(start, limits_.max_token_bytes + 1 - line.size());
      FaultAt(FaultKind::kFormat, place_,
              "a line longer than " + std::to_string(limits_.max_token_bytes) +
                  " bytes: " + CutToken(line, limits_.max_token_bytes));
    }
    line.append(start, count);
    pos_ += count;
    if (feed != nullptr) {
      Take();
      break;
    }
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

char Reader::ReadChar() {
  place_ = Here();
  const int c = Peek();
  if (c < 0) FaultAt(FaultKind::kFormat, place_, "a character expected, found the end of the file");
  Take();
  return static_cast<char>(c);
}

void Reader::ExpectSpace() {
  if (Peek() != ' ') Fault(FaultKind::kFormat, "a space expected, found " + Found());
  Take();
}

void Reader::ExpectEndOfLine() {
  int c = Peek();
  if (c == '\r') {
    const Place before = Here();
    Take();
    c = Peek();
    if (c != '\n') {
      FaultAt(FaultKind::kFormat, before,
              "the end of the line expected, found " + QuotedToken("\r"));
    }
  }
  if (c != '\n') Fault(FaultKind::kFormat, "the end of the line expected, found " + Found());
  Take();
}

void Reader::ExpectEndOfFile() {
  if (Peek() >= 0) Fault(FaultKind::kFormat, "the end of the file expected, found " + Found());
}

bool Reader::HasToken() {
  SkipSpace();
  return Peek() >= 0;
}

void Reader::SkipRest() {
  while (Peek() >= 0) {
    for (; pos_ != size_; ++pos_) {
      if (buffer_[pos_] == '\n') {
        ++line_;
        line_start_ = base_ + pos_ + 1;
      }
    }
  }
}

bool Reader::OnlySpaceLeft(std::string& extra) {
  SkipSpace();
  if (Peek() < 0) return true;
  Place here = Here();
  here.token = 0;
  extra = name_ + ", " + PlaceText(here) + ": extra data after the last value read: " + Found();
  return false;
}

}  // namespace realcheck::checker::detail

namespace realcheck::checker {

std::string Source::ReadWord() { return reader_.ReadWord(); }
Number Source::ReadInteger() { return reader_.ReadInteger(nullptr, nullptr); }
Number Source::ReadInteger(const Number& min, const Number& max) {
  return reader_.ReadInteger(&min, &max);
}
int64_t Source::ReadInt(int64_t min, int64_t max) { return reader_.ReadInt(min, max); }
Number Source::ReadReal(Grammar grammar) { return reader_.ReadReal(nullptr, nullptr, grammar); }
Number Source::ReadReal(const Number& min, const Number& max, Grammar grammar) {
  return reader_.ReadReal(&min, &max, grammar);
}
std::string Source::ReadLine() { return reader_.ReadLine(); }
char Source::ReadChar() { return reader_.ReadChar(); }
void Source::ExpectSpace() { reader_.ExpectSpace(); }
void Source::ExpectEndOfLine() { reader_.ExpectEndOfLine(); }
void Source::ExpectEndOfFile() { reader_.ExpectEndOfFile(); }
bool Source::HasToken() { return reader_.HasToken(); }
void Source::SkipRest() { reader_.SkipRest(); }
void Source::BlameMessage(const std::string& message) {
  reader_.FaultAt(detail::FaultKind::kRange, reader_.place(), message);
}
const Place& Source::place() const { return reader_.place(); }
Role Source::role() const { return reader_.role(); }
std::string_view Source::name() const { return reader_.name(); }
const Limits& Source::limits() const { return reader_.limits(); }
void Source::SetLimits(const Limits& limits) { reader_.SetLimits(limits); }

}  // namespace realcheck::checker
