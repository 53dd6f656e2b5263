// A sweep's mismatches as test failures: the first kMismatchesShown in full, each with the seed
// that reproduces it, then the count of all.
#ifndef REALCHECK_TESTS_SUPPORT_NUMBERS_MISMATCH_REPORT_H_
#define REALCHECK_TESTS_SUPPORT_NUMBERS_MISMATCH_REPORT_H_

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include "tests/support/sweep.h"

namespace realcheck::support {

class MismatchReport {
 public:
  MismatchReport(std::string sweep, uint64_t seed) : sweep_(std::move(sweep)), seed_(seed) {}
  MismatchReport(const MismatchReport&) = delete;
  MismatchReport& operator=(const MismatchReport&) = delete;
  ~MismatchReport() {
    if (count_ > kMismatchesShown) {
      ADD_FAILURE() << sweep_ << ": " << count_ << " mismatches in all, " << kMismatchesShown
                    << " shown; REALCHECK_SEED=" << SeedText(seed_);
    }
  }
  void Add(const std::string& description) {
    if (++count_ <= kMismatchesShown) {
      ADD_FAILURE() << sweep_ << ": " << description << " (REALCHECK_SEED=" << SeedText(seed_)
                    << ")";
    }
  }

 private:
  std::string sweep_;
  uint64_t seed_;
  uint64_t count_ = 0;
};

}  // namespace realcheck::support

#endif  // REALCHECK_TESTS_SUPPORT_NUMBERS_MISMATCH_REPORT_H_
