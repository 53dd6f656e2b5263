/*
 * Turns argument positions into paths and display names, then opens the files, judges them and
 * hands on the outcome. ArgumentFiles fills the RunFiles that RunChecker takes. A failed open and
 * a finished judgement both leave through CarryOut.
 */
#include "library/api/run.h"

#include "library/api/judge.h"
#include "library/platform/command_line.h"
#include "library/platform/files.h"
#include "library/protocols/compare_text.h"

namespace realcheck::checker::detail {

// With (1, 2, 0), arguments 1 and 2 name the input and answer, and the output comes from standard
// input.
RunFiles ArgumentFiles(int input, int answer, int output) {
  RunFiles files;
  files.input = platform::NativeArgument(input);
  files.answer = platform::NativeArgument(answer);
  files.input_name = ArgumentUtf8(files.input);
  files.answer_name = ArgumentUtf8(files.answer);
  // The output path stays null here, which is what RunChecker tests to choose standard input.
  if (output == 0) {
    files.output_name = "standard input";
  } else {
    files.output = platform::NativeArgument(output);
    files.output_name = ArgumentUtf8(files.output);
  }
  return files;
}

void RunChecker(const RunFiles& files, OutcomeCarrier carrier) {
  // Set before any file is opened, because a failed open already reports through CarryOut.
  SetCarrier(carrier);
  Reader input(Role::kInput, "input");
  Reader output(Role::kOutput, "output");
  Reader answer(Role::kAnswer, "answer");
  // The jury's files first: a fault of the jury's side is never reported as the contestant's.
  const auto open = [](const platform::NativeChar* path, const std::string& name,
                       const char* what) {
    const platform::OpenedFile opened = platform::OpenForReading(path);
    if (opened.handle == platform::kNoFile) {
      CarryOut(FailureOutcome(std::string("cannot open the ") + what + " " + name));
    }
    return opened.handle;
  };
  input.Attach(open(files.input, files.input_name, "input file"));
  answer.Attach(open(files.answer, files.answer_name, "answer file"));
  if (files.output == nullptr) {
    output.Attach(platform::StandardInputFile());
  } else {
    const platform::OpenedFile opened = platform::OpenForReading(files.output);
    if (opened.handle == platform::kNoFile) {
      // Only a missing file counts against the contestant; one that exists but is refused, say for
      // lack of access, becomes a failure outcome.
      if (opened.failure == platform::OpenFailure::kMissing) {
        CarryOut(OutcomeOf(PresentationError("the output file {} is missing", files.output_name)));
      }
      CarryOut(FailureOutcome("cannot open the output file " + files.output_name));
    }
    output.Attach(opened.handle);
  }
  const Outcome outcome = Judge(input, output, answer, entry::Check);
  CarryOut(outcome);
}

}  // namespace realcheck::checker::detail
