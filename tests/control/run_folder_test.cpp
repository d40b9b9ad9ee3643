// The run folder rules both front ends apply: where the folder is, and which folders a
// save must never write into.
#include "control/run_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/temporary_file.h"
#include "support/files.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using zfstest::ReadFile;
using zfstest::WriteFile;

// The run folder is a sibling of the input folder: the input's parent joined with the run name.
// For example, <temp>/deep/data with RunA gives <temp>/deep/RunA. The parent is taken from the
// path as given, so the link row has to land beside the link.
TEST(RunFolder, BesideTheInputFolderAsGiven) {
  zfstest::TempFolder dir;
  fs::create_directories(dir.Path() / "deep" / "data");
  // The link <temp>/alias points at deep/data, so a result of <temp>/deep/RunA would show the link
  // being resolved, while <temp>/RunA shows the given path being used.
  fs::create_directory_symlink(dir.Path() / "deep" / "data", dir.Path() / "alias");
  EXPECT_EQ(BesideFolderAsGiven(dir.Path() / "deep" / "data", "RunA"), dir.Path() / "deep" / "RunA");
  // A trailing slash must not make the folder name an empty last part: the result stays
  // <temp>/deep/RunA, not <temp>/deep/data/RunA.
  EXPECT_EQ(BesideFolderAsGiven((dir.Path() / "deep" / "data").string() + "/", "RunA"), dir.Path() / "deep" / "RunA");
  // Beside the link the user chose, not beside its target.
  EXPECT_EQ(BesideFolderAsGiven(dir.Path() / "alias", "RunA"), dir.Path() / "RunA");
}

// Each row builds a folder <temp>/in holding a monitor file, and maybe more, then prepares
// the run folder <temp>/<run> (or beside the input folder named in the row).
struct HostileFolderRow {
  // SCOPED_TRACE prints this name, so a failing assertion names its row.
  const char* name;
  const char* run;    // the run name
  const char* input;  // the input folder as given, under <temp>
  // Runs after <temp>/in and its monitor file exist and before the run folder path is worked out,
  // so a row can put links, files or folders where the run folder will be.
  std::function<void(const fs::path& temp)> setUp;
  bool useExisting;  // second press of Save, or --force
  // The same verdict is expected from both CheckRunFolder and PrepareRunFolder.
  RunFolderCheck expected;
};

