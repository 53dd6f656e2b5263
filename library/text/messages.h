// Every message the programs write, in one table: each entry's Russian words in code page 866,
// as the classic checker has always written them, and their English gloss. A comment is built
// from an entry: its lead, a part taken from elsewhere (a number, a token, a file name, an
// argument), its middle words, and the rest. The gloss of a comment is a look-up of the same
// entry's English words around the same parts; the parts stay as they are, in code page 866.
#ifndef REALCHECK_LIBRARY_TEXT_MESSAGES_H_
#define REALCHECK_LIBRARY_TEXT_MESSAGES_H_

#include <cstdint>
#include <string_view>

#include "library/text/message_text.h"
#include "library/text/short_text.h"

namespace realcheck {

enum class Message : uint8_t {
  // A text of its own, in no entry: its gloss is the text itself.
  kFree = 0,
  // The verdicts' names.
  kNameOk,
  kNamePartial,
  kNameWrongAnswer,
  kNamePresentation,
  kNameFail,
  // The comments.
  kExtraOutput,
  kUnexpectedEnd,
  kTokenTooLong,
  kMissingFile,         // the file's name
  kReadError,           // the file's name
  kOpenNoAccess,        // the file's name
  kOpenTooManyFiles,    // the file's name
  kOpenIoError,         // the file's name
  kOpenErrorCode,       // the system's code, then the file's name
  kNotANumber,          // the token
  kWrongAnswer,         // the output's number, then the answer's
  kCannotCreateResult,  // the file's name, when it is not the result file
  kUnknownCode,
  kUsage,            // the program's parameters
  kUnknownArgument,  // the argument
  // A jury's file that does not exist: the Russian words are those of a file that ends at once,
  // as such a file reads, and the English says what happened.
  kMissingJuryFile,
};

// A comment: the entry, the part after its lead and the rest after its middle words.
struct Comment {
  constexpr Comment() = default;
  constexpr explicit Comment(Message entry, const ShortText& part_given = ShortText(),
                             const ShortText& rest_given = ShortText())
      : message(entry), part(part_given), rest(rest_given) {}

  Message message = Message::kFree;
  ShortText part;
  ShortText rest;
};

// The Russian text of a name, or of an entry's lead alone.
const ShortText& RussianText(Message message);

// The English of a name, or of an entry's lead alone.
std::string_view EnglishText(Message message);

// The comment in Russian, cut to 255 characters.
ShortText RussianText(const Comment& comment);

// The comment's gloss: the English words around the parts that the Russian text kept. Middle
// words that a cut at 255 characters reached stay as they are, with what follows them.
MessageText EnglishText(const Comment& comment);

// The English line of a verdict: the name, then ": " and the comment when there is one.
MessageText EnglishLine(Message name, const Comment& comment);

// The comment followed by a blank and the file's name in parentheses, as a fault of a file other
// than the one the message is about names it.
Comment NamingFile(Comment comment, const ShortText& name);

}  // namespace realcheck

#endif  // REALCHECK_LIBRARY_TEXT_MESSAGES_H_
