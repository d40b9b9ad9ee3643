// A file replaced whole: its temporary's name, its place, and the temporaries a killed
// writer leaves, which the next writer removes.
#include "platform/temporary_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using zfstest::FileNames;
using zfstest::ReadFile;
using zfstest::WriteFile;

// TemporaryNameFor writes a dot, the final name, a dot, the number as eight hex digits and
// ".partial". If that would pass nameMax, it cuts the final name at a whole UTF-8 character. With
// 250 p's, the leading dot and the 17-byte suffix leave 237 bytes of name under 255.
TEST(TemporaryFile, NameIsHiddenMarkedAndFitsTheNameLimit) {
  struct Row {
    const char* name;
    std::string finalName;
    std::size_t nameMax;
    std::string expected;
  };
  const std::string long250(250, 'p');
  const std::string umlauts = std::string(235, 'u') + "\xC3\xBC\xC3\xBC";  // 239 bytes, ends in two "ü"
  const Row rows[] = {
      {.name = "short name", .finalName = "RunAM001.txt", .nameMax = 255, .expected = ".RunAM001.txt.0000abcd.partial"},
      {.name = "name cut to fit",
       .finalName = long250,
       .nameMax = 255,
       .expected = "." + std::string(237, 'p') + ".0000abcd.partial"},
      {.name = "a cut never splits a character",
       .finalName = umlauts,
       .nameMax = 255,
       .expected = "." + std::string(235, 'u') + "\xC3\xBC" + ".0000abcd.partial"},
      {.name = "nor keeps half of one",
       .finalName = std::string(236, 'u') + "\xC3\xBC",
       .nameMax = 255,
       .expected = "." + std::string(236, 'u') + ".0000abcd.partial"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string name = TemporaryNameFor(row.finalName, 0xabcd, row.nameMax);
    EXPECT_EQ(name, row.expected);
    EXPECT_LE(name.size(), row.nameMax);
    EXPECT_TRUE(IsTemporaryName(name));
    // The cut names still match their full final name, so the match allows for a final name that
    // was shortened to fit.
    EXPECT_TRUE(IsTemporaryName(name, row.finalName));
    EXPECT_FALSE(IsTemporaryName(name, "Other.txt"));
  }
  // Each of these lacks one part of the form: the leading dot, the number, the suffix, hex digits
  // or the final name.
  for (const char* other : {"RunAM001.txt", ".RunAM001.txt", ".RunAM001.txt.0000abcd", ".RunAM001.txt.xyz0abcd.partial",
                            ".0000abcd.partial"}) {
    EXPECT_FALSE(IsTemporaryName(other)) << other;
  }
}

// Each test gets a fresh folder, opened as a FolderHandle before it runs, because a TemporaryFile
// is created through that handle.
class Replacing : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(folder_.Open(dir_.Path()).IsOk()); }
  fs::path Path(const std::string& name) const { return dir_.Path() / name; }

  // dir_ is declared before folder_, so the handle is destroyed before the folder it opened.
  zfstest::TempFolder dir_{"temporary-file"};
  FolderHandle folder_;
};

