/*
 * Wraps three byte ranges in readers and returns what Judge decides, without carrying it out;
 * Judge keeps its run in one shared state, so calls must not overlap.
 */
#include "library/api/memory_form.h"

#include "library/api/judge.h"
#include "library/api/reader.h"

namespace realcheck::checker::detail {

Outcome JudgeBytes(std::string_view input, std::string_view output, std::string_view answer) {
  Reader input_reader(Role::kInput, "input");
  Reader output_reader(Role::kOutput, "output");
  Reader answer_reader(Role::kAnswer, "answer");
  input_reader.AttachBytes(input);
  output_reader.AttachBytes(output);
  answer_reader.AttachBytes(answer);
  return Judge(input_reader, output_reader, answer_reader, entry::Check);
}

}  // namespace realcheck::checker::detail
