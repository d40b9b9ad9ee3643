// The start of a save, as both front ends drive it: every refusal leaves nothing behind,
// and a missing run folder is made only once the save is known to fit.
#include "control/save_start.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "../save/save_test_support.h"
#include "run/run_state.h"
#include "support/other_save.h"

namespace {

namespace fs = std::filesystem;
using zfstest::kNine;

// One start attempt. The first five fields describe it; the last three are what StartSave must
// report and leave on disk.
struct StartRow {
  const char* name;
  std::string run;
  std::function<void(const fs::path& root)> setUp;
  std::string types;  // the single output type chosen
  bool useExisting;
  std::optional<std::uint64_t> free;
  SaveStartRefusal refusal;
  RunFolderCheck folderCheck;
  bool folderAfter;  // the run folder exists after the start
};

// Every row drives StartSave once. It checks the refusal and the folder verdict, that the plan is
// filled in even on refusal, that the folder is created or held only by a started save, and that
// no refused start leaves a new folder or a claim behind.
TEST(SaveStart, RefusesWithoutLeavingAnythingBehind) {
  const auto none = [](const fs::path&) {};
  const auto existing = [](const fs::path& root) {
    fs::create_directory(root / "RunA");
    zfstest::WriteFile(root / "RunA" / "RunACtM001.txt", "0\r\n");
  };
  // Rows are positional in the field order of StartRow: name, run, setUp, types, useExisting,
  // free, refusal, folderCheck, folderAfter. A free figure of 10 bytes is always below the
  // estimate, and the nullopt rows rely on nullopt counting as enough.
  const StartRow rows[] = {
      {"a new folder", "RunA", none, "Ct", false, std::nullopt, SaveStartRefusal::kNone, RunFolderCheck::kUsable, true},
      {"a new folder, a full disk", "RunA", none, "Ct", false, 10, SaveStartRefusal::kNoSpace, RunFolderCheck::kUsable,
       false},
      {"an existing folder, first press", "RunA", existing, "Ct", false, std::nullopt, SaveStartRefusal::kRunFolder,
       RunFolderCheck::kExists, true},
      {"an existing folder, second press", "RunA", existing, "Ct", true, std::nullopt, SaveStartRefusal::kNone,
       RunFolderCheck::kUsable, true},
      {"an existing folder, a full disk", "RunA", existing, "Ct", true, 10, SaveStartRefusal::kNoSpace,
       RunFolderCheck::kUsable, true},
      {"the input folder's own name", "in", none, "Ct", true, std::nullopt, SaveStartRefusal::kRunFolder,
       RunFolderCheck::kInputFolder, true},
      {"a link", "RunA",
       [](const fs::path& root) {
         fs::create_directory(root / "elsewhere");
         fs::create_directory_symlink(root / "elsewhere", root / "RunA");
       },
       "Ct", true, std::nullopt, SaveStartRefusal::kRunFolder, RunFolderCheck::kLink, true},
      {"a name longer than the file system holds", std::string(250, 'R'), none, "Ct", false, std::nullopt,
       SaveStartRefusal::kNameTooLong, RunFolderCheck::kUsable, false},
      {"a type unfit for file names", "RunA", none, "C/t", false, std::nullopt, SaveStartRefusal::kUnfitTypeTag,
       RunFolderCheck::kUsable, false},
  };
  for (const StartRow& row : rows) {
    SCOPED_TRACE(row.name);
    zfstest::TempFolder dir;
    const fs::path input = dir.Path() / "in";
    // The input is named "in", so the row with run name "in" puts the run folder on the input
    // folder itself.
    fs::copy(fs::path(ZFS_TEST_DATA_DIR) / "save-basic", input, fs::copy_options::recursive);
    row.setUp(dir.Path());
    const fs::path runFolder = dir.Path() / row.run;
    // symlink_status, so the link row counts as present before the start.
    const bool existedBefore = fs::exists(fs::symlink_status(runFolder));
    RunState state;
    OpenRunState(state, "\n");
    const SaveSettings settings{
        .binLength = 60, .firstBin = kNine / 60, .lastBin = (kNine + 300) / 60, .outputTypes = {row.types}};
    const std::optional<std::uint64_t> free = row.free;
    // The free-space query returns the copy of the row's figure captured here.
    SaveStart start = StartSave(settings,
                                {.inputFolder = input,
                                 .monitors = {1, 120},
                                 .runName = row.run,
                                 .useExisting = row.useExisting,
                                 .freeBytes = [free](const fs::path&) { return free; }},
                                state.Output());
    EXPECT_EQ(start.refusal, row.refusal);
    EXPECT_EQ(start.folderCheck, row.folderCheck);
    // The plan is built before any refusal, so its paths and times are expected in every row.
    EXPECT_EQ(start.plan.runFolder, dir.Path() / row.run);
    EXPECT_EQ(start.plan.runName, row.run);
    EXPECT_EQ(start.plan.inputFolder, input);
    EXPECT_EQ(start.plan.bins.startTime, kNine);
    EXPECT_EQ(start.plan.bins.stopTime, kNine + 300);
    // No new folder is left when the start is refused for space, name length or type tag. Rows
    // whose folder was set up before still have it afterwards.
    EXPECT_EQ(fs::exists(fs::symlink_status(runFolder)), row.folderAfter);
    // Created only by a started save on a path where nothing stood, which is the "a new folder"
    // row alone.
    EXPECT_EQ(start.plan.folder.Created(), start.Started() && !existedBefore);
    // A started save writes through the folder it claimed.
    EXPECT_EQ(start.plan.folder.Held(), start.Started());
    if (row.refusal == SaveStartRefusal::kUnfitTypeTag) {
      EXPECT_EQ(start.unfitType, "C/t");
    }
    if (row.refusal == SaveStartRefusal::kNoSpace) {
      // The refusal for space comes with the estimate that exceeded the free figure.
      EXPECT_GT(start.space.needed, *row.free);
    }
    // Only a started save keeps its claim on the folder.
    if (fs::is_directory(fs::symlink_status(runFolder))) {
      FolderHandle other;
      const LockOutcome outcome = zfstest::ClaimAsAnotherSave(other, runFolder);
      // A second claim on the folder is busy only while a started save holds it; a refused start
      // must have let go.
      EXPECT_EQ(outcome == LockOutcome::kBusy, start.Started());
    }
    // A link's target is never written into.
    EXPECT_TRUE(!fs::exists(dir.Path() / "elsewhere") || fs::is_empty(dir.Path() / "elsewhere"));
  }
}

}  // namespace
