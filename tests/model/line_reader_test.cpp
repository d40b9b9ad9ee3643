/*
 * Tests LineReader on files written into a per-test temporary folder. The tests cover how lines
 * split at CR, LF and CR LF, how lines cross or exceed the reader's block size, and how Open
 * reports a failure. They also cover how cancellation stops a read mid-line, when a last line
 * counts as unfinished, and how Failed, ReadError and CheckUnchanged report a change to the file
 * during the read. The fixture's ReadAll drives the reader as the scan does and checks the state
 * it ends in. A closing test pins how Status renders its parts.
 */
#include "model/line_reader.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "platform/system_error.h"
#include "support/files.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

class LineReaderTest : public ::testing::Test {
 protected:
  // Write replaces the whole file, so one test can run many rows against the same path.
  void Write(const std::string& content) { zfstest::WriteFile(path_, content); }

  // Every line of the file, as the scan reads it: read, then test the end.
  std::vector<std::string> ReadAll() {
    LineReader reader;
    EXPECT_TRUE(reader.Open(path_).IsOk());
    std::vector<std::string> lines;
    std::string_view line;
    while (reader.ReadLine(line)) lines.emplace_back(line);
    // After the last line, ReadLine returns false and leaves line empty, so a stale view cannot
    // pass for one more line.
    EXPECT_TRUE(line.empty());
    EXPECT_TRUE(reader.AtEnd());
    // AtEnd with Failed false tells a finished file apart from a read error.
    EXPECT_FALSE(reader.Failed());
    return lines;
  }

  // folder_ is declared before path_, so it is built first and path_ can be computed from
  // folder_.Path().
  zfstest::TempFolder folder_{"line-reader"};
  fs::path path_ = folder_.Path() / "Monitor1.txt";
};

struct ReaderRow {
  const char* name;
  std::string content;
  std::vector<std::string> lines;
};

TEST_F(LineReaderTest, LinesEndAtCrLfOrCrLf) {
  // A CR directly followed by LF is one line end, but LF then CR is two, and CR CR LF leaves an
  // empty line between. A final line without an end is still returned, and a file that ends in a
  // line end gives no trailing empty line.
  const ReaderRow rows[] = {
      {"empty file has no line", "", {}},
      {"one line with CR LF", "a\r\n", {"a"}},
      {"no line end at all", "abc", {"abc"}},
      {"last line without end", "a\r\nb", {"a", "b"}},
      {"LF only", "a\nb\n", {"a", "b"}},
      {"CR only", "a\rb\r", {"a", "b"}},
      {"mixed ends", "a\rb\nc\r\nd", {"a", "b", "c", "d"}},
      {"CR CR LF is an empty line between", "a\r\r\nb", {"a", "", "b"}},
      {"LF CR is two ends", "a\n\rb", {"a", "", "b"}},
      {"empty lines", "\n\n", {"", ""}},
      {"lone CR LF", "\r\n", {""}},
      {"NUL and high bytes are data", std::string("a\0b\xff\r\nc", 7), {std::string("a\0b\xff", 4), "c"}},
  };
  for (const ReaderRow& row : rows) {
    SCOPED_TRACE(row.name);
    Write(row.content);
    EXPECT_EQ(ReadAll(), row.lines);
  }
}

TEST_F(LineReaderTest, AnEmptyFileIsAtEndBeforeAnyLine) {
  Write("");
  LineReader reader;
  ASSERT_TRUE(reader.Open(path_).IsOk());
  EXPECT_TRUE(reader.AtEnd());
  // line starts with a stale value to show that ReadLine clears it even when the file has no line
  // at all.
  std::string_view line = "stale";
  EXPECT_FALSE(reader.ReadLine(line));
  EXPECT_TRUE(line.empty());
  EXPECT_FALSE(reader.Failed());
}

TEST_F(LineReaderTest, AtEndTurnsTrueAfterTheLastLine) {
  Write("a\r\nb\r\n");
  LineReader reader;
  ASSERT_TRUE(reader.Open(path_).IsOk());
  std::string_view line;
  EXPECT_FALSE(reader.AtEnd());
  ASSERT_TRUE(reader.ReadLine(line));
  EXPECT_EQ(line, "a");
  EXPECT_FALSE(reader.AtEnd());
  ASSERT_TRUE(reader.ReadLine(line));
  EXPECT_EQ(line, "b");
  EXPECT_TRUE(reader.AtEnd());
  // BytesRead counts the line ends too: a CR LF b CR LF is 6 bytes.
  EXPECT_EQ(reader.BytesRead(), 6u);
}

