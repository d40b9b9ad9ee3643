// What each kind of output does with what stands under its name, a link above all.
#include "platform/output_target.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/files.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// For these entries, the rows set three rules. A run-folder file is refused only at a folder, with
// the system's own reason. A page takes nothing or a regular file and refuses every link, the FIFO
// and the folder. An appended log follows a link and is refused only where the entry or its target
// is a folder, so the FIFO and the dangling link pass.
TEST(CheckOutputTarget, EachOutputTreatsWhatStandsUnderItsNameByItsOwnRule) {
  const zfstest::TempFolder dir("output-target");
  const fs::path d = dir.Path();
  zfstest::WriteFile(d / "file", "x");
  fs::create_directory(d / "folder");
  fs::create_symlink(d / "file", d / "link-to-file");
  fs::create_symlink(d / "folder", d / "link-to-folder");
  fs::create_symlink(d / "nowhere", d / "dangling");
  ASSERT_EQ(mkfifo((d / "fifo").c_str(), 0600), 0);
  struct Row {
    const char* name;
    std::string entry;
    std::string runFolderFile = {};  // the refusal's ToString(), empty when the output may go there
    std::string page = {};
    std::string appendedLog = {};
  };
  // p is the folder followed by a slash, so the expected texts carry the full path as the refusal
  // prints it.
  const std::string p = d.string() + "/";
  const Row rows[] = {
      {.name = "nothing", .entry = "none"},
      {.name = "a regular file", .entry = "file"},
      {.name = "a link to a file",
       .entry = "link-to-file",
       .page = "cannot replace " + p + "link-to-file: it is a link"},
      {.name = "a dangling link", .entry = "dangling", .page = "cannot replace " + p + "dangling: it is a link"},
      {.name = "a link to a folder",
       .entry = "link-to-folder",
       .page = "cannot replace " + p + "link-to-folder: it is a link",
       .appendedLog = "cannot append to " + p + "link-to-folder: it is a folder"},
      {.name = "a FIFO", .entry = "fifo", .page = "cannot replace " + p + "fifo: it is a FIFO"},
      {.name = "a folder",
       .entry = "folder",
       .runFolderFile = "cannot create " + p + "folder: Is a directory",
       .page = "cannot replace " + p + "folder: it is a folder",
       .appendedLog = "cannot append to " + p + "folder: it is a folder"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const fs::path path = d / row.entry;
    // A single look serves all three checks, so the rules differ only in how they read the same
    // Entry.
    const Entry standing = LookAt(path);
    EXPECT_EQ(CheckOutputTarget(OutputTarget::kRunFolderFile, path, standing).ToString(), row.runFolderFile);
    EXPECT_EQ(CheckOutputTarget(OutputTarget::kPage, path, standing).ToString(), row.page);
    EXPECT_EQ(CheckOutputTarget(OutputTarget::kAppendedLog, path, standing).ToString(), row.appendedLog);
  }
}

}  // namespace
