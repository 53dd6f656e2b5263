// The browser module's entry points: C functions over the memory judge, wrapped for JavaScript
// by api.js. Files arrive in buffers the module hands out; results stay valid until the next run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "library/numbers/number_syntax.h"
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

}  // extern "C"
