// A file a pass reads: its bytes exactly as they stand, 64-bit sizes and offsets, and
// anything but a regular file refused without waiting on it.
#include "platform/input_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/files.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(InputFile& file) {
  std::string text;
  char block[7];  // small, so that a read never takes the whole file at once
  for (;;) {
    std::size_t got = 0;
    Status failure = Status::Ok();
    const InputFile::ReadEnd end = file.Read(block, sizeof block, got, failure);
    if (end == InputFile::ReadEnd::kData) text.append(block, got);
    if (end == InputFile::ReadEnd::kEndOfFile || end == InputFile::ReadEnd::kFailed) return text;
  }
}

TEST(InputFile, GivesTheBytesAsTheyStand) {
  const zfstest::TempFolder dir("input-file");
  // A text-mode reader would end at the 0x1A byte and turn the CR LF into other line ends.
  const std::string bytes = std::string("1\t2\r\n\x1A\r\r\n", 9) + std::string(1, '\0') + "end";
  zfstest::WriteFile(dir.Path() / "Monitor1.txt", bytes);
  InputFile file;
  ASSERT_TRUE(file.Open(dir.Path() / "Monitor1.txt").IsOk());
  EXPECT_EQ(file.LookAtOpen().size, bytes.size());
  EXPECT_EQ(ReadAll(file), bytes);
  char middle[4];
  EXPECT_EQ(file.ReadAt(3, middle, sizeof middle), sizeof middle);
  EXPECT_EQ(std::string(middle, sizeof middle), bytes.substr(3, 4));
  EXPECT_EQ(file.ReadAt(bytes.size() - 2, middle, sizeof middle), 2u) << "fewer only at the end";
}

TEST(InputFile, SizesAndOffsetsPastFourGibibytes) {
  const zfstest::TempFolder dir("input-file");
  const fs::path path = dir.Path() / "big.txt";
  const std::uint64_t size = (std::uint64_t{5} << 30) + 3;  // sparse: takes no room
  { std::ofstream(path) << ""; }
  fs::resize_file(path, size);
  InputFile file;
  ASSERT_TRUE(file.Open(path).IsOk());
  EXPECT_EQ(file.LookAtOpen().size, size);
  ASSERT_TRUE(file.LookNow().has_value());
  EXPECT_EQ(file.LookNow()->size, size);
  char tail[8];
  EXPECT_EQ(file.ReadAt(size - 3, tail, sizeof tail), 3u);
}

TEST(InputFile, RefusesAnythingButARegularFile) {
  const zfstest::TempFolder dir("input-file");
  fs::create_directory(dir.Path() / "folder");
  ASSERT_EQ(mkfifo((dir.Path() / "fifo").c_str(), 0600), 0);
  fs::create_symlink(dir.Path() / "fifo", dir.Path() / "link");
  struct Row {
    const char* name;
    fs::path path;
    std::string reason;
  };
  const Row rows[] = {
      {.name = "folder", .path = dir.Path() / "folder", .reason = "not a regular file but a folder"},
      {.name = "FIFO without a writer", .path = dir.Path() / "fifo", .reason = "not a regular file but a FIFO"},
      {.name = "link to a FIFO", .path = dir.Path() / "link", .reason = "not a regular file but a FIFO"},
      {.name = "missing", .path = dir.Path() / "none", .reason = "No such file or directory"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    InputFile file;
    const Status opened = file.Open(row.path);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(opened.What(), "cannot open");
    EXPECT_EQ(opened.File(), row.path);
    EXPECT_EQ(opened.Reason(), row.reason);
  }
}

}  // namespace
