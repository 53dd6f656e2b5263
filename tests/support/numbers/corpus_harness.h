// What the cross-platform corpora share: files read and written as bytes (so that no platform's
// line endings change them), lines split by hand, and the comparison of one platform's results
// with the reference's, line by line.
#ifndef REALCHECK_TESTS_SUPPORT_NUMBERS_CORPUS_HARNESS_H_
#define REALCHECK_TESTS_SUPPORT_NUMBERS_CORPUS_HARNESS_H_

#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/sweep.h"

namespace realcheck::support {

inline bool ReadWholeFile(const char* path, std::string& bytes) {
  FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  char chunk[1 << 16];
  size_t count;
  while ((count = std::fread(chunk, 1, sizeof(chunk), file)) > 0) bytes.append(chunk, count);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  return !failed;
}

inline bool WriteWholeFile(const char* path, const std::string& bytes) {
  FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

// The pieces between separators; a last one without a separator after it counts too.
inline std::vector<std::string_view> Split(std::string_view bytes, char separator) {
  std::vector<std::string_view> pieces;
  while (!bytes.empty()) {
    const size_t end = bytes.find(separator);
    pieces.push_back(bytes.substr(0, end));
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
  }
  return pieces;
}

// Compares the result files line by line, printing the first differing cases in full and a
// summary "LABEL: compared <what> byte for byte: ...", where what(case_lines) names the cases.
// 0 when none differed, 1 when some did, 2 when a file cannot be read (tool names the program).
template <typename What>
int CompareCorpusResults(const char* tool, const char* cases_path, const char* expected_path,
                         const char* actual_path, const char* label, What what) {
  std::string cases;
  std::string expected;
  std::string actual;
  for (auto [path, bytes] : {std::pair{cases_path, &cases}, std::pair{expected_path, &expected},
                             std::pair{actual_path, &actual}}) {
    if (!ReadWholeFile(path, *bytes)) {
      std::fprintf(stderr, "%s: cannot read %s\n", tool, path);
      return 2;
    }
  }
  const std::vector<std::string_view> case_lines = Split(cases, '\n');
  const std::vector<std::string_view> expected_lines = Split(expected, '\n');
  const std::vector<std::string_view> actual_lines = Split(actual, '\n');
  if (expected_lines.size() != case_lines.size() || actual_lines.size() != case_lines.size()) {
    std::printf("%s: %zu cases, but %zu expected results and %zu results\n", label,
                case_lines.size(), expected_lines.size(), actual_lines.size());
    return 1;
  }
  size_t differed = 0;
  for (size_t i = 0; i < case_lines.size(); ++i) {
    if (expected_lines[i] == actual_lines[i]) continue;
    if (++differed <= kMismatchesShown) {
      const auto show = [](const char* name, std::string_view text) {
        std::printf("  %-9s %.*s\n", name, static_cast<int>(text.size()), text.data());
      };
      std::printf("%s: case %zu differs\n", label, i + 1);
      show("case", case_lines[i]);
      show("expected", expected_lines[i]);
      show("actual", actual_lines[i]);
    }
  }
  const std::string described = what(case_lines);
  std::printf("%s: compared %s byte for byte: ", label, described.c_str());
  if (differed == 0) {
    std::printf("none differed\n");
    return 0;
  }
  std::printf("%zu differed\n", differed);
  return 1;
}

}  // namespace realcheck::support

#endif  // REALCHECK_TESTS_SUPPORT_NUMBERS_CORPUS_HARNESS_H_
