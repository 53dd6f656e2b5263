// Runs a fuzz target over files, and over the files in folders, for builds without libFuzzer:
// the corpus and every saved crasher then replay as an ordinary test.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// Each argument becomes a list of paths, and each file is read whole and passed to the target in
// this process. The target's return value is ignored, so a fault it finds shows only if it ends
// the process. The first path that cannot be listed or read stops the run with status 1.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

bool Replay(const std::filesystem::path& path) {
  std::FILE* file = std::fopen(path.string().c_str(), "rb");
  if (file == nullptr) {
    std::fprintf(stderr, "cannot open %s\n", path.string().c_str());
    return false;
  }
  std::vector<uint8_t> bytes;
  uint8_t buffer[4096];
  size_t got = 0;
  // A 5000-byte file arrives as 4096 bytes, then 904, then 0. An error also gives 0, so ferror
  // must tell the two apart before fclose.
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) != 0) {
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    std::fprintf(stderr, "cannot read %s\n", path.string().c_str());
    return false;
  }
  // An empty file still counts as an input: size 0, with a pointer that may be null.
  LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FILE-OR-FOLDER...\n", argv[0]);
    return 2;
  }
  size_t replayed = 0;
  for (int i = 1; i < argc; ++i) {
    std::vector<std::filesystem::path> paths;
    std::error_code error;
    if (std::filesystem::is_directory(argv[i], error)) {
      for (const auto& entry : std::filesystem::directory_iterator(argv[i], error)) {
        // Subfolders are not entered.
        if (entry.is_regular_file()) paths.push_back(entry.path());
      }
      // Directory order is unspecified; sorting keeps the replay order repeatable.
      std::sort(paths.begin(), paths.end());
    } else {
      paths.emplace_back(argv[i]);
    }
    // Without this, a folder that cannot be opened would pass for an empty one.
    if (error) {
      std::fprintf(stderr, "cannot list %s: %s\n", argv[i], error.message().c_str());
      return 1;
    }
    for (const auto& path : paths) {
      if (!Replay(path)) return 1;
      ++replayed;
    }
  }
  // An empty corpus would pass without testing anything.
  if (replayed == 0) {
    std::fprintf(stderr, "no inputs found\n");
    return 1;
  }
  std::printf("replayed %zu inputs\n", replayed);
  return 0;
}
