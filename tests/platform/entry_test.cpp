// What stands under a name: its kind in the words of a refusal, and which file it is.
#include "platform/entry.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Identities compare equal for two hard links to one file. With the second argument true, a link
// is followed and equals its target. Without it, the link is a file of its own.
TEST(FileIdentity, TwoNamesOfOneFileAreOneFileAndAnUnknownFileIsNone) {
  const zfstest::TempFolder dir("entry");
  zfstest::WriteFile(dir.Path() / "a", "x");
  zfstest::WriteFile(dir.Path() / "b", "x");
  fs::create_hard_link(dir.Path() / "a", dir.Path() / "a2");
  fs::create_symlink(dir.Path() / "a", dir.Path() / "link");
  const FileIdentity a = LookAt(dir.Path() / "a").id;
  EXPECT_TRUE(a.Known());
  EXPECT_EQ(a, LookAt(dir.Path() / "a2").id);
  EXPECT_EQ(a, LookAt(dir.Path() / "link", true).id) << "followed, a link is its target";
  EXPECT_NE(a, LookAt(dir.Path() / "link").id) << "not followed, a link is a file of its own";
  EXPECT_NE(a, LookAt(dir.Path() / "b").id);
  // A failed look must never match another failed look: a guard comparing the identities
  // of two files it cannot see would otherwise take them for one.
  const FileIdentity missing = LookAt(dir.Path() / "missing").id;
  EXPECT_FALSE(missing.Known());
  EXPECT_NE(missing, LookAt(dir.Path() / "also-missing").id);
  // An unknown identity is unequal even to itself, so a failed look can never pass an equality
  // check.
  EXPECT_NE(missing, missing);
  // A default-made identity is unknown too and matches nothing.
  EXPECT_NE(FileIdentity(), a);
}

TEST(Entry, KindsInTheWordsOfARefusal) {
  const zfstest::TempFolder dir("entry");
  zfstest::WriteFile(dir.Path() / "file", "x");
  fs::create_directory(dir.Path() / "folder");
  fs::create_symlink(dir.Path() / "file", dir.Path() / "link");
  ASSERT_EQ(mkfifo((dir.Path() / "fifo").c_str(), 0600), 0);
  // kindText finishes a refusal to replace, and notRegular finishes a refusal to open. The two
  // wordings differ for devices: the first says only "a device", and the second names the device's
  // kind.
  struct Row {
    const char* name;
    fs::path path;
    EntryKind kind;
    std::string kindText;         // "cannot replace P: it is ..."
    std::string notRegular = {};  // "cannot open P: ..."
  };
  const Row rows[] = {
      {.name = "missing", .path = dir.Path() / "none", .kind = EntryKind::kMissing, .kindText = "missing"},
      {.name = "file", .path = dir.Path() / "file", .kind = EntryKind::kRegular, .kindText = "a regular file"},
      {.name = "folder",
       .path = dir.Path() / "folder",
       .kind = EntryKind::kFolder,
       .kindText = "a folder",
       .notRegular = "not a regular file but a folder"},
      {.name = "link", .path = dir.Path() / "link", .kind = EntryKind::kLink, .kindText = "a link"},
      {.name = "FIFO",
       .path = dir.Path() / "fifo",
       .kind = EntryKind::kFifo,
       .kindText = "a FIFO",
       .notRegular = "not a regular file but a FIFO"},
      {.name = "character device",
       .path = "/dev/null",
       .kind = EntryKind::kCharacterDevice,
       .kindText = "a device",
       .notRegular = "not a regular file but a character device"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // LookAt without a second argument does not follow links, which is why the link row reads
    // kLink and not the kind of its target.
    const Entry entry = LookAt(row.path);
    EXPECT_EQ(entry.kind, row.kind);
    EXPECT_EQ(EntryKindText(entry), row.kindText);
    // An empty notRegular skips the check, so no reason is pinned for missing, regular and link
    // entries.
    if (!row.notRegular.empty()) {
      EXPECT_EQ(NotRegularReason(entry), row.notRegular);
    }
  }
  Entry block;
  // The block-device texts are checked on a hand-built Entry with only its kind set, so both texts
  // follow from the kind field.
  block.kind = EntryKind::kBlockDevice;
  EXPECT_EQ(EntryKindText(block), "a device");
  EXPECT_EQ(NotRegularReason(block), "not a regular file but a block device");
}

// FolderEntryNames gives every name except . and .., links included, whether they dangle or point
// back at the folder. The order is not fixed, so each list is sorted before it is compared.
TEST(FolderEntryNames, EveryEntryButTheDotsAndNoneOfWhatIsNoFolder) {
  const zfstest::TempFolder dir("entry");
  zfstest::WriteFile(dir.Path() / "Monitor1.txt", "x");
  fs::create_directory(dir.Path() / "sub");
  fs::create_symlink(dir.Path() / "gone", dir.Path() / "dangling");
  fs::create_directory_symlink(dir.Path(), dir.Path() / "self");
  std::vector<std::string> names = FolderEntryNames(dir.Path());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Monitor1.txt", "dangling", "self", "sub"}));
  std::vector<std::string> throughLink = FolderEntryNames(dir.Path() / "self");
  std::sort(throughLink.begin(), throughLink.end());
  EXPECT_EQ(throughLink, names) << "a link at the folder's own name is followed";
  // An empty folder, a missing path and a regular file all give an empty list; the result alone
  // cannot tell them apart.
  EXPECT_TRUE(FolderEntryNames(dir.Path() / "sub").empty());
  EXPECT_TRUE(FolderEntryNames(dir.Path() / "missing").empty());
  EXPECT_TRUE(FolderEntryNames(dir.Path() / "Monitor1.txt").empty());
}

}  // namespace
