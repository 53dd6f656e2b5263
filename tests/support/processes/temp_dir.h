// A fresh folder under TMPDIR for one test, removed with everything in it afterwards.
#ifndef REALCHECK_TESTS_SUPPORT_PROCESSES_TEMP_DIR_H_
#define REALCHECK_TESTS_SUPPORT_PROCESSES_TEMP_DIR_H_

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>

namespace realcheck::support {

// The bytes of a file, or nothing when it cannot be opened.
inline std::optional<std::string> ReadWholeFile(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return std::nullopt;
  std::string bytes;
  char chunk[4096];
  size_t count;
  while ((count = std::fread(chunk, 1, sizeof(chunk), file)) > 0) bytes.append(chunk, count);
  std::fclose(file);
  return bytes;
}

class TempDir {
 public:
  explicit TempDir(std::string_view tag) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = (base != nullptr && base[0] != '\0') ? base : "/tmp";
    pattern += "/realcheck_";
    pattern += tag;
    pattern += ".XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() {
    if (path_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

  bool ok() const { return !path_.empty(); }
  const std::string& path() const { return path_; }
  std::string Path(std::string_view relative) const { return path_ + "/" + std::string(relative); }

  // Creates the parent folders as needed.
  bool WriteFile(std::string_view relative, std::string_view bytes) const {
    const std::filesystem::path full = Path(relative);
    std::error_code error;
    if (full.has_parent_path()) std::filesystem::create_directories(full.parent_path(), error);
    FILE* file = std::fopen(full.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
  }

  bool MakeDir(std::string_view relative) const {
    std::error_code error;
    std::filesystem::create_directories(Path(relative), error);
    return !error;
  }

  std::optional<std::string> ReadFile(std::string_view relative) const {
    return ReadWholeFile(Path(relative));
  }

  // Every file and folder inside, as relative paths.
  std::set<std::string> List() const {
    std::set<std::string> entries;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(path_, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
      entries.insert(std::filesystem::relative(it->path(), path_).generic_string());
    }
    return entries;
  }

 private:
  std::string path_;
};

// A relative path and all the folders it lies in, as TempDir::List names them.
inline void AddWithParents(std::string_view relative, std::set<std::string>& entries) {
  std::filesystem::path p = std::filesystem::path(relative).lexically_normal();
  if (!p.has_filename()) p = p.parent_path();  // a folder given with its closing slash
  while (!p.empty() && p != ".") {
    entries.insert(p.generic_string());
    p = p.parent_path();
  }
}

}  // namespace realcheck::support

#endif  // REALCHECK_TESTS_SUPPORT_PROCESSES_TEMP_DIR_H_
