// The arguments of the comparison, as a package gives them after the feedback folder.
#include <string>
#include <string_view>
#include <vector>

#include "library/compare/compare.h"
#include "library/compare/shown_text.h"
#include "library/numbers/decimal.h"

namespace realcheck::compare {

namespace {

constexpr std::string_view kRelative = "float_relative_tolerance";
constexpr std::string_view kAbsolute = "float_absolute_tolerance";
constexpr std::string_view kBoth = "float_tolerance";

// For arguments that failed a check and so may hold anything; a recognized name goes into messages
// as it is.
std::string Shown(std::string_view argument) {
  std::string shown;
  AppendQuoted(shown, argument, argument.size(), false);
  return shown;
}

}  // namespace

// Reads the arguments left to right into a local copy, so on failure only error is written and
// options keeps its old values. An empty list is valid and leaves the defaults.
bool ParseCompareArguments(const std::vector<std::string_view>& arguments, CompareOptions& options,
                           std::string& error) {
  CompareOptions parsed;
  bool relative = false;
  bool absolute = false;
  bool both = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view name = arguments[i];
    if (name == "case_sensitive") {
      parsed.case_sensitive = true;
      continue;
    }
    if (name == "space_change_sensitive") {
      parsed.space_change_sensitive = true;
      continue;
    }
    // Points at the flag of the matched tolerance name; its address later tells which limits to
    // set.
    bool* given = nullptr;
    if (name == kRelative) given = &relative;
    if (name == kAbsolute) given = &absolute;
    if (name == kBoth) given = &both;
    if (given == nullptr) {
      error = "The argument " + Shown(name) + " is not one of case_sensitive, " +
              "space_change_sensitive, float_relative_tolerance, float_absolute_tolerance and " +
              "float_tolerance.";
      return false;
    }
    const std::string named(name);
    if (*given) {
      error = "The argument " + named + " is given twice.";
      return false;
    }
    *given = true;
    // Checked after the flag is set, so the clash is found in either order.
    if (both && (relative || absolute)) {
      error = "The argument float_tolerance cannot be given together with " +
              std::string(relative ? kRelative : kAbsolute) + ".";
      return false;
    }
    if (i + 1 == arguments.size()) {
      error = "The argument " + named + " needs a value after it.";
      return false;
    }
    // Moves past the value, so the loop never reads it as a name.
    const std::string_view epsilon = arguments[++i];
    if (!IsTolerance(epsilon)) {
      error = "The value " + Shown(epsilon) + " of the argument " + named +
              " is not a non-negative decimal number.";
      return false;
    }
    // float_tolerance passes both this test and the next: "float_tolerance 1e-6" sets the absolute
    // and the relative limit to 1e-6.
    if (given != &relative) {
      parsed.tolerance.has_absolute = true;
      parsed.tolerance.absolute = std::string(epsilon);
    }
    if (given != &absolute) {
      parsed.tolerance.has_relative = true;
      parsed.tolerance.relative = std::string(epsilon);
    }
  }
  // Joined only once every argument has passed, since the message's last line prints this text
  // unescaped.
  for (const std::string_view argument : arguments) {
    if (!parsed.given.empty()) parsed.given += ' ';
    parsed.given += argument;
  }
  // Replaces every field, so anything the caller set in options beforehand is lost.
  options = parsed;
  return true;
}

}  // namespace realcheck::compare
