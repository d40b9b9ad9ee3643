// The lock a save holds on its run folder: one holder at a time, also within one process.
#include "platform/folder_lock.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// While another FolderLock holds the folder, Take reports kBusy, not a failure, even within one
// process. Moving a lock moves the hold with it, and Release on the lock moved to frees the folder
// for the next Take.
TEST(FolderLock, OneHolderAtATime) {
  const zfstest::TempFolder dir("folder-lock");
  Status failure = Status::Ok();
  FolderLock first;
  ASSERT_EQ(first.Take(dir.Path(), failure), FolderLock::Outcome::kTaken);
  FolderLock second;
  EXPECT_EQ(second.Take(dir.Path(), failure), FolderLock::Outcome::kBusy);
  EXPECT_FALSE(second.Held());
  FolderLock moved = std::move(first);
  EXPECT_EQ(second.Take(dir.Path(), failure), FolderLock::Outcome::kBusy) << "a moved lock is still held";
  moved.Release();
  EXPECT_EQ(second.Take(dir.Path(), failure), FolderLock::Outcome::kTaken);
}

TEST(FolderLock, ALinkOrAMissingFolderIsNoLock) {
  const zfstest::TempFolder dir("folder-lock");
  fs::create_directory(dir.Path() / "real");
  fs::create_directory_symlink(dir.Path() / "real", dir.Path() / "link");
  // A folder named through a link is refused, not locked through to its target, and so is a
  // missing folder. Both give kFailed with "cannot lock" as the failure's text.
  for (const char* name : {"link", "missing"}) {
    SCOPED_TRACE(name);
    Status failure = Status::Ok();
    FolderLock lock;
    EXPECT_EQ(lock.Take(dir.Path() / name, failure), FolderLock::Outcome::kFailed);
    EXPECT_EQ(failure.What(), "cannot lock");
  }
}

}  // namespace
