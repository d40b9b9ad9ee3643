// What a save leaves behind when it is killed, when the disk fails it and when two saves
// meet: every file under a final name is whole, from one save, and a failure is never
// reported as complete. Kills and failures are injected at chosen system calls by strace.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/folder_handle.h"
#include "platform/temporary_file.h"
#include "support/cli_process.h"
#include "support/files.h"
#include "support/other_save.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using zfstest::FileNames;
using zfstest::FilesOf;
using zfstest::ReadFile;
using zfstest::Workspace;

const fs::path kBasic = fs::path(ZFS_TEST_DATA_DIR) / "save-basic";
const fs::path kExpected = kBasic / "expected-monitor-sum-60";
const std::vector<std::string> kNames = {"RunACtLC.txt", "RunACtM001.txt", "RunACtM002.txt"};
constexpr const char* kOld = "an earlier run's text\r\n";

// Removes the .csv twin that the save ignores, so that the notice naming it on standard
// error neither takes the write a row injects into nor stands in the error text.
void DropIgnoredTwin(const Workspace& space) { fs::remove(space.Input() / "Monitor1.csv"); }

std::vector<std::string> SaveArgs(const Workspace& space, bool force) {
  std::vector<std::string> args{"save",       space.Input().string(),
                                "--run",      "RunA",
                                "--monitors", "1-2",
                                "--bin",      "60",
                                "--first",    "5 Mar 24 09:00:01",
                                "--last",     "5-mar-24 9:04:30",
                                "--types",    "Ct",
                                "--jobs",     "1"};
  if (force) args.push_back("--force");
  return args;
}

CliResult RunSave(const Workspace& space, bool force, const std::string& injection = {}) {
  std::vector<std::string> wrapper;
  if (!injection.empty()) wrapper = {"strace", "-f", "-qq", "-o", "/dev/null", "-e", "inject=" + injection};
  return CliProcess(SaveArgs(space, force), 0, wrapper).WaitAtMost(std::chrono::seconds(120));
}

// The run folder's files, temporaries apart, and how many temporaries there are.
struct Left {
  std::map<std::string, std::string> finals;
  int temporaries = 0;
};

Left LeftIn(const fs::path& folder) {
  Left left;
  for (const auto& [name, text] : FilesOf(folder)) {
    if (IsTemporaryName(name)) {
      ++left.temporaries;
    } else {
      left.finals[name] = text;
    }
  }
  return left;
}

enum class Was { kOld, kNew, kMissing };

struct HostileRow {
  const char* name;
  bool earlier;           // the run folder holds an earlier run's files (saved with --force)
  std::string injection;  // strace's inject= expression
  int exitCode;
  std::string errHas = {};            // part of standard error; empty: not checked
  std::string outHas = {};            // part of standard output (the log); empty: not checked
  std::map<std::string, Was> finals;  // what each output name holds afterwards
  bool temporaries;                   // a killed save leaves temporaries (the next save removes them)
};

