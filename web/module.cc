// The browser module's entry points: C functions over the memory judge, wrapped for JavaScript
// by api.js. Files arrive in buffers the module hands out; results stay valid until the next run.
// Two programs run here: realcheck through the memory judge, and realcheck-compare's comparison.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "library/compare/compare.h"
#include "library/numbers/number_syntax.h"
#include "library/protocols/compare_carrier.h"
#include "library/protocols/memory_judge.h"
#include "library/text/code_page.h"
#include "library/text/message_text.h"
#include "library/text/messages.h"

namespace {

struct Buffer {
  uint8_t* data = nullptr;
  size_t capacity = 0;
};
Buffer files[3];  // input, output, answer

realcheck::JudgedRun last_run;
realcheck::MessageText last_english;  // code page 866, as the judges' programs gloss it

// Code page 866 text as UTF-8, for showing the result file's lines and the refused token.
char* text_bytes = nullptr;
size_t text_size = 0;

std::string_view View(const Buffer& buffer, size_t size) {
  return std::string_view(reinterpret_cast<const char*>(buffer.data), size);
}

// realcheck-compare's run, as `realcheck-compare input.txt answer.txt feedback ARGUMENTS... <
// output.txt` gives it: its messages name the files so in every protocol.
constexpr std::string_view kCompareAnswerName = "the answer";
constexpr std::string_view kCompareOutputName = "the output";

// A buffer, read front to back by the comparison.
class BufferSource final : public realcheck::compare::ByteSource {
 public:
  explicit BufferSource(std::string_view bytes) : rest_(bytes) {}
  intptr_t Read(char* buffer, size_t size) override {
    const size_t count = std::min(size, rest_.size());
    if (count != 0) std::memcpy(buffer, rest_.data(), count);
    rest_.remove_prefix(count);
    return static_cast<intptr_t>(count);
  }

 private:
  std::string_view rest_;
};

struct CompareRun {
  realcheck::compare::CompareOutcome outcome = realcheck::compare::CompareOutcome::kJuryFailure;
  std::string message;  // judgemessage.txt
  std::string image;    // judgeimage.svg, empty when the program writes none
  realcheck::compare::CompareResult result;
};
CompareRun last_compare;

}  // namespace

extern "C" {

// Room for `size` bytes of file 0 (input), 1 (output) or 2 (answer); null when memory runs out.
uint8_t* realcheck_file_buffer(int which, size_t size) {
  Buffer& buffer = files[which];
  if (size > buffer.capacity) {
    void* grown = std::realloc(buffer.data, size);
    if (grown == nullptr) return nullptr;
    buffer.data = static_cast<uint8_t*>(grown);
    buffer.capacity = size;
  }
  return buffer.data;
}

int realcheck_judge(size_t input_size, size_t output_size, size_t answer_size,
                    int result_file_named, int terminal) {
  last_run = realcheck::JudgeInMemory({.input = View(files[0], input_size),
                                       .output = View(files[1], output_size),
                                       .answer = View(files[2], answer_size),
                                       .result_file_named = result_file_named != 0,
                                       .terminal = terminal != 0});
  last_english = realcheck::EnglishLine(last_run.report.name, last_run.report.comment);
  return last_run.exit_status;
}

const char* realcheck_english() { return last_english.view().data(); }
size_t realcheck_english_size() { return last_english.size(); }

const char* realcheck_console() { return last_run.console.data(); }
size_t realcheck_console_size() { return last_run.console.size(); }

int realcheck_result_written() { return last_run.result_file_written ? 1 : 0; }
const char* realcheck_result() { return last_run.result_file.data(); }
size_t realcheck_result_size() { return last_run.result_file.size(); }

// 0: no token refused; 1: the answer's; 2: the output's.
int realcheck_token_refused() {
  if (!last_run.report.refused.refused()) return 0;
  return last_run.report.refused.in_answer ? 1 : 2;
}
const char* realcheck_refused_token() { return last_run.report.refused.token.data(); }
size_t realcheck_refused_token_size() { return last_run.report.refused.token.size(); }
int realcheck_rule() { return static_cast<int>(last_run.report.refused.rejection.rule); }
size_t realcheck_rule_at() { return last_run.report.refused.rejection.at; }
const char* realcheck_rule_text() {
  return realcheck::DescribeNumberRule(last_run.report.refused.rejection.rule);
}

// Converts `size` bytes at `bytes` from code page 866 to UTF-8; the text is at realcheck_text.
size_t realcheck_text_from_cp866(const uint8_t* bytes, size_t size) {
  void* grown = std::realloc(text_bytes, size * 3 + 1);
  if (grown == nullptr) return 0;
  text_bytes = static_cast<char*>(grown);
  text_size = 0;
  for (size_t i = 0; i < size; ++i)
    text_size += realcheck::Utf8FromCp866(bytes[i], text_bytes + text_size);
  return text_size;
}
const char* realcheck_text() { return text_bytes; }

// realcheck-compare on the output in file 1 and the answer in file 2, with the arguments that
// follow the feedback folder: `arguments_size` bytes at `arguments`, each argument ended by a
// NUL. Gives the exit status: 42, 43 or 4.
int realcheck_compare(size_t output_size, size_t answer_size, const char* arguments,
                      size_t arguments_size) {
  std::vector<std::string_view> views;
  for (std::string_view rest(arguments, arguments_size); !rest.empty();) {
    const size_t end = rest.find('\0');
    views.push_back(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  }
  last_compare = CompareRun{};
  realcheck::compare::CompareOptions options;
  std::string error;
  if (!realcheck::compare::ParseCompareArguments(views, options, error)) {
    // As the program reports it, before it opens the answer.
    last_compare.message = realcheck::JuryFailure(error).message;
    return realcheck::CompareValidatorStatus(last_compare.outcome);
  }
  BufferSource answer(View(files[2], answer_size));
  BufferSource output(View(files[1], output_size));
  last_compare.result =
      realcheck::compare::Compare(answer, output, options, kCompareAnswerName, kCompareOutputName);
  last_compare.outcome = last_compare.result.outcome;
  last_compare.message = std::move(last_compare.result.judge_message);
  if (!last_compare.result.plot.empty()) {
    last_compare.image = realcheck::compare::RenderJudgeImage(last_compare.result, options);
  }
  return realcheck::CompareValidatorStatus(last_compare.outcome);
}

const char* realcheck_compare_message() { return last_compare.message.data(); }
size_t realcheck_compare_message_size() { return last_compare.message.size(); }
const char* realcheck_compare_image() { return last_compare.image.data(); }
size_t realcheck_compare_image_size() { return last_compare.image.size(); }

// 0: token pairs compared; 1: of them, as numbers.
size_t realcheck_compare_count(int which) {
  const realcheck::compare::CompareResult& result = last_compare.result;
  return static_cast<size_t>(which == 0 ? result.tokens : result.numbers);
}

// Of mark 0 (the first difference) or 1 (the closest call): field 0 the token's number, and of
// file 0 (the output) or 1 (the answer): field 1 the offset, 2 the length, 3 the line, 4 the
// column. Every figure fits: both files lie whole in the module's memory.
size_t realcheck_compare_mark(int mark, int file, int field) {
  const realcheck::compare::TokenMark& marked =
      mark == 0 ? last_compare.result.first_difference : last_compare.result.closest_call;
  const realcheck::compare::FileSpan& span = file == 0 ? marked.output : marked.answer;
  const uint64_t figures[] = {marked.token, span.offset, span.length, span.line, span.column};
  return static_cast<size_t>(figures[std::clamp(field, 0, 4)]);
}

}  // extern "C"
