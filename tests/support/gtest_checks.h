#pragma once

// Checks for GoogleTest binaries over the shared support.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/files.h"
#include "support/test_folders.h"

namespace zfstest {

// The folders hold the same file names, and each file the same bytes.
inline void ExpectSameFiles(const std::filesystem::path& expected, const std::filesystem::path& actual) {
  ASSERT_EQ(FileNames(expected), FileNames(actual));
  for (const std::string& name : FileNames(expected)) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ReadFile(expected / name), ReadFile(actual / name));
  }
}

}  // namespace zfstest

// First statement of a test that reads the real recordings: skips it, naming the missing
// folder, where they are absent, and fails it instead on CI, which must always run it.
#define ZFS_REQUIRE_REAL_DATA()                                                       \
  do {                                                                                \
    if (const std::string missing = ::zfstest::MissingRealData(); !missing.empty()) { \
      if (::zfstest::RealDataRequired()) {                                            \
        FAIL() << missing << "; on CI (CI=true) they must be there";                  \
      }                                                                               \
      GTEST_SKIP() << missing;                                                        \
    }                                                                                 \
  } while (false)
