/*
 * Tests the rules a save is checked against before it writes: how long the longest output name is
 * for a choice of types, whether that name fits the file system's name limit, which type tag
 * cannot stand in a file name, and when a failed save's run folder is removed.
 * NormaliseOutputTypes turns the chosen types and the channel-file flag into the context that
 * LongestSaveName, SaveNamesFit and UnfitNameTypeTag all take. The removal test claims the folder
 * first, as a save does, before asking for it to be removed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "control/output_name_limit.h"
#include "control/save_start.h"
#include "save/save_pass.h"
#include "support/files.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// The name is run name + tag + monitor part. With "Run", Ct gives 3 + 2 + 8 = 13. Three types give
// a tag of the first and last joined by an underscore, "Ct_Pn", and leave Mv out, so 3 + 5 + 8 =
// 16.
TEST(LongestSaveName, IsTheLongestNameOfTheModeWithItsTag) {
  struct Row {
    const char* name;
    std::vector<std::string> types;
    bool channelFiles;
    bool typeInName;
    std::size_t longest;
  };
  const Row rows[] = {
      {.name = "monitor file",
       .types = {"Ct"},
       .channelFiles = false,
       .typeInName = true,
       .longest = 13},  // RunCtM001.txt
      {.name = "first and last type",
       .types = {"Ct", "Mv", "Pn"},
       .channelFiles = false,
       .typeInName = true,
       .longest = 16},  // RunCt_PnM001.txt
      {.name = "no tag", .types = {"Ct"}, .channelFiles = false, .typeInName = false, .longest = 11},  // RunM001.txt
      {.name = "tube files",
       .types = {"Ct tube"},
       .channelFiles = false,
       .typeInName = true,
       .longest = 16},  // RunCtM001T32.txt
      {.name = "light file is the longest channel file",
       .types = {"Ct"},
       .channelFiles = true,
       .typeInName = true,
       .longest = 17},  // RunCtDayLight.txt
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The copy is passed so the row's own list stays as written, whatever NormaliseOutputTypes
    // does with its argument.
    std::vector<std::string> types = row.types;
    EXPECT_EQ(LongestSaveName("Run", NormaliseOutputTypes(types, row.channelFiles), row.typeInName), row.longest);
  }
}

TEST(SaveNamesFit, RefusesANameTheFileSystemCannotHold) {
  const fs::path folder = fs::temp_directory_path();
  // The largest number of bytes one name may have in that folder, as the file system reports it.
  const long limit = pathconf(folder.c_str(), _PC_NAME_MAX);
  ASSERT_GT(limit, 20);
  // A run name of this many bytes, plus "CtM001.txt", is exactly the limit. With a limit of 255,
  // for example, fitting is 245.
  const std::size_t fitting = static_cast<std::size_t>(limit) - std::string("CtM001.txt").size();
  std::vector<std::string> types{"Ct"};
  const SaveContext context = NormaliseOutputTypes(types, false);
  EXPECT_TRUE(SaveNamesFit(folder, std::string(fitting, 'R'), context, true));
  // One byte more than fits is refused while the Ct tag is part of the names.
  EXPECT_FALSE(SaveNamesFit(folder, std::string(fitting + 1, 'R'), context, true));
  // Leaving the type out of the names drops the two tag bytes, so the same run name fits again.
  EXPECT_TRUE(SaveNamesFit(folder, std::string(fitting + 1, 'R'), context, false));
}

// Only the tag the names carry counts: the first and last type of a monitor save, the one
// type of a tube or channel save, nothing when the type is left out of the names.
TEST(UnfitNameTypeTag, NamesTheTagOfTheNamesWhenItCannotStandInOne) {
  struct Row {
    const char* name;
    std::vector<std::string> types;
    bool channelFiles;
    bool typeInName;
    std::optional<std::string> unfit;
  };
  // Only the tag that ends up in the names is checked. A slash in a middle type, or in a type left
  // out of the names, is not reported. A reported tag is the first and last types run together
  // ("CtP/n"), the type with " tube" dropped ("C\\t"), or the first type alone for channel files.
  // An empty choice is taken as Ct and passes.
  const Row rows[] = {
      {.name = "plain types", .types = {"Ct", "Pn"}, .channelFiles = false, .typeInName = true, .unfit = {}},
      {.name = "no type chosen is Ct", .types = {}, .channelFiles = false, .typeInName = true, .unfit = {}},
      {.name = "slash in the last type",
       .types = {"Ct", "P/n"},
       .channelFiles = false,
       .typeInName = true,
       .unfit = "CtP/n"},
      {.name = "slash in a middle type stays out of the names",
       .types = {"Ct", "A/B", "Pn"},
       .channelFiles = false,
       .typeInName = true,
       .unfit = {}},
      {.name = "left out of the names", .types = {"Ct/1"}, .channelFiles = false, .typeInName = false, .unfit = {}},
      {.name = "tube type", .types = {"C\\t tube"}, .channelFiles = false, .typeInName = true, .unfit = "C\\t"},
      {.name = "channel files take the first type only",
       .types = {"Ct\x1b", "Pn"},
       .channelFiles = true,
       .typeInName = true,
       .unfit = "Ct\x1b"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> types = row.types;
    // An empty optional means the tag can stand in a file name.
    EXPECT_EQ(UnfitNameTypeTag(NormaliseOutputTypes(types, row.channelFiles), row.typeInName), row.unfit);
  }
}

// A run folder is removed only when the save created it, the save did not complete, no output was
// created, and the folder is empty. A complete save, output already placed, or a stranger's file
// keeps the folder.
TEST(RemoveRunFolderOfFailedSave, RemovesOnlyAnEmptyFolderThisSaveCreated) {
  struct Row {
    const char* name;
    bool created;
    // kFailed and kCancelled are treated alike; kComplete never removes the folder, even when it
    // holds no file.
    PassResult end;
    bool outputCreated;
    bool holdsAFile;
    bool removed;
  };
  const Row rows[] = {
      {.name = "failed before any output",
       .created = true,
       .end = PassResult::kFailed,
       .outputCreated = false,
       .holdsAFile = false,
       .removed = true},
      {.name = "folder was there before",
       .created = false,
       .end = PassResult::kFailed,
       .outputCreated = false,
       .holdsAFile = false,
       .removed = false},
      {.name = "output was created",
       .created = true,
       .end = PassResult::kFailed,
       .outputCreated = true,
       .holdsAFile = true,
       .removed = false},
      {.name = "cancelled before any output",
       .created = true,
       .end = PassResult::kCancelled,
       .outputCreated = false,
       .holdsAFile = false,
       .removed = true},
      {.name = "cancelled after a monitor's files were placed",
       .created = true,
       .end = PassResult::kCancelled,
       .outputCreated = true,
       .holdsAFile = true,
       .removed = false},
      {.name = "complete, if without a file",
       .created = true,
       .end = PassResult::kComplete,
       .outputCreated = false,
       .holdsAFile = false,
       .removed = false},
      {.name = "someone else put a file there",
       .created = true,
       .end = PassResult::kFailed,
       .outputCreated = false,
       .holdsAFile = true,
       .removed = false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const zfstest::TempFolder root("run-folder");
    const fs::path folder = root.Path() / "RunA";
    fs::create_directory(folder);
    // Written directly, not by the save, so the "someone else" row shows that a file blocks
    // removal even when outputCreated is false.
    if (row.holdsAFile) zfstest::WriteFile(folder / "RunAM001.txt", "x");
    PassEnd outcome;
    outcome.result = row.end;
    outcome.outputCreated = row.outputCreated;
    // The second argument says whether this save made the folder. The folder must be taken by
    // Claim, as a running save holds it, before removal is asked for.
    RunFolder claimed(folder, row.created);
    Status failure = Status::Ok();
    ASSERT_EQ(claimed.Claim(failure), LockOutcome::kTaken);
    RemoveRunFolderOfFailedSave(claimed, outcome);
    // Row by row, only the "failed before any output" and "cancelled before any output" rows
    // expect the folder gone.
    EXPECT_EQ(!fs::exists(folder), row.removed);
  }
}

}  // namespace
