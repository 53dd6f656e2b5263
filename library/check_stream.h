// A stream over one of the checker's three files, always holding the next unread character.
#ifndef REALCHECK_LIBRARY_CHECK_STREAM_H_
#define REALCHECK_LIBRARY_CHECK_STREAM_H_

#include <cstddef>
#include <cstdint>

#include "library/numbers/extended.h"
#include "library/numbers/number_text.h"
#include "library/platform/files.h"
#include "library/platform/native.h"
#include "library/text/char_set.h"
#include "library/text/messages.h"
#include "library/text/short_text.h"
#include "library/verdict.h"
#include "library/verdict_code.h"

namespace realcheck {

// Decides who is blamed for a fault of the stream's file.
enum StreamRole : uint8_t {
  RoleInput = 0,
  RoleOutput = 1,
  RoleAnswer = 2,
};

class CheckStream {
 public:
  // Large enough that a scan over a long run of blanks is bound by memory, small enough for the
  // cache; the first read of a file is at most kFirstReadSize, since most files are tiny.
  static constexpr size_t kBufferSize = size_t{256} << 10;
  static constexpr size_t kFirstReadSize = size_t{4} << 10;

  // Reads through the caller's buffer, which outlives the stream; any size from 1 byte works.
  // The global streams' buffers are static and zero, so they cost the executable nothing.
  constexpr CheckStream(uint8_t* buffer, size_t buffer_size)
      : buffer_(buffer), buffer_size_(buffer_size) {}
  CheckStream(const CheckStream&) = delete;
  CheckStream& operator=(const CheckStream&) = delete;

  // Binds the stream to the file at `path` and loads the first character. `name` is the file's
  // name as messages show it. A missing output file ends the run; a missing input or answer file
  // reads as empty.
  void Open(const ShortText& name, const platform::NativeChar* path, StreamRole role);
  // The same over standard input, which is always open; `name` stands for it in messages.
  void OpenStandardInput(const ShortText& name, StreamRole role);

  void Advance();
  void SkipChars(const CharSet& set);
  bool AtEnd() const { return current_ == EndMarker; }
  uint8_t current() const { return current_; }

  // Skips characters of `before`, then collects up to 255 characters until one of `after`, which
  // stays current; the end of the data ends the token too.
  ShortText ReadToken(const CharSet& before, const CharSet& after);

  // The next blank-delimited token as a real number.
  Extended ReadNumber();

  // Output faults take the given verdict; faults of the jury's files fail the run, naming it.
  // `refused` is the token the fault is about, when the number syntax refused one.
  [[noreturn]] void Reject(Verdict verdict, const Comment& comment,
                           const RefusedToken& refused = RefusedToken()) const;

  // Ignores errors; does nothing for a stream that never opened a file.
  void Close();

  const ShortText& name() const { return name_; }
  StreamRole role() const { return role_; }

 private:
  // Binds the stream to a file opened (or not, and why) by the caller.
  void Attach(const ShortText& name, const platform::OpenedFile& opened, StreamRole role);
  // Makes the next block of the file available; false at the end of its data.
  bool Refill();
  // Finds, from next_, the first byte outside `set` or equal to the end marker.
  const uint8_t* ScanPast(const CharSet& set) const;

  uint8_t current_ = EndMarker;
  platform::FileHandle file_ = platform::kNoFile;
  ShortText name_;
  StreamRole role_ = RoleInput;
  size_t next_read_size_ = kFirstReadSize;
  const uint8_t* next_ = nullptr;  // the byte after current_
  const uint8_t* end_ = nullptr;
  uint8_t* buffer_;
  size_t buffer_size_;
};

extern CheckStream InputStream;
extern CheckStream OutputStream;
extern CheckStream AnswerStream;

// Closes the three streams' files in the order they were opened, ignoring errors.
void CloseStreams();

}  // namespace realcheck

#endif  // REALCHECK_LIBRARY_CHECK_STREAM_H_
