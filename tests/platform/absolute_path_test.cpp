// A folder named on a command line, made absolute the way the user reads it.
#include "platform/absolute_path.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

TEST(AbsoluteAsGiven, RelativeToTheWorkingFolderWithLinksKept) {
  const zfstest::TempFolder dir("absolute-path");
  fs::create_directories(dir.Path() / "deep" / "data");
  fs::create_directory_symlink(dir.Path() / "deep" / "data", dir.Path() / "alias");
  EXPECT_EQ(AbsoluteAsGiven(dir.Path() / "deep" / ".." / "alias" / ""), dir.Path() / "alias");
  EXPECT_EQ(AbsoluteAsGiven(dir.Path() / "alias" / "." / "x"), dir.Path() / "alias" / "x");
  EXPECT_EQ(AbsoluteAsGiven("data"), fs::current_path() / "data");
  EXPECT_EQ(AbsoluteAsGiven("data/"), fs::current_path() / "data");
  EXPECT_EQ(AbsoluteAsGiven("/"), fs::path("/"));
}

}  // namespace