TEST_F(LineReaderTest, LinesSpanningBlocksAreWhole) {
  const std::size_t block = LineReader::kBlockBytes;
  // With block - 1 bytes of 'a', the CR lands on the last byte of the first block, so the reader
  // must look into the next block to see whether an LF follows.
  const std::string longA(block - 1, 'a');
  const ReaderRow rows[] = {
      {"CR at the block end, LF in the next block", longA + "\r\nb", {longA, "b"}},
      {"CR at the block end, no LF after", longA + "\rb", {longA, "b"}},
      {"CR as the file's last byte at a block end", longA + "\r", {longA}},
      {"line across a block boundary", "x\r\n" + longA + "yz\r\nw", {"x", longA + "yz", "w"}},
      {"multi-megabyte line", std::string(3 * block + 5, 'm') + "\nq", {std::string(3 * block + 5, 'm'), "q"}},
  };
  for (const ReaderRow& row : rows) {
    SCOPED_TRACE(row.name);
    Write(row.content);
    const std::vector<std::string> lines = ReadAll();
    ASSERT_EQ(lines.size(), row.lines.size());
    // EXPECT_TRUE on == prints only the line index on failure, not a line that may be megabytes
    // long.
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_TRUE(lines[i] == row.lines[i]) << "line " << i;
  }
}

TEST_F(LineReaderTest, ALineBeyondTheLimitIsCutAndItsRestSkipped) {
  // The line exceeds kMaxLineBytes by more than a block, so skipping its surplus continues across
  // block boundaries until the CR LF, after which reading resumes with next.
  const std::size_t tooLong = LineReader::kMaxLineBytes + LineReader::kBlockBytes + 3;
  Write(std::string(tooLong, 'z') + "\r\nnext\r\n");
  const std::vector<std::string> lines = ReadAll();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].size(), LineReader::kMaxLineBytes);
  EXPECT_EQ(lines[1], "next");
}

TEST_F(LineReaderTest, OpenFailsForAMissingFile) {
  LineReader reader;
  // A failed Open returns the action in What and the system's message in Reason. It leaves the
  // reader at its end, so ReadLine just returns false.
  const Status opened = reader.Open(path_.parent_path() / "zfs-no-such-folder" / "Monitor1.txt");
  EXPECT_FALSE(opened.IsOk());
  EXPECT_EQ(opened.What(), "cannot open");
  EXPECT_EQ(opened.Reason(), "No such file or directory");
  std::string_view line;
  EXPECT_FALSE(reader.ReadLine(line));
  EXPECT_TRUE(reader.AtEnd());
}

TEST_F(LineReaderTest, AFolderIsRefusedAtOpen) {
  LineReader reader;
  // A folder is refused with a reason of the reader's own rather than a system message.
  const Status opened = reader.Open(path_.parent_path());
  EXPECT_FALSE(opened.IsOk());
  EXPECT_EQ(opened.Reason(), "not a regular file but a folder");
  std::string_view line;
  EXPECT_FALSE(reader.ReadLine(line));
  EXPECT_TRUE(reader.AtEnd());
}

TEST_F(LineReaderTest, OpenAgainStartsAfresh) {
  Write("a\r\nb");
  LineReader reader;
  std::string_view line;
  ASSERT_TRUE(reader.Open(path_).IsOk());
  ASSERT_TRUE(reader.ReadLine(line));
  // A second Open drops the position left by the first, so reading starts again at line a.
  ASSERT_TRUE(reader.Open(path_).IsOk());
  ASSERT_TRUE(reader.ReadLine(line));
  EXPECT_EQ(line, "a");
}

TEST_F(LineReaderTest, CancelIsSeenBetweenBlocksAlsoWithinACutLine) {
  // Three blocks beyond the limit leave the cut line's rest spread over several blocks, which
  // gives the reader block boundaries at which to see the flag.
  Write(std::string(LineReader::kMaxLineBytes + 3 * LineReader::kBlockBytes, 'z') + "\r\nnext\r\n");
  std::atomic<bool> cancel{false};
  LineReader reader;
  ASSERT_TRUE(reader.Open(path_, &cancel).IsOk());
  std::string_view line;
  ASSERT_TRUE(reader.ReadLine(line));
  EXPECT_EQ(line.size(), LineReader::kMaxLineBytes);
  cancel = true;  // the rest of the cut line is still to be skipped
  EXPECT_FALSE(reader.ReadLine(line));
  // Cancellation counts as neither a failure nor more lines: Cancelled is set, Failed stays false
  // and the reader is at its end.
  EXPECT_TRUE(reader.Cancelled());
  EXPECT_FALSE(reader.Failed());
  EXPECT_TRUE(reader.AtEnd());
  // The reader stopped within about a block of the cut, well before the whole remainder of the
  // line.
  EXPECT_LT(reader.BytesRead(), LineReader::kMaxLineBytes + 2 * LineReader::kBlockBytes);
}