// Each row is judged twice. CheckRunFolder must give the verdict without touching the disk.
// PrepareRunFolder must then give the same verdict, create the folder only when nothing was there
// and the verdict is usable, hold it only when usable, and remove a killed save's temporaries.
TEST(RunFolder, RefusesFoldersThatAreNotSafeToWrite) {
  const HostileFolderRow rows[] = {
      {.name = "missing: created",
       .run = "RunA",
       .input = "in",
       .setUp = [](const fs::path&) {},
       .useExisting = false,
       .expected = RunFolderCheck::kUsable},
      {.name = "existing, first press",
       .run = "RunA",
       .input = "in",
       .setUp =
           [](const fs::path& t) {
             // A file the save did not leave makes the folder count as taken, so a first press
             // gets kExists.
             fs::create_directory(t / "RunA");
             WriteFile(t / "RunA" / "notes.txt", "a file of its own");
           },
       .useExisting = false,
       .expected = RunFolderCheck::kExists},
      {.name = "existing and empty, as a save killed at once leaves it: free",
       .run = "RunA",
       .input = "in",
       .setUp = [](const fs::path& t) { fs::create_directory(t / "RunA"); },
       .useExisting = false,
       .expected = RunFolderCheck::kUsable},
      {.name = "holding only a killed save's temporaries: free",
       .run = "RunA",
       .input = "in",
       .setUp =
           [](const fs::path& t) {
             fs::create_directory(t / "RunA");
             // A name built by TemporaryNameFor is what a killed save leaves behind. A folder
             // holding only such names counts as free, and the loop below expects the file to be
             // gone once the folder is prepared.
             WriteFile(t / "RunA" / TemporaryNameFor("RunACtM001.txt", 0x1234abcd, 255), "0\r\n");
           },
       .useExisting = false,
       .expected = RunFolderCheck::kUsable},
      {.name = "holding a dot-file that only looks like a temporary",
       .run = "RunA",
       .input = "in",
       .setUp =
           [](const fs::path& t) {
             fs::create_directory(t / "RunA");
             // This name is written by hand, not made by TemporaryNameFor. The folder is still
             // kExists, so only names that pass the temporary-name rule let an occupied folder
             // through.
             WriteFile(t / "RunA" / ".RunACtM001.txt.partial", "0\r\n");
           },
       .useExisting = false,
       .expected = RunFolderCheck::kExists},
      {.name = "existing, second press",
       .run = "RunA",
       .input = "in",
       .setUp = [](const fs::path& t) { fs::create_directory(t / "RunA"); },
       .useExisting = true,
       .expected = RunFolderCheck::kUsable},
      {.name = "run name equals the input folder's name",
       .run = "in",
       .input = "in",
       .setUp = [](const fs::path&) {},
       .useExisting = true,
       .expected = RunFolderCheck::kInputFolder},
      {.name = "input given through a link; the run name is its target's name",
       .run = "in",
       .input = "alias",
       .setUp = [](const fs::path& t) { fs::create_directory_symlink(t / "in", t / "alias"); },
       .useExisting = true,
       .expected = RunFolderCheck::kInputFolder},
      {.name = "run folder a link to the input folder",
       .run = "RunA",
       .input = "in",
       .setUp = [](const fs::path& t) { fs::create_directory_symlink(t / "in", t / "RunA"); },
       .useExisting = true,
       .expected = RunFolderCheck::kLink},
      {.name = "run folder a link to another folder",
       .run = "RunA",
       .input = "in",
       .setUp =
           [](const fs::path& t) {
             // Nothing may appear in elsewhere, the link's target; the loop's last assertion
             // checks for elsewhere/RunA.
             fs::create_directory(t / "elsewhere");
             fs::create_directory_symlink(t / "elsewhere", t / "RunA");
           },
       .useExisting = true,
       .expected = RunFolderCheck::kLink},
      {.name = "run folder a dangling link",
       .run = "RunA",
       .input = "in",
       .setUp = [](const fs::path& t) { fs::create_directory_symlink(t / "nowhere", t / "RunA"); },
       .useExisting = true,
       .expected = RunFolderCheck::kLink},
      {.name = "a file of the run name, second press",
       .run = "RunA",
       .input = "in",
       .setUp = [](const fs::path& t) { WriteFile(t / "RunA", "notes"); },
       .useExisting = true,
       .expected = RunFolderCheck::kCannotCreate},
  };
  // Every row gets its own TempFolder, so no row sees folders or links an earlier row made.
  for (const HostileFolderRow& row : rows) {
    SCOPED_TRACE(row.name);
    zfstest::TempFolder dir;
    const fs::path temp = dir.Path();
    fs::create_directory(temp / "in");
    // This exact text is read back at the end of the row to prove the input folder was never
    // written.
    WriteFile(temp / "in" / "MonitorLC.txt", "1\t5 Mar 24\t09:00:00\n");
    row.setUp(temp);
    const fs::path input = temp / row.input;
    // Built from the input as given, so in the alias row with run name "in" the run folder is
    // <temp>/in, the link's own target.
    const fs::path runFolder = BesideFolderAsGiven(input, row.run);
    // symlink_status does not follow links, so a dangling link (the "nowhere" row) counts as
    // present; a plain status would follow it and report it missing.
    const bool existedBefore = fs::exists(fs::symlink_status(runFolder));

    EXPECT_EQ(CheckRunFolder(runFolder, input, row.useExisting), row.expected);
    EXPECT_EQ(fs::exists(fs::symlink_status(runFolder)), existedBefore) << "the check alone changes nothing";
    // A second call on the same paths; the check above must have left the disk as it was, so both
    // calls start from the same state.
    const PreparedRunFolder prepared = PrepareRunFolder(runFolder, input, row.useExisting);
    EXPECT_EQ(prepared.check, row.expected);
    // Created holds only in the "missing: created" row. An existing empty folder, or one holding
    // only temporaries, is usable and held but was not made by this call.
    EXPECT_EQ(prepared.folder.Created(), !existedBefore && row.expected == RunFolderCheck::kUsable);
    // A usable folder is opened once and locked on that handle.
    EXPECT_EQ(prepared.folder.Held(), row.expected == RunFolderCheck::kUsable);
    if (row.expected == RunFolderCheck::kUsable) {
      // With symlink_status a link to a folder fails is_directory, so this proves a usable run
      // folder is a real folder.
      EXPECT_TRUE(fs::is_directory(fs::symlink_status(runFolder)));
      EXPECT_TRUE(prepared.sweepFailure.IsOk()) << prepared.sweepFailure.ToString();
      for (const auto& item : fs::directory_iterator(runFolder)) {
        // Any temporary left by a killed save must have been swept out during preparation.
        EXPECT_FALSE(IsTemporaryName(item.path().filename().string())) << "a killed save's temporary is removed";
      }
    }
    EXPECT_EQ(ReadFile(temp / "in" / "MonitorLC.txt"), "1\t5 Mar 24\t09:00:00\n");
    // No row may write through a link into its target.
    EXPECT_FALSE(fs::exists(temp / "elsewhere" / "RunA"));
  }
}

