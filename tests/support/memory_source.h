// A file of the comparison held in memory, handed over in pieces of a chosen size, and failing
// at a chosen offset: what a pipe, a short read or a broken disk does to the reader.
#ifndef REALCHECK_TESTS_SUPPORT_MEMORY_SOURCE_H_
#define REALCHECK_TESTS_SUPPORT_MEMORY_SOURCE_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "library/compare/compare.h"

namespace realcheck::support {

class MemorySource : public compare::ByteSource {
 public:
  static constexpr size_t kNever = ~size_t{0};

  // `piece`: the most bytes one read gives; `fail_at`: reading at or past it fails.
  explicit MemorySource(std::string bytes, size_t piece = kNever, size_t fail_at = kNever)
      : bytes_(std::move(bytes)), piece_(piece), fail_at_(fail_at) {}

  intptr_t Read(char* buffer, size_t size) override {
    ++reads_;
    if (position_ >= fail_at_) return -1;
    size_t count = std::min({size, piece_, bytes_.size() - position_});
    if (fail_at_ != kNever) count = std::min(count, fail_at_ - position_);
    std::memcpy(buffer, bytes_.data() + position_, count);
    position_ += count;
    return static_cast<intptr_t>(count);
  }

  size_t position() const { return position_; }
  size_t reads() const { return reads_; }

 private:
  std::string bytes_;
  size_t piece_;
  size_t fail_at_;
  size_t position_ = 0;
  size_t reads_ = 0;
};

}  // namespace realcheck::support

#endif  // REALCHECK_TESTS_SUPPORT_MEMORY_SOURCE_H_