TEST_F(LineReaderTest, ALastLineWithoutEndIsUnfinishedOnlyWhileTheFileIsWritten) {
  struct Row {
    const char* name;
    std::string content;
    bool atRest;
    std::vector<bool> unfinished;  // per line read
  };
  // A last line without an end counts as unfinished only for a file not set at rest; a file ending
  // in a line end has no unfinished line either way.
  const Row rows[] = {
      {.name = "written moments ago", .content = "a\r\nb", .atRest = false, .unfinished = {false, true}},
      {.name = "at rest", .content = "a\r\nb", .atRest = true, .unfinished = {false, false}},
      {.name = "ends with a line end", .content = "a\r\nb\n", .atRest = false, .unfinished = {false, false}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Write(row.content);
    if (row.atRest) zfstest::SetAtRest(path_);
    LineReader reader;
    ASSERT_TRUE(reader.Open(path_).IsOk());
    std::vector<bool> unfinished;
    std::string_view line;
    while (reader.ReadLine(line)) unfinished.push_back(reader.LineUnfinished());
    EXPECT_EQ(unfinished, row.unfinished);
  }
}

// A file that only grows at its end (an acquisition system appending lines) is fine; any
// other change to what was read is seen, whether the reader read to the end or stopped.
TEST_F(LineReaderTest, OnlyGrowthAtTheEndLeavesWhatWasReadTrusted) {
  // Each line is 21 bytes (1, tab, 8-byte date, tab, 8-byte time, CR LF), so text is 42 bytes.
  const std::string text = "1\t5 Mar 24\t09:00:00\r\n2\t5 Mar 24\t09:01:00\r\n";
  struct Row {
    const char* name;
    std::function<void(const fs::path&)> change;
    std::string reason;  // empty: unchanged
  };
  const Row rows[] = {
      {.name = "untouched", .change = [](const fs::path&) {}, .reason = ""},
      {.name = "lines appended", .change = [&](const fs::path& p) { zfstest::AppendFile(p, text); }, .reason = ""},
      {.name = "rewritten in place, the same size",
       .change = [](const fs::path& p) { zfstest::WriteFile(p, "7\t5 Mar 24\t09:00:00\r\n8\t5 Mar 24\t09:01:00\r\n"); },
       .reason = "the file changed while it was read"},
      {.name = "replaced by a longer recording",
       .change = [&](const fs::path& p) { zfstest::WriteFile(p, "9" + text + text); },
       .reason = "the file changed while it was read"},
      {.name = "its last line rewritten as more lines come",
       .change = [&](const fs::path& p) { zfstest::WriteFile(p, text.substr(0, text.size() - 3) + "9\r\n" + text); },
       .reason = "the file changed while it was read"},
      {.name = "cut shorter",
       .change = [](const fs::path& p) { fs::resize_file(p, 5); },
       .reason = "the file shrank while it was read"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each change is checked both after reading to the end and after stopping at one line.
    for (const bool toTheEnd : {false, true}) {
      SCOPED_TRACE(toTheEnd ? "read to the end" : "stopped after one line");
      Write(text);
      zfstest::SetAtRest(path_);
      LineReader reader;
      ASSERT_TRUE(reader.Open(path_).IsOk());
      std::string_view line;
      ASSERT_TRUE(reader.ReadLine(line));
      row.change(path_);
      if (toTheEnd) {
        while (reader.ReadLine(line)) {
        }
        EXPECT_EQ(reader.Failed(), !row.reason.empty());
        EXPECT_EQ(reader.ReadError().Reason(), row.reason);
      }
      // CheckUnchanged gives the same reason as ReadError, also when the reader stopped early and
      // never read the changed bytes.
      EXPECT_EQ(reader.CheckUnchanged().Reason(), row.reason);
    }
  }
}

TEST(Status, ToStringNamesWhatFailedTheFileAndWhy) {
  // An Ok status renders as an empty string. An error with a file reads "what file: reason", and a
  // bare message stands alone.
  EXPECT_EQ(Status::Ok().ToString(), "");
  EXPECT_EQ(SystemError("cannot open", "/in/Monitor1.txt", std::make_error_code(std::errc::no_such_file_or_directory))
                .ToString(),
            "cannot open /in/Monitor1.txt: No such file or directory");
  EXPECT_EQ(Status::Error("no input folder").ToString(), "no input folder");
  EXPECT_EQ(Status::Error("cannot read", "/in/M.txt", "the file shrank while it was read").Reason(),
            "the file shrank while it was read");
}

}  // namespace
