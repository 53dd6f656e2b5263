// Ends a run through Finish with a verdict and comment taken from the environment, after the same
// start-up as the checker, so that the end-to-end tests can reach every verdict code (those
// outside 0 to 5 included) and comments of any length.
//
//   REALCHECK_PROBE_VERDICT         the code, 0 to 255
//   REALCHECK_PROBE_COMMENT_LENGTH  a comment of that many characters of the probe cycle, or
//   REALCHECK_PROBE_COMMENT         the comment's bytes as they are
#include <cstdint>
#include <cstdlib>
#include <string>

#include "library/protocols/classic_startup.h"
#include "library/text/messages.h"
#include "library/text/short_text.h"
#include "library/verdict.h"
#include "tests/support/processes/probe_pattern.h"

int main(int argc, char** argv) {
  realcheck::StartUpClassic(argc, argv);

  const char* verdict_text = std::getenv("REALCHECK_PROBE_VERDICT");
  const unsigned long code = verdict_text != nullptr ? std::strtoul(verdict_text, nullptr, 10) : 0;

  std::string comment;
  if (const char* length = std::getenv("REALCHECK_PROBE_COMMENT_LENGTH")) {
    comment = realcheck::support::ProbePattern(std::strtoul(length, nullptr, 10));
  } else if (const char* bytes = std::getenv("REALCHECK_PROBE_COMMENT")) {
    comment = bytes;
  }
  realcheck::Finish(static_cast<realcheck::Verdict>(static_cast<uint8_t>(code)),
                    realcheck::Comment{realcheck::Message::kFree, realcheck::ShortText(comment)});
}
