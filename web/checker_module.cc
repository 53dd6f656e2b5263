// The browser module of a jury's checker (realcheck_add_checker with the wasm toolchain): the
// jury's code judged on three buffers, as every form judges it, and the decision kept for the
// page. The forms' start-ups and carriers play no part: the page shows the decision itself, and
// what each judge makes of it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "library/api/memory_form.h"
#include "library/api/outcome.h"
#include "realcheck/checker.h"

namespace {

namespace api = realcheck::checker;
namespace detail = realcheck::checker::detail;

struct Buffer {
  char* data = nullptr;
  size_t capacity = 0;
};
Buffer checker_files[3];  // input, output, answer

detail::Outcome checker_outcome;
std::string checker_texts[4];  // the verdict's name, the score, the jury's and the contestant's

std::string_view Held(int which, size_t size) {
  return std::string_view(checker_files[which].data, size);
}

}  // namespace

extern "C" {

// Room for `size` bytes of file 0 (input), 1 (output) or 2 (answer); null when memory runs out.
char* realcheck_checker_file_buffer(int which, size_t size) {
  Buffer& buffer = checker_files[which];
  if (size > buffer.capacity) {
    void* grown = std::realloc(buffer.data, size);
    if (grown == nullptr) return nullptr;
    buffer.data = static_cast<char*>(grown);
    buffer.capacity = size;
  }
  return buffer.data;
}

// Judges the files of the given sizes; gives the verdict: 0 accepted, 1 wrong answer,
// 2 presentation error, 3 partial, 4 a failure on the jury's side.
int realcheck_checker_judge(size_t input_size, size_t output_size, size_t answer_size) {
  checker_outcome =
      detail::JudgeBytes(Held(0, input_size), Held(1, output_size), Held(2, answer_size));
  checker_texts[0] = std::string(detail::KindName(checker_outcome.kind));
  checker_texts[1] = checker_outcome.kind == api::Verdict::Kind::kPartial
                         ? detail::ScoreText(checker_outcome.score)
                         : std::string();
  checker_texts[2] = checker_outcome.message;
  checker_texts[3] = checker_outcome.contestant_message;
  switch (checker_outcome.kind) {
    case api::Verdict::Kind::kAccepted:
      return 0;
    case api::Verdict::Kind::kWrongAnswer:
      return 1;
    case api::Verdict::Kind::kPresentationError:
      return 2;
    case api::Verdict::Kind::kPartial:
      return 3;
    default:
      return 4;
  }
}

// Text 0 (the verdict's name), 1 (a partial verdict's score, as the forms write it), 2 (the
// message for the jury) or 3 (the one for the contestant, empty for none), in UTF-8.
const char* realcheck_checker_text(int which) { return checker_texts[which].data(); }
size_t realcheck_checker_text_size(int which) { return checker_texts[which].size(); }

}  // extern "C"
