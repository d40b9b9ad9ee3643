// The lock a save holds on the folder it writes through: one holder at a time, also
// between two handles of one process, and ended by closing the handle.
#include "platform/folder_handle.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace {

TEST(FolderHandleLock, OneHandleHoldsTheFolderUntilItCloses) {
  const zfstest::TempFolder dir("folder-handle");
  FolderHandle first;
  FolderHandle second;
  ASSERT_TRUE(first.Open(dir.Path()).IsOk());
  ASSERT_TRUE(second.Open(dir.Path()).IsOk());
  Status failure = Status::Ok();
  ASSERT_EQ(first.Lock(failure), LockOutcome::kTaken);
  EXPECT_TRUE(first.Locked());
  EXPECT_EQ(first.Lock(failure), LockOutcome::kTaken) << "asked again by its holder";
  EXPECT_EQ(second.Lock(failure), LockOutcome::kBusy);
  EXPECT_FALSE(second.Locked());
  first.Close();
  EXPECT_FALSE(first.Locked());
  EXPECT_EQ(second.Lock(failure), LockOutcome::kTaken);
  EXPECT_TRUE(failure.IsOk()) << "busy is no failure";
}

TEST(FolderHandleLock, AHandleNotOpenTakesNoLock) {
  const zfstest::TempFolder dir("folder-handle");
  FolderHandle handle;
  Status failure = Status::Ok();
  EXPECT_EQ(handle.Lock(failure), LockOutcome::kFailed);
  EXPECT_EQ(failure.What(), "cannot lock");
  EXPECT_FALSE(handle.Locked());
  // Nor one whose folder could not be opened.
  EXPECT_FALSE(handle.Open(dir.Path() / "missing").IsOk());
  EXPECT_EQ(handle.Lock(failure), LockOutcome::kFailed);
}

}  // namespace
