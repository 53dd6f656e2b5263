#include "library/protocols/compare_startup.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "library/compare/compare.h"
#include "library/platform/command_line.h"
#include "library/platform/files.h"
#include "library/platform/process.h"
#include "library/protocols/compare_built_in.h"
#include "library/protocols/compare_carrier.h"
#include "library/protocols/compare_text.h"

#ifndef REALCHECK_VERSION
#error "REALCHECK_VERSION names the version: the build defines it"
#endif

namespace realcheck {

namespace {

constexpr std::string_view kWriteCmsChecker = "--write-cms-checker";
constexpr std::string_view kHelp = "--help";
constexpr std::string_view kVersion = "--version";
constexpr std::string_view kArguments = "--arguments";
constexpr std::string_view kCompareUsage =
    "Usage: realcheck-compare INPUT ANSWER FEEDBACK_DIR [ARGUMENTS...] < OUTPUT\n"
    "       realcheck-compare --write-cms-checker CHECKER [ARGUMENTS...]\n"
    "       realcheck-compare --help | --version\n"
    "ARGUMENTS: case_sensitive, space_change_sensitive, float_tolerance E,\n"
    "           float_absolute_tolerance E, float_relative_tolerance E\n";
constexpr std::string_view kCmsCommandLine =
    "checker INPUT CORRECT_OUTPUT CONTESTANT_OUTPUT [batch|outputonly]";
constexpr std::string_view kCmsOptions = "       checker --arguments | --help | --version\n";
constexpr std::string_view kVersionLine = "realcheck-compare " REALCHECK_VERSION "\n";
// How the comparison's messages name the two files, in every protocol.
constexpr std::string_view kAnswerName = "the answer";
constexpr std::string_view kOutputName = "the output";
// Where Linux shows a process its own executable; qemu-user shows the emulated one there.
constexpr const char kOwnExecutable[] = "/proc/self/exe";

// A file of the platform layer, read once, front to back.
class FileSource final : public compare::ByteSource {
 public:
  // Borrows the handle and never closes it; the process ends soon after the comparison.
  explicit FileSource(platform::FileHandle handle) : handle_(handle) {}
  intptr_t Read(char* buffer, size_t size) override {
    return platform::ReadFile(handle_, buffer, size);
  }

