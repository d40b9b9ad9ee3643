// The run folder a save writes through: one handle, locked on itself, one holder at a
// time, also within one process; and its one step for a save that did not get going.
#include "save/run_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

#include "support/files.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// A second RunFolder on the same path gets kBusy even within this process; after the move, only
// releasing the moved-to object lets the second one take the claim.
TEST(RunFolderClaim, OneHolderAtATimeUntilLetGo) {
  const zfstest::TempFolder dir("run-folder-claim");
  Status failure = Status::Ok();
  RunFolder first(dir.Path(), false);
  ASSERT_EQ(first.Claim(failure), LockOutcome::kTaken);
  EXPECT_TRUE(first.Held());
  EXPECT_EQ(first.Handle().Path(), dir.Path());
  RunFolder second(dir.Path(), false);
  EXPECT_EQ(second.Claim(failure), LockOutcome::kBusy);
  EXPECT_FALSE(second.Held());
  RunFolder moved = std::move(first);
  EXPECT_EQ(second.Claim(failure), LockOutcome::kBusy) << "a moved claim is still held";
  // Release on the object the claim moved into is what frees it, so the next Claim by second
  // returns kTaken.
  moved.Release();
  EXPECT_FALSE(moved.Held());
  EXPECT_EQ(second.Claim(failure), LockOutcome::kTaken);
  EXPECT_TRUE(fs::is_directory(dir.Path())) << "letting go keeps the folder";
}

// A path that is a symlink to a real folder, and a path that does not exist, both give kFailed
// with the failure status set, which sets them apart from kBusy.
TEST(RunFolderClaim, ALinkOrAMissingFolderIsNoClaim) {
  const zfstest::TempFolder dir("run-folder-claim");
  fs::create_directory(dir.Path() / "real");
  fs::create_directory_symlink(dir.Path() / "real", dir.Path() / "link");
  for (const char* name : {"link", "missing"}) {
    SCOPED_TRACE(name);
    Status failure = Status::Ok();
    RunFolder folder(dir.Path() / name, false);
    EXPECT_EQ(folder.Claim(failure), LockOutcome::kFailed);
    EXPECT_FALSE(failure.IsOk());
    EXPECT_FALSE(folder.Held());
  }
}

// The constructor's second argument says whether the start made the folder; Abandon removes it
// only when that is true and the folder holds nothing, and in every row it lets go of the claim.
TEST(RunFolderClaim, AbandonRemovesOnlyAnEmptyFolderTheStartMade) {
  const zfstest::TempFolder dir("run-folder-claim");
  struct Row {
    const char* name;
    bool created;
    bool holdsAFile;
    bool removed;
  };
  const Row rows[] = {
      {.name = "made by the start, empty", .created = true, .holdsAFile = false, .removed = true},
      {.name = "made by the start, holding a file", .created = true, .holdsAFile = true, .removed = false},
      {.name = "there before", .created = false, .holdsAFile = false, .removed = false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const fs::path path = dir.Path() / "RunA";
    // Removing and recreating RunA gives each row a fresh, empty folder, so a file left by an
    // earlier row cannot change the outcome.
    fs::remove_all(path);
    fs::create_directory(path);
    if (row.holdsAFile) zfstest::WriteFile(path / "RunACtM001.txt", "0\r\n");
    Status failure = Status::Ok();
    RunFolder folder(path, row.created);
    ASSERT_EQ(folder.Claim(failure), LockOutcome::kTaken);
    folder.Abandon();
    EXPECT_FALSE(folder.Held());
    EXPECT_EQ(!fs::exists(path), row.removed);
    if (row.holdsAFile) {
      EXPECT_EQ(zfstest::ReadFile(path / "RunACtM001.txt"), "0\r\n");
    }
    // Let go either way: another save may claim what stayed.
    if (!row.removed) {
      RunFolder other(path, false);
      // A fresh RunFolder getting kTaken shows that Abandon let go of the lock even where the
      // folder stayed.
      EXPECT_EQ(other.Claim(failure), LockOutcome::kTaken);
    }
  }
}

}  // namespace
