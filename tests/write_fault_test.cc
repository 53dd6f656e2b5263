// The reasons of a failed write in the same words on every machine: each system error number
// that the POSIX side knows, and the fallback for those it does not. The reasons that a test can
// provoke on real paths are held by programs_e2e_test; these rows are the ones it cannot (a
// read-only file system, a failing disk, a running program, a spent quota).
#include <cerrno>
#include <string>

#include <gtest/gtest.h>

#include "library/platform/files.h"

namespace realcheck::platform {
namespace {

struct FaultRow {
  std::string name;
  int error;
  std::string words;
};

void PrintTo(const FaultRow& row, std::ostream* os) { *os << row.name; }

class WriteFaultTest : public ::testing::TestWithParam<FaultRow> {};

TEST_P(WriteFaultTest, Words) {
  const FaultRow& row = GetParam();
  const auto code = static_cast<uint32_t>(row.error);
  EXPECT_EQ(WriteFaultWords({WriteFailureOf(code), code}), row.words);
}

INSTANTIATE_TEST_SUITE_P(
    Posix, WriteFaultTest,
    ::testing::Values(FaultRow{"NoSuchFolder", ENOENT, "there is no such folder"},
                      FaultRow{"NotAFolder", ENOTDIR, "a part of the path is not a folder"},
                      FaultRow{"Permissions", EACCES, "permission denied"},
                      FaultRow{"NotPermitted", EPERM, "permission denied"},
                      FaultRow{"IsFolder", EISDIR, "it is a folder"},
                      FaultRow{"ReadOnly", EROFS, "the file system is read-only"},
                      FaultRow{"DiskFull", ENOSPC, "the disk is full"},
                      FaultRow{"QuotaSpent", EDQUOT, "the disk is full"},
                      FaultRow{"TooLarge", EFBIG, "the file is too large"},
                      FaultRow{"NameTooLong", ENAMETOOLONG, "the name is too long"},
                      FaultRow{"RunningProgram", ETXTBSY, "the file is in use"},
                      FaultRow{"Busy", EBUSY, "the file is in use"},
                      FaultRow{"TooManyFiles", EMFILE, "too many open files"},
                      FaultRow{"TooManyInTheSystem", ENFILE, "too many open files"},
                      FaultRow{"DiskFailed", EIO, "an input/output error"},
                      // Any other number is named as the system gave it.
                      FaultRow{"Other", EXDEV, "system error code " + std::to_string(EXDEV)},
                      FaultRow{"Unknown", 99999, "system error code 99999"}),
    [](const auto& row) { return row.param.name; });

// A fault with no reason at all still says something.
TEST(WriteFaultWordsTest, NoReasonNamesTheCode) {
  EXPECT_EQ(WriteFaultWords({}), "system error code 0");
}

}  // namespace
}  // namespace realcheck::platform