 private:
  platform::FileHandle handle_;
};

// Arguments are counted from 1, so `i` must lie between 1 and ArgumentCount().
std::string Argument(int i) { return ArgumentUtf8(platform::NativeArgument(i)); }

// Argument i as messages name it.
std::string ArgumentName(int i) { return ShownText(Argument(i), ShownForm::kConsole); }

// The arguments from argument `first` on, as the comparison reads them.
std::vector<std::string> ArgumentsFrom(int first) {
  std::vector<std::string> arguments;
  // When `first` is past the last argument the list is empty, which stands for a run without
  // options.
  for (int i = first; i <= platform::ArgumentCount(); ++i) arguments.push_back(Argument(i));
  return arguments;
}

bool ReadOptions(const std::vector<std::string>& arguments, compare::CompareOptions& options,
                 std::string& error) {
  // The views point into the strings of `arguments`, which must stay unchanged while they are in
  // use.
  const std::vector<std::string_view> views(arguments.begin(), arguments.end());
  return compare::ParseCompareArguments(views, options, error);
}

// Gives, for instance, "cannot open the answer file a.txt: there is no such file." The full stop
// is added here, so JuryFailure can take the result as it is.
std::string OpenFailureSentence(std::string_view what, const std::string& name,
                                const platform::OpenedFile& opened) {
  std::string sentence = "cannot open " + std::string(what) + " " + name + ": ";
  switch (opened.failure) {
    case platform::OpenFailure::kMissing:
      sentence += "there is no such file";
      break;
    case platform::OpenFailure::kNoAccess:
      sentence += "no access";
      break;
    case platform::OpenFailure::kTooManyFiles:
      sentence += "too many open files";
      break;
    case platform::OpenFailure::kIoError:
      sentence += "an input/output error";
      break;
    // Callers come here only after a failed open, so kNone is listed just to cover the
    // enumeration. The system's code is given only where no words describe the failure.
    case platform::OpenFailure::kNone:
    case platform::OpenFailure::kOther:
      sentence += "error code " + std::to_string(opened.system_code);
      break;
  }
  return sentence + ".";
}

// A report made before the comparison ran ends as the comparison's own do: with the arguments.
CompareReport WithArguments(CompareReport report, const compare::CompareOptions& options) {
  report.message += compare::ArgumentsLine(options);
  return report;
}

CompareReport Compared(platform::FileHandle answer, platform::FileHandle output,
                       const compare::CompareOptions& options) {
  FileSource answer_source(answer);
  FileSource output_source(output);
  compare::CompareResult result =
      compare::Compare(answer_source, output_source, options, kAnswerName, kOutputName);
  CompareReport report;
  report.outcome = result.outcome;
  // The message is moved out before `result` goes to RenderJudgeImage, so the drawing cannot rely
  // on judge_message.
  report.message = std::move(result.judge_message);
  // An empty plot leaves the image empty, and the validator's carrier then writes no
  // judgeimage.svg.
  if (!result.plot.empty()) report.image = compare::RenderJudgeImage(result, options);
  return report;
}

[[noreturn]] void RunValidator() {
  if (platform::ArgumentCount() < 3) EndWithUsage(kCompareUsage);
  // Named before anything can fail, so that every verdict from here on leaves a judge message.
  SetCompareFeedbackFolder(platform::NativeArgument(3), ArgumentName(3));
  compare::CompareOptions options;
  std::string error;
  if (!ReadOptions(ArgumentsFrom(4), options, error)) {
    CarryOutCompareValidator(JuryFailure(error));
  }
  // The input file plays no part in the comparison: it is never opened.
  const platform::OpenedFile answer = platform::OpenForReading(platform::NativeArgument(2));
  if (answer.failure != platform::OpenFailure::kNone) {
    CarryOutCompareValidator(WithArguments(
        JuryFailure(OpenFailureSentence("the answer file", ArgumentName(2), answer)), options));
  }
  CarryOutCompareValidator(Compared(answer.handle, platform::StandardInputFile(), options));
}

// The built-in arguments as they were given, blanks between them; empty when there are none.
std::string JoinedArguments(const std::vector<std::string>& arguments) {
  std::string joined;
  for (const std::string& argument : arguments) {
    if (!joined.empty()) joined += ' ';
    joined += ShownText(argument, ShownForm::kConsole);
  }
  return joined;
}

// Which tolerance an argument names, or nothing.
std::string_view ToleranceKind(std::string_view argument) {
  if (argument == "float_tolerance") return "absolute and relative";
  if (argument == "float_absolute_tolerance") return "absolute";
  if (argument == "float_relative_tolerance") return "relative";
  return {};
}

// Each built-in tolerance's ε with its kind; empty when there is none. The arguments are good
// ones, checked when the checker was written: each tolerance is followed by its ε.
std::string EpsilonsOf(const std::vector<std::string>& arguments) {
  std::string epsilons;
  for (size_t i = 0; i + 1 < arguments.size(); ++i) {
    const std::string_view kind = ToleranceKind(arguments[i]);
    if (kind.empty()) continue;
    epsilons += epsilons.empty() ? "" : "; ";
    epsilons +=
        std::string(kind) + " \xCE\xB5 = " + ShownText(arguments[i + 1], ShownForm::kConsole);
  }
  return epsilons;
}

// The line that names the built-in arguments and each ε among them.
std::string BuiltInLine(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return "Built-in arguments: none.";
  const std::string epsilons = EpsilonsOf(arguments);
  return "Built-in arguments: " + JoinedArguments(arguments) +
         (epsilons.empty() ? "" : " (" + epsilons + ")") + ".";
}

// The checker's own options, each alone on its command line: CMS always passes three or four
// file names.
void RunCmsOption(const std::vector<std::string>& built_in) {
  if (platform::ArgumentCount() != 1) return;
  const std::string option = Argument(1);
  if (option == kArguments) platform::EndWithText(JoinedArguments(built_in) + "\n");
  if (option == kVersion) platform::EndWithText(std::string(kVersionLine));
  if (option == kHelp) {
    platform::EndWithText("Usage: " + std::string(kCmsCommandLine) + "\n" +
                          std::string(kCmsOptions) +
                          "A CMS checker written by realcheck-compare " REALCHECK_VERSION
                          ", which compares as its\n"
                          "built-in arguments say; --arguments prints them.\n" +
                          BuiltInLine(built_in) + "\n");
  }
}

[[noreturn]] void RunCms(const std::vector<std::string>& built_in) {
  RunCmsOption(built_in);
  const int count = platform::ArgumentCount();
  const bool task_type = count == 4 && (Argument(4) == "batch" || Argument(4) == "outputonly");
  if (count != 3 && !task_type) {
    CarryOutCompareCms(
        JuryFailure("usage: " + std::string(kCmsCommandLine) + "\n" + BuiltInLine(built_in)));
  }
  compare::CompareOptions options;
  std::string error;
  if (!ReadOptions(built_in, options, error)) {
    CarryOutCompareCms(JuryFailure("the built-in arguments are not good: " + error));
  }
  // The administrators cannot see the checker's arguments: the message's last line names them
  // as built in, with each ε.
  const std::string epsilons = EpsilonsOf(built_in);
  options.given_label = "Built-in arguments";
  if (!epsilons.empty()) options.given += " (" + epsilons + ")";
  // The jury's file first: a missing answer fails the evaluation whatever the contestant did.
  const platform::OpenedFile answer = platform::OpenForReading(platform::NativeArgument(2));
  if (answer.failure != platform::OpenFailure::kNone) {
    CarryOutCompareCms(WithArguments(
        JuryFailure(OpenFailureSentence("the correct output", ArgumentName(2), answer)), options));
  }
  const platform::OpenedFile output = platform::OpenForReading(platform::NativeArgument(3));
  if (output.failure == platform::OpenFailure::kMissing) {
    CompareReport missing;
    missing.outcome = compare::CompareOutcome::kRejected;
    missing.message = "Rejected: the contestant's output " + ArgumentName(3) + " does not exist.\n";
    CarryOutCompareCms(WithArguments(missing, options));
  }
  if (output.failure != platform::OpenFailure::kNone) {
    CarryOutCompareCms(WithArguments(
        JuryFailure(OpenFailureSentence("the contestant's output", ArgumentName(3), output)),
        options));
  }
  CarryOutCompareCms(Compared(answer.handle, output.handle, options));
}

// Ends with status 4 and appends the line feed itself, so `sentence` must not end with one.
[[noreturn]] void Refuse(const std::string& sentence) {
  EndWithUsage("realcheck-compare: " + sentence + "\n");
}

bool ReadOwnExecutable(std::string& program) {
  // In the system's own characters: plain ASCII, widened where they are wide.
  const std::string_view name = kOwnExecutable;
  const std::basic_string<platform::NativeChar> path(name.begin(), name.end());
  const platform::OpenedFile self = platform::OpenForReading(path.c_str());
  if (self.failure != platform::OpenFailure::kNone) return false;
  char buffer[1 << 16];
  intptr_t count;
  // ReadFile gives the number of bytes read, 0 at the end of the file and a negative number on an
  // error. The last value is kept for the return below, so a program read only in part is reported
  // as a failure.
  while ((count = platform::ReadFile(self.handle, buffer, sizeof(buffer))) > 0) {
    program.append(buffer, static_cast<size_t>(count));
  }
  platform::CloseFile(self.handle);
  return count == 0;
}

// Read permission gives the run permission beside it, as the system's umask left them.
bool MakeExecutable(const platform::NativeChar* path, std::error_code& error) {
  namespace fs = std::filesystem;
  const fs::perms now = fs::status(path, error).permissions();
  if (error) return false;
  fs::perms run = fs::perms::none;
  if ((now & fs::perms::owner_read) != fs::perms::none) run |= fs::perms::owner_exec;
  if ((now & fs::perms::group_read) != fs::perms::none) run |= fs::perms::group_exec;
  if ((now & fs::perms::others_read) != fs::perms::none) run |= fs::perms::others_exec;
  fs::permissions(path, run, fs::perm_options::add, error);
  return !error;
}

[[noreturn]] void WriteCmsChecker() {
  if (platform::ArgumentCount() < 2) EndWithUsage(kCompareUsage);
  // Checked as a run would check them: a checker that fails every evaluation is not written.
  const std::vector<std::string> arguments = ArgumentsFrom(3);
  compare::CompareOptions options;
  std::string error;
  if (!ReadOptions(arguments, options, error)) Refuse(error);
  std::string contents;
  if (!EncodeBuiltInArguments(arguments, contents)) {
    Refuse("the arguments do not fit in a CMS checker, which holds " +
           std::to_string(kBuiltInArgumentBytes) + " bytes of them.");
  }
  // Wide arguments mean Windows, whose executable no CMS could run.
  if (sizeof(platform::NativeChar) != 1) {
    Refuse("CMS checkers are Linux programs: write them with realcheck-compare for Linux.");
  }
  std::string program;
  if (!ReadOwnExecutable(program)) {
    Refuse("cannot read this program's own executable (" + std::string(kOwnExecutable) +
           "): CMS checkers are written by realcheck-compare for Linux.");
  }
  if (!FillBuiltInBlock(program, contents, error)) Refuse(error);
  const platform::NativeChar* checker = platform::NativeArgument(2);
  platform::WriteFault fault;
  if (!platform::WriteNewFile(checker, program.data(), program.size(), fault)) {
    Refuse("cannot write " + ArgumentName(2) + ": " + platform::WriteFaultWords(fault) + ".");
  }
  std::error_code mode_error;
  if (!MakeExecutable(checker, mode_error)) {
    const auto code = static_cast<uint32_t>(mode_error.value());
    fault = {platform::WriteFailureOf(code), code};
    Refuse("cannot make " + ArgumentName(2) + " runnable: " + platform::WriteFaultWords(fault) +
           ".");
  }
  platform::EndProcess(0);
}

}  // namespace

void RunCompare(int argc, char** argv) {
  platform::PrepareProcess();
  platform::InitArguments(argc, argv);
  std::vector<std::string> built_in;
  if (BuiltInArgumentsFilled(built_in)) RunCms(built_in);
  if (platform::ArgumentCount() >= 1) {
    const std::string first = Argument(1);
    if (first == kWriteCmsChecker) WriteCmsChecker();
    if (first == kHelp || first == kVersion) {
      if (platform::ArgumentCount() > 1) Refuse(first + " takes no other argument.");
      platform::EndWithText(std::string(first == kHelp ? kCompareUsage : kVersionLine));
    }
    if (first.compare(0, 2, "--") == 0) {
      Refuse("unknown option " + ShownText(first, ShownForm::kConsole) + ".\n" +
             std::string(kCompareUsage.substr(0, kCompareUsage.size() - 1)));
    }
  }
  RunValidator();
}

}  // namespace realcheck