// After Create, Write and Sync, the old text still stands under the final name with the temporary
// beside it. Place swaps them, and the new file takes the 0600 mode of the file it replaced.
TEST_F(Replacing, TheFinalNameChangesOnlyWhenTheFileIsPlaced) {
  WriteFile(Path("page.html"), "old");
  ASSERT_EQ(chmod(Path("page.html").c_str(), 0600), 0);
  TemporaryFile file;
  ASSERT_TRUE(file.Create(folder_, "page.html").IsOk());
  ASSERT_TRUE(file.Write("new text").IsOk());
  ASSERT_TRUE(file.Sync().IsOk());
  EXPECT_EQ(ReadFile(Path("page.html")), "old");
  EXPECT_EQ(FileNames(dir_.Path()), (std::set<std::string>{"page.html", file.Name()}));
  ASSERT_TRUE(file.Place().IsOk());
  EXPECT_EQ(ReadFile(Path("page.html")), "new text");
  EXPECT_EQ(FileNames(dir_.Path()), std::set<std::string>{"page.html"});
  EXPECT_EQ(fs::status(Path("page.html")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write)
      << "the mode of the file it replaced";
}

// A long text in many writes, past the points where the disk is asked to start writing
// what came before: every byte in its place, and the file reused for a second text.
TEST_F(Replacing, ALongTextWrittenPieceByPieceArrivesWhole) {
  // One TemporaryFile is reused: after Place, a second Create starts a fresh text under the same
  // name.
  TemporaryFile file;
  for (const std::size_t pieces : {std::size_t{700}, std::size_t{90}}) {
    std::string expected;
    ASSERT_TRUE(file.Create(folder_, "long.txt").IsOk());
    for (std::size_t piece = 0; piece < pieces; ++piece) {
      // Pieces run from 12345 to 12351 bytes, so 700 of them come to about 8.6 MB. Length and
      // letter change with the index, so a piece that is lost, repeated or moved changes the
      // compared text.
      const std::string text(12345 + piece % 7, static_cast<char>('a' + piece % 26));
      expected += text;
      ASSERT_TRUE(file.Write(text).IsOk());
    }
    ASSERT_TRUE(file.Sync().IsOk());
    // Close comes between Sync and Place here, so Place must also work on a closed file.
    ASSERT_TRUE(file.Close().IsOk());
    ASSERT_TRUE(file.Place().IsOk());
    EXPECT_EQ(ReadFile(Path("long.txt")), expected);
  }
}

// Place replaces the link itself: page.html becomes a regular file, and the link's target keeps
// its text.
TEST_F(Replacing, ALinkIsReplacedNeverFollowed) {
  WriteFile(Path("target.txt"), "kept");
  fs::create_symlink(Path("target.txt"), Path("page.html"));
  TemporaryFile file;
  ASSERT_TRUE(file.Create(folder_, "page.html").IsOk());
  ASSERT_TRUE(file.Write("new").IsOk());
  ASSERT_TRUE(file.Place().IsOk());
  EXPECT_FALSE(fs::is_symlink(Path("page.html")));
  EXPECT_EQ(ReadFile(Path("page.html")), "new");
  EXPECT_EQ(ReadFile(Path("target.txt")), "kept");
}

TEST_F(Replacing, DiscardLeavesTheNameAsItWas) {
  WriteFile(Path("page.html"), "old");
  TemporaryFile file;
  ASSERT_TRUE(file.Create(folder_, "page.html").IsOk());
  ASSERT_TRUE(file.Write("new").IsOk());
  // Discard removes the temporary and leaves the old file untouched.
  file.Discard();
  EXPECT_EQ(FileNames(dir_.Path()), std::set<std::string>{"page.html"});
  EXPECT_EQ(ReadFile(Path("page.html")), "old");
}

TEST_F(Replacing, StaleTemporariesGoButALiveWritersStays) {
  const std::string stale = TemporaryNameFor("page.html", 1, 255);
  const std::string staleOther = TemporaryNameFor("other.html", 2, 255);
  WriteFile(Path(stale), "left by a killed writer");
  WriteFile(Path(staleOther), "left by a killed writer");
  WriteFile(Path(".page.html.notours"), "a user's file");
  fs::create_directory(Path(TemporaryNameFor("page.html", 3, 255)));  // not a file: stays
  TemporaryFile live;
  ASSERT_TRUE(live.Create(folder_, "page.html").IsOk());

  // With a final name, only that name's regular-file temporaries go, and the live writer's file
  // stays; here only the one with number 1 is removed. Without a name, the other page's leftover
  // goes too. The user's dot-file and the folder bearing a temporary's name stay.
  EXPECT_EQ(RemoveStaleTemporaries(folder_, "page.html"), 1);
  EXPECT_TRUE(fs::exists(Path(staleOther))) << "another page's";
  EXPECT_TRUE(fs::exists(Path(live.Name())));
  EXPECT_EQ(RemoveStaleTemporaries(folder_), 1);
  EXPECT_EQ(FileNames(dir_.Path()),
            (std::set<std::string>{".page.html.notours", TemporaryNameFor("page.html", 3, 255), live.Name()}));
}

// A folder that holds nothing but what killed writers left has no file to lose; one that
// cannot be listed might, so it does not count as such.
TEST(TemporaryFile, HoldsOnlyTemporariesOfAFolderOfLeftovers) {
  const struct {
    const char* name;
    std::vector<std::string> files;
    bool only;
  } rows[] = {
      {.name = "empty", .files = {}, .only = true},
      {.name = "temporaries",
       .files = {TemporaryNameFor("a.txt", 1, 255), TemporaryNameFor("b.txt", 2, 255)},
       .only = true},
      {.name = "a file beside a temporary", .files = {TemporaryNameFor("a.txt", 1, 255), "a.txt"}, .only = false},
      {.name = "a dot-file of another form", .files = {".a.txt.partial"}, .only = false},
  };
  // Each row gets its own fresh folder, so one row's files never count in the next.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const zfstest::TempFolder dir;
    for (const std::string& name : row.files) WriteFile(dir.Path() / name, "x");
    EXPECT_EQ(HoldsOnlyTemporaries(dir.Path()), row.only);
  }
  const zfstest::TempFolder dir;
  // A missing folder gives false, since a folder that cannot be listed might hold a file to lose.
  EXPECT_FALSE(HoldsOnlyTemporaries(dir.Path() / "missing"));
  fs::create_directory(dir.Path() / "empty");
  fs::create_directory_symlink(dir.Path() / "empty", dir.Path() / "link");
  EXPECT_FALSE(HoldsOnlyTemporaries(dir.Path() / "link")) << "a link is never taken for the folder";
}

}  // namespace
