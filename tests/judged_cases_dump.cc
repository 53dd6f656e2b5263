// Writes the whole runs as files, for the suites outside C++ (the browser module's):
//   judged_cases_dump FOLDER COUNT
// makes FOLDER/NAME/{input,output,answer}.txt for every row of the whole-run table
// (cases/judged_cases.h) and for generated cases 0 to COUNT - 1 (cases/generated_cases.h), and
// lists the names, one a line, in FOLDER/cases.txt.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/cases/generated_cases.h"
#include "tests/support/cases/judged_cases.h"

namespace {

bool Write(const std::filesystem::path& path, const std::string& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

bool Dump(const std::filesystem::path& folder, const realcheck::support::JudgedFiles& files,
          std::string& names) {
  const std::filesystem::path place = folder / files.name;
  std::error_code error;
  std::filesystem::create_directories(place, error);
  names += files.name + "\n";
  return Write(place / "input.txt", files.input) && Write(place / "output.txt", files.output) &&
         Write(place / "answer.txt", files.answer);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: judged_cases_dump FOLDER COUNT\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const unsigned long count = std::strtoul(argv[2], nullptr, 10);
  std::string names;
  bool ok = true;
  for (const auto& files : realcheck::support::JudgedTable()) ok = Dump(folder, files, names) && ok;
  for (unsigned long i = 0; i < count; ++i) {
    ok = Dump(folder, realcheck::support::GeneratedCase(i), names) && ok;
  }
  ok = Write(folder / "cases.txt", names) && ok;
  if (!ok) std::fprintf(stderr, "judged_cases_dump: cannot write into %s\n", argv[1]);
  return ok ? 0 : 1;
}
