// The checker run in memory: the same start-up, streams, comparison and verdict as the
// executable, with buffers for files and console, and a return in place of the process's end.
#ifndef REALCHECK_LIBRARY_MEMORY_JUDGE_H_
#define REALCHECK_LIBRARY_MEMORY_JUDGE_H_

#include <string_view>

#include "library/verdict.h"

namespace realcheck {

// The names the run gives its files, as its messages show them; the executable started as
// `realcheck input.txt output.txt answer.txt [result.txt]` gives the same bytes.
inline constexpr char kJudgedInputName[] = "input.txt";
inline constexpr char kJudgedOutputName[] = "output.txt";
inline constexpr char kJudgedAnswerName[] = "answer.txt";
inline constexpr char kJudgedResultName[] = "result.txt";

struct JudgedCase {
  std::string_view input = {};  // only its first bytes are ever read
  std::string_view output = {};
  std::string_view answer = {};
  bool result_file_named = false;
  bool terminal = false;  // standard error is a terminal: colours and the bell
};

struct JudgedRun {
  int exit_status = 0;
  std::string_view console;  // standard error's bytes; valid until the next run
  bool result_file_written = false;
  std::string_view result_file;
  // The verdict as the run reported it: the name and comment, which the judges' programs gloss
  // in English, and the token whose refusal ended the run, if one did (the answer's first
  // token, or else the output's).
  VerdictReport report;
};

// One run at a time.
JudgedRun JudgeInMemory(const JudgedCase& judged);

}  // namespace realcheck

#endif  // REALCHECK_LIBRARY_MEMORY_JUDGE_H_