TEST(WholeSave, HostileEndingsLeaveOnlyWholeFiles) {
  if (const std::string why = StraceUnusableReason(); !why.empty()) GTEST_SKIP() << why;
  const std::map<std::string, Was> allOld = {
      {"RunACtLC.txt", Was::kOld}, {"RunACtM001.txt", Was::kOld}, {"RunACtM002.txt", Was::kOld}};
  const HostileRow rows[] = {
      {.name = "killed before its first file takes its name",
       .earlier = false,
       .injection = "renameat:signal=KILL:when=1",
       .exitCode = 137,
       .finals = {{"RunACtLC.txt", Was::kMissing},
                  {"RunACtM001.txt", Was::kMissing},
                  {"RunACtM002.txt", Was::kMissing}},
       .temporaries = true},
      {.name = "a forced re-save killed before its second file takes its name",
       .earlier = true,
       .injection = "renameat:signal=KILL:when=2",
       .exitCode = 137,
       .finals = {{"RunACtLC.txt", Was::kOld}, {"RunACtM001.txt", Was::kNew}, {"RunACtM002.txt", Was::kOld}},
       .temporaries = true},
      {.name = "a forced re-save killed while its first file goes to the disk",
       .earlier = true,
       .injection = "fsync:signal=KILL:when=1",
       .exitCode = 137,
       .finals = allOld,
       .temporaries = true},
      {.name = "a write-back error is a save error",
       .earlier = true,
       .injection = "fsync:error=EIO:when=1",
       .exitCode = 1,
       .errHas = "RunACtM001.txt: Input/output error",
       .finals = allOld,
       .temporaries = false},
      {.name = "a full disk at the first file",
       .earlier = true,
       .injection = "write:error=ENOSPC:when=1",
       .exitCode = 1,
       .errHas = "cannot write ",
       .finals = allOld,
       .temporaries = false},
      {.name = "a forced re-save cancelled by SIGTERM in its first file keeps the earlier one",
       .earlier = true,
       .injection = "write:signal=TERM:when=1",
       .exitCode = 143,
       .outHas = "\nRunACtM001:  earlier file kept, cut text dropped\nSave cancel\n",
       .finals = allOld,
       .temporaries = false},
      {.name = "a save cancelled by SIGTERM in its first file into a fresh folder leaves it as written",
       .earlier = false,
       .injection = "write:signal=TERM:when=1",
       .exitCode = 143,
       .outHas = "\nRunACtM001:  Save cancel\n",
       .finals = {{"RunACtLC.txt", Was::kMissing}, {"RunACtM001.txt", Was::kNew}, {"RunACtM002.txt", Was::kMissing}},
       .temporaries = false},
      {.name = "a full disk on a fresh folder leaves no folder",
       .earlier = false,
       .injection = "write:error=ENOSPC:when=1",
       .exitCode = 1,
       .errHas = "No space left on device",
       .finals = {},
       .temporaries = false},
  };
  for (const HostileRow& row : rows) {
    SCOPED_TRACE(row.name);
    const Workspace space(kBasic, "in");
    DropIgnoredTwin(space);
    const fs::path run = space.Root() / "RunA";
    if (row.earlier) {
      fs::create_directory(run);
      for (const std::string& name : kNames) zfstest::WriteFile(run / name, kOld);
    }
    const CliResult hit = RunSave(space, row.earlier, row.injection);
    EXPECT_EQ(hit.exitCode, row.exitCode) << hit.err;
    EXPECT_EQ(hit.out.find("Save complete"), std::string::npos) << hit.out;
    if (!row.errHas.empty()) {
      EXPECT_NE(hit.err.find(row.errHas), std::string::npos) << hit.err;
    }
    if (!row.outHas.empty()) {
      EXPECT_NE(hit.out.find(row.outHas), std::string::npos) << hit.out;
    }
    if (row.finals.empty()) {
      EXPECT_FALSE(fs::exists(run)) << "a folder this save made and left empty is removed";
      continue;
    }
    const Left left = LeftIn(run);
    EXPECT_EQ(left.temporaries > 0, row.temporaries);
    for (const auto& [name, was] : row.finals) {
      SCOPED_TRACE(name);
      const auto found = left.finals.find(name);
      switch (was) {
        case Was::kMissing:
          EXPECT_EQ(found, left.finals.end());
          break;
        case Was::kOld:
          ASSERT_NE(found, left.finals.end());
          EXPECT_EQ(found->second, kOld);
          break;
        case Was::kNew:
          ASSERT_NE(found, left.finals.end());
          EXPECT_EQ(found->second, ReadFile(kExpected / name));
          break;
      }
    }
    // The next save into the folder removes what the killed one left and writes it whole.
    const CliResult again = RunSave(space, true);
    EXPECT_EQ(again.exitCode, 0) << again.err;
    const Left after = LeftIn(run);
    EXPECT_EQ(after.temporaries, 0);
    EXPECT_EQ(after.finals, FilesOf(kExpected));
  }
}

