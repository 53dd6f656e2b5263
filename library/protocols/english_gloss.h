// English glosses of the checker's verdict names and comments, for juries who do not read
// Russian. The fixed words are translated; what a comment took from a file or the command line
// (numbers, tokens, file names, arguments) is kept as it is, in code page 866.
#ifndef REALCHECK_LIBRARY_ENGLISH_GLOSS_H_
#define REALCHECK_LIBRARY_ENGLISH_GLOSS_H_

#include "library/text/message_text.h"
#include "library/text/short_text.h"

namespace realcheck {

// A verdict name's gloss; a name the table lacks is kept.
MessageText EnglishName(const ShortText& name);

// A comment's gloss; a comment the table lacks (none that the checker writes) is kept.
MessageText EnglishComment(const ShortText& comment);

// The English line of a verdict: the name, then ": " and the comment when there is one.
MessageText EnglishLine(const ShortText& name, const ShortText& comment);

}  // namespace realcheck

#endif  // REALCHECK_LIBRARY_ENGLISH_GLOSS_H_