// CheckRunFolder only inspects, and nothing sits at /proc/sys's sibling path, so it reports
// kUsable. Only the attempt to create in PrepareRunFolder reveals kCannotCreate, and it leaves the
// folder neither created nor held.
TEST(RunFolder, UnableToCreateWhereNothingCanBeMade) {
  const fs::path runFolder = BesideFolderAsGiven("/proc/sys", "RunA");  // not even root may create here
  EXPECT_EQ(CheckRunFolder(runFolder, "/proc/sys", false), RunFolderCheck::kUsable);
  const PreparedRunFolder prepared = PrepareRunFolder(runFolder, "/proc/sys", false);
  EXPECT_EQ(prepared.check, RunFolderCheck::kCannotCreate);
  EXPECT_FALSE(prepared.folder.Created());
  EXPECT_FALSE(prepared.folder.Held());
}

// Each refusal verdict maps to its fixed message. kUsable maps to the empty string, so an empty
// text means there is nothing to refuse.
TEST(RunFolder, RefusalTexts) {
  EXPECT_EQ(RunFolderRefusalText(RunFolderCheck::kExists), "RunName files already exist");
  EXPECT_EQ(RunFolderRefusalText(RunFolderCheck::kCannotCreate), "Unable to create folder");
  EXPECT_EQ(RunFolderRefusalText(RunFolderCheck::kInputFolder), "RunName is the input folder");
  EXPECT_EQ(RunFolderRefusalText(RunFolderCheck::kLink), "RunName folder is a link");
  EXPECT_EQ(RunFolderRefusalText(RunFolderCheck::kUsable), "");
}

// Abandon removes a folder only if it is empty. The folder holding a save file survives with that
// file's text unchanged. Both folders are built with the same true second argument, so emptiness
// alone decides.
TEST(RunFolder, RemovesOnlyAnEmptyUnusedFolder) {
  zfstest::TempFolder dir;
  fs::create_directory(dir.Path() / "Empty");
  fs::create_directory(dir.Path() / "Used");
  WriteFile(dir.Path() / "Used" / "RunACtM001.txt", "0\r\n");
  RunFolder(dir.Path() / "Empty", true).Abandon();
  RunFolder(dir.Path() / "Used", true).Abandon();
  EXPECT_FALSE(fs::exists(dir.Path() / "Empty"));
  EXPECT_EQ(ReadFile(dir.Path() / "Used" / "RunACtM001.txt"), "0\r\n");
}

}  // namespace
