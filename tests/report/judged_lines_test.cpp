// One reading of a file for the scan and the report's bins: the scan's counts and the lines
// handed on must be those of the scan and the save reading the file each on its own.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "model/data_type.h"
#include "model/line_reader.h"
#include "model/time_texts.h"
#include "report/judged_lines.h"
#include "run/monitor_report.h"
#include "save/chosen_lines.h"
#include "scan/file_scan.h"
#include "scan/scan_type_list.h"
#include "support/files.h"
#include "support/gtest_checks.h"
#include "support/monitor_lines.h"
#include "support/temp_folder.h"
#include "support/test_folders.h"

namespace {

namespace fs = std::filesystem;

struct ChosenLine {
  std::string date, time, type;
  TableRow values;
  int place = 0;
  bool operator==(const ChosenLine&) const = default;
};

std::vector<ChosenLine> Drain(ChosenLines& lines, std::int64_t& ignored) {
  std::vector<ChosenLine> taken;
  SaveLine line;
  int place = 0;
  while (lines.Next(line, place, ignored)) {
    taken.push_back(
        {std::string(line.dateText), std::string(line.timeText), std::string(line.typeText), line.values, place});
  }
  return taken;
}

struct Scanned {
  FileScanTotals totals;
  std::vector<std::string> types;
  Status end = Status::Ok();
};

void ExpectSameScan(const Scanned& alone, const Scanned& shared) {
  EXPECT_EQ(alone.end.IsOk(), shared.end.IsOk());
  EXPECT_EQ(alone.totals.earliest, shared.totals.earliest);
  EXPECT_EQ(alone.totals.latest, shared.totals.latest);
  EXPECT_EQ(alone.totals.readings, shared.totals.readings);
  EXPECT_EQ(alone.totals.errors, shared.totals.errors);
  EXPECT_EQ(alone.totals.invalid, shared.totals.invalid);
  EXPECT_EQ(alone.totals.firstInvalidLine, shared.totals.firstInvalidLine);
  EXPECT_EQ(alone.totals.lines, shared.totals.lines);
  EXPECT_EQ(alone.types, shared.types);
}

// The file read by the scan alone and by the save alone, then once for both.
// Gives how many chosen lines the file holds.
std::size_t ExpectOneReadingAsTwo(const fs::path& file) {
  SCOPED_TRACE(file.string());
  const std::atomic<bool> never{false};
  const PassSignals passSignals(never);
  const std::vector<TypeKey> keys{TypeKeyOfText("Ct"), TypeKeyOfText("Pn")};

  Scanned alone;
  {
    ScanTypeList types(alone.types);
    MonitorReport report(1);
    const std::atomic<bool> verify{true};
    alone.end = ScanMonitorFile(file, verify, passSignals, types, report, alone.totals);
  }
  std::int64_t aloneIgnored = 0;
  std::vector<ChosenLine> aloneLines;
  {
    LineReader reader;
    EXPECT_TRUE(reader.Open(file).IsOk());
    FileChosenLines lines(reader, keys);
    aloneLines = Drain(lines, aloneIgnored);
  }

  Scanned shared;
  std::int64_t sharedIgnored = 0;
  std::vector<ChosenLine> sharedLines;
  {
    LineReader reader;
    EXPECT_TRUE(reader.Open(file).IsOk());
    ScanTypeList types(shared.types);
    MonitorReport report(1);
    FileLineJudge judge(types, report, shared.totals);
    JudgedChosenLines lines(reader, keys, judge, passSignals, 1);
    sharedLines = Drain(lines, sharedIgnored);
    shared.end = lines.JudgeRest();
  }
  ExpectSameScan(alone, shared);
  EXPECT_EQ(aloneIgnored, sharedIgnored);
  EXPECT_EQ(aloneLines.size(), sharedLines.size());
  EXPECT_TRUE(aloneLines == sharedLines);
  return aloneLines.size();
}

// Reads every monitor file in the folders under root; gives how many chosen lines they hold.
std::size_t ReadEveryFileUnder(const fs::path& root) {
  std::size_t chosen = 0;
  for (const fs::directory_entry& folder : fs::directory_iterator(root)) {
    if (!folder.is_directory()) continue;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.path())) {
      if (!entry.is_regular_file() || entry.path().extension() != ".txt") continue;
      chosen += ExpectOneReadingAsTwo(entry.path());
    }
  }
  return chosen;
}

TEST(JudgedChosenLines, EveryFixtureFileReadOnceAsTheScanAndTheSaveReadItApart) {
  EXPECT_GT(ReadEveryFileUnder(zfstest::DataFolder(".")), 100u);
}

TEST(JudgedChosenLines, EveryRealRecordingReadOnceAsTheScanAndTheSaveReadItApart) {
  ZFS_REQUIRE_REAL_DATA();
  EXPECT_GT(ReadEveryFileUnder(zfstest::RealDataFolder()), 1000u);
}

// Lines of every kind over several of the reader's blocks, so that lines are handed on
// across block ends: the end of the file is tested only after a line was used.
TEST(JudgedChosenLines, ALongFileOfMixedLinesOverSeveralBlocks) {
  zfstest::TempFolder dir;
  std::string text;
  std::int64_t seconds = Date2Seconds("12 Mar 15") + 8 * 3600;
  for (int reading = 0; text.size() < 3 * LineReader::kBlockBytes; ++reading) {
    const DateTimeTexts when = SplitSeconds2String(seconds);
    const std::string index = std::to_string(1000 + reading);
    int line = 0;
    for (const char* type : {"Ct", "Pn", "Rn"}) {
      std::vector<std::string> head{index, when.date, when.time, reading % 97 == 0 ? "3" : "1", "0", "1", "0",
                                    type,  "0",       "0"};
      std::map<int, long long> channels;
      for (int channel = 1; channel <= 32; ++channel) channels[channel] = (reading * 7 + channel * 13 + line) % 1000;
      text += zfstest::MonitorLine(head, channels) + (reading % 2 ? "\r\n" : "\n");
      ++line;
    }
    // Now and then a line of another kind: commas, a bad count, too few fields, time back.
    if (reading % 11 == 0) text += zfstest::TestLine({{8, "Ct"}}, ',') + "\n";
    if (reading % 17 == 0) text += zfstest::TestLine({{8, "Ct"}, {20, "x"}}) + "\n";
    if (reading % 19 == 0) text += "1\t2\t3\n";
    if (reading % 23 == 0) text += zfstest::TestLine({{8, "0"}, {2, "1 Jan 01"}}) + "\n";
    seconds += reading % 29 == 0 ? -30 : 60;
  }
  // A line of the chosen types that ends where the first block does: a filler line before it
  // brings its end there.
  const std::size_t block = LineReader::kBlockBytes;
  std::size_t end = text.rfind("\tCt\t", block - 200);
  end = text.find('\n', end) + 1;
  ASSERT_LT(end + 2, block);
  text.insert(text.rfind('\n', end - 2) + 1, std::string(block - end - 1, 'z') + "\n");
  ASSERT_EQ(text.substr(block - 1, 1), "\n");
  zfstest::WriteFile(dir.Path() / "Monitor1.txt", text);
  zfstest::SetAtRest(dir.Path() / "Monitor1.txt");
  const std::size_t chosen = ExpectOneReadingAsTwo(dir.Path() / "Monitor1.txt");
  EXPECT_GT(chosen, 3000u);
}

}  // namespace
