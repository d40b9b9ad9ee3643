// The bundled examples and the real recordings, read through the model as the passes do.
#include <algorithm>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "model/line_reader.h"
#include "model/line_rules.h"
#include "model/monitor_file.h"
#include "model/monitor_line.h"
#include "support/files.h"
#include "support/gtest_checks.h"

namespace {

namespace fs = std::filesystem;

struct FileCounts {
  int lines = 0;
  int invalid = 0;
  int readings = 0;
  int errors = 0;
  int saveIgnored = 0;
};

FileCounts ScanFile(const fs::path& path) {
  FileCounts counts;
  LineReader reader;
  EXPECT_TRUE(reader.Open(path).IsOk()) << path;
  DateMemo memo;
  MonitorReading reading;
  std::int64_t previousTime = 0;
  std::string_view line;
  while (reader.ReadLine(line)) {
    ParseMonitorLine(line, ++counts.lines, memo, reading);
    const ScanLineVerdict verdict = JudgeScanLine(reading, true, previousTime);
    counts.invalid += verdict.invalid;
    counts.readings += verdict.newReading;
    counts.errors += verdict.statusError;
    counts.saveIgnored += !IsSaveLineValid(reading);
  }
  EXPECT_FALSE(reader.Failed());
  return counts;
}

struct ExampleRow {
  int monitor;
  int lines, invalid, readings, errors, saveIgnored;
};

TEST(Examples, EveryFileReadsWithItsPlannedFaultsOnly) {
  const fs::path folder = ZFS_EXAMPLES_DIR;
  const ExampleRow rows[] = {
      {1, 1152, 0, 576, 0, 0},
      // Four bad lines (letters, cut line, earlier time, empty line) and a run of six
      // readings with status 51 (two lines each). The line with letters joins its reading.
      {2, 1156, 4, 576, 12, 3},
      {3, 96 * 34, 0, 96, 0, 0},
      {5, 1152, 0, 576, 0, 0},
      {kLightControllerMonitor, 576, 0, 576, 0, 0},
  };
  for (const ExampleRow& row : rows) {
    SCOPED_TRACE(MonitorBaseName(row.monitor));
    const auto path = FindMonitorFile(folder, row.monitor);
    ASSERT_TRUE(path.has_value());
    const FileCounts counts = ScanFile(*path);
    EXPECT_EQ(counts.lines, row.lines);
    EXPECT_EQ(counts.invalid, row.invalid);
    EXPECT_EQ(counts.readings, row.readings);
    EXPECT_EQ(counts.errors, row.errors);
    EXPECT_EQ(counts.saveIgnored, row.saveIgnored);
  }
}

// The reader finds as many lines in each real recording as it holds LF bytes (all of them
// end their last line), whether the ends are CR LF or LF.
TEST(RealRecordings, ReadLineFindsEveryLine) {
  ZFS_REQUIRE_REAL_DATA();
  const fs::path root = zfstest::RealDataFolder();
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.path().filename().string().rfind("Monitor", 0) != 0) continue;
    SCOPED_TRACE(entry.path().string());
    const std::string bytes = zfstest::ReadFile(entry.path());
    const FileCounts counts = ScanFile(entry.path());
    EXPECT_EQ(counts.lines, std::count(bytes.begin(), bytes.end(), '\n'));
    EXPECT_LT(counts.invalid, counts.lines);
    ++files;
  }
  EXPECT_GT(files, 0);
}

}  // namespace