// A run folder in which no file took its name yet (a killed save's temporaries at most)
// has nothing to lose: a plain save goes ahead into it. One with a file of any kind, or one
// that cannot be listed, is refused as before.
TEST(WholeSave, APlainSaveTakesARunFolderThatHoldsNoFile) {
  if (const std::string why = StraceUnusableReason(); !why.empty()) GTEST_SKIP() << why;
  const struct {
    const char* name;
    std::function<void(const Workspace& space, const fs::path& run)> make;
    std::string injection = {};  // into the plain save
    bool refused = false;
  } rows[] = {
      {.name = "an empty run folder", .make = [](const Workspace&, const fs::path& run) { fs::create_directory(run); }},
      {.name = "a killed save's temporaries",
       .make =
           [](const Workspace& space, const fs::path& run) {
             ASSERT_EQ(RunSave(space, false, "renameat:signal=KILL:when=1").exitCode, 137);
             ASSERT_GT(LeftIn(run).temporaries, 0);
             ASSERT_TRUE(LeftIn(run).finals.empty());
           }},
      {.name = "a file of another kind",
       .make =
           [](const Workspace&, const fs::path& run) {
             fs::create_directory(run);
             zfstest::WriteFile(run / "notes.txt", kOld);
           },
       .refused = true},
      {.name = "a folder that cannot be listed",
       .make = [](const Workspace&, const fs::path& run) { fs::create_directory(run); },
       .injection = "getdents64:error=EIO:when=1",
       .refused = true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const Workspace space(kBasic, "in");
    DropIgnoredTwin(space);
    const fs::path run = space.Root() / "RunA";
    row.make(space, run);
    const Left before = LeftIn(run);
    const CliResult plain = RunSave(space, false, row.injection);
    if (row.refused) {
      EXPECT_EQ(plain.exitCode, 1);
      EXPECT_EQ(plain.err, "RunName files already exist\n");
      EXPECT_EQ(LeftIn(run).finals, before.finals);
      continue;
    }
    EXPECT_EQ(plain.exitCode, 0) << plain.err;
    const Left after = LeftIn(run);
    EXPECT_EQ(after.temporaries, 0);
    EXPECT_EQ(after.finals, FilesOf(kExpected));
  }
}

// What a save meets on the way besides its files is never passed over in silence: a
// failure that makes the save unsafe ends it as an error naming the folder, one it may go
// on past is logged.
TEST(WholeSave, FailuresBesideTheFilesAreReported) {
  if (const std::string why = StraceUnusableReason(); !why.empty()) GTEST_SKIP() << why;
  const struct {
    const char* name;
    std::vector<std::string> strace;  // strace's options besides -f -qq -o; -P limits a fault to one path
    int exitCode;
    std::string outHas = {};  // with "ROOT" for the workspace's root
    std::string errHas = {};
    bool staleTemporaryStays = false;
  } rows[] = {
      {.name = "the free space cannot be asked for: logged, the save goes on",
       .strace = {"-P", "ROOT/RunA", "-e", "inject=statfs:error=EIO"},
       .exitCode = 0,
       .outHas = "Free space not checked: cannot ask for the free space of ROOT/RunA: Input/output error\n"},
      {.name = "the run folder cannot be listed for a killed save's temporaries: logged, the save goes on",
       .strace = {"-P", "ROOT/RunA", "-e", "inject=getdents64:error=EIO"},
       .exitCode = 0,
       .outHas = "Temporaries of a killed save kept: cannot list ROOT/RunA: Input/output error\n",
       .staleTemporaryStays = true},
      {.name = "the folder that holds the run folder cannot be opened for its final sync: an error",
       .strace = {"-P", "ROOT", "-e", "inject=openat:error=EACCES"},
       .exitCode = 1,
       .errHas = "cannot sync ROOT: Permission denied"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const Workspace space(kBasic, "in");
    DropIgnoredTwin(space);
    const std::string root = space.Root().string();
    const auto rooted = [&root](std::string text) {
      for (std::size_t at = text.find("ROOT"); at != std::string::npos; at = text.find("ROOT", at + root.size())) {
        text.replace(at, 4, root);
      }
      return text;
    };
    const fs::path run = space.Root() / "RunA";
    fs::create_directory(run);
    const std::string stale = TemporaryNameFor("RunACtM001.txt", 0x0badcafe, 255);
    zfstest::WriteFile(run / stale, "a killed save's cut text");
    std::vector<std::string> wrapper = {"strace", "-f", "-qq", "-o", "/dev/null"};
    for (const std::string& option : row.strace) wrapper.push_back(rooted(option));
    const CliResult result = CliProcess(SaveArgs(space, true), 0, wrapper).WaitAtMost(std::chrono::seconds(120));
    EXPECT_EQ(result.exitCode, row.exitCode) << result.err;
    if (!row.outHas.empty()) {
      EXPECT_NE(result.out.find(rooted(row.outHas)), std::string::npos) << result.out;
    }
    if (!row.errHas.empty()) {
      EXPECT_NE(result.err.find(rooted(row.errHas)), std::string::npos) << result.err;
    }
    EXPECT_EQ(fs::exists(run / stale), row.staleTemporaryStays);
    if (row.exitCode == 0) {
      EXPECT_TRUE(result.out.ends_with("Save complete\n")) << result.out;
      EXPECT_EQ(LeftIn(run).finals, FilesOf(kExpected));
    } else {
      EXPECT_EQ(result.out.find("Save complete"), std::string::npos) << result.out;
    }
  }
}

TEST(WholeSave, ASignalJustAfterTheFolderIsMadeLeavesNoFolder) {
  if (const std::string why = StraceUnusableReason(); !why.empty()) GTEST_SKIP() << why;
  const Workspace space(kBasic, "in");
  DropIgnoredTwin(space);
  const CliResult result = RunSave(space, false, "mkdir:signal=INT:when=1");
  EXPECT_EQ(result.exitCode, 130) << result.err;
  EXPECT_EQ(result.err, "Save cancel\n");
  EXPECT_EQ(FileNames(space.Root()), std::set<std::string>{"in"});
  EXPECT_EQ(RunSave(space, false).exitCode, 0) << "a retry needs no --force";
}

TEST(WholeSave, AFolderThatAppearsAsItIsMadeIsNotTakenOver) {
  if (const std::string why = StraceUnusableReason(); !why.empty()) GTEST_SKIP() << why;
  const Workspace space(kBasic, "in");
  // As if another save made the folder between the check and this save's mkdir.
  const CliResult result = RunSave(space, false, "mkdir:error=EEXIST:when=1");
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(FileNames(space.Root()), std::set<std::string>{"in"});
}

TEST(WholeSave, ASecondSaveIntoAFolderInUseIsRefusedAtOnce) {
  const Workspace space(kBasic, "in");
  const fs::path run = space.Root() / "RunA";
  fs::create_directory(run);
  zfstest::WriteFile(run / "RunACtM001.txt", kOld);
  FolderHandle otherSave;
  ASSERT_EQ(zfstest::ClaimAsAnotherSave(otherSave, run), LockOutcome::kTaken);
  const CliResult refused = RunSave(space, true);
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err, "RunName folder in use by another save\n");
  EXPECT_EQ(FilesOf(run), (std::map<std::string, std::string>{{"RunACtM001.txt", kOld}}));
  otherSave.Close();
  EXPECT_EQ(RunSave(space, true).exitCode, 0);
  EXPECT_EQ(FilesOf(run), FilesOf(kExpected));
}

}  // namespace
