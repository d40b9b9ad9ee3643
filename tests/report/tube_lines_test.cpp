// A monitor's channels come from its monitor-wide lines: the tube lines of a time stamp
// (column 7 above 0) are merged into its reading but never read, and a file of tube lines
// alone says so instead of showing figures of zeros.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "built_page.h"
#include "report/rhythm_summary.h"

namespace {

namespace fs = std::filesystem;

const fs::path kTubeLines = fs::path(ZFS_TEST_DATA_DIR) / "report-tube-lines";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(TubeLines, FiguresComeFromTheMonitorWideLines) {
  const reporttest::BuiltPage built = reporttest::BuildPage(kTubeLines);
  ASSERT_EQ(built.report.files.size(), 2u);
  const MonitorActivity& wide = built.report.files[0];
  EXPECT_FALSE(wide.tubeLinesOnly);
  EXPECT_EQ(wide.repeatedLines, 30);  // three tube lines a time stamp, whatever their tube
  std::int64_t readings = 0;
  for (int column = 0; column < wide.grid.Columns(); ++column) {
    readings += wide.grid.Readings(column);
    EXPECT_EQ(wide.grid.Count(0, column), 2 * wide.grid.Readings(column)) << "column " << column;
  }
  EXPECT_EQ(readings, 10);
  ASSERT_TRUE(wide.rhythm);
  EXPECT_EQ(wide.rhythm->channels[0].counts, 20);
  EXPECT_EQ(wide.rhythm->minutesWithReadings, 10);

  const std::vector<std::string> rows = Lines(RhythmSummaryCsv(built.report));
  ASSERT_EQ(rows.size(), 1u + 64u);
  EXPECT_EQ(rows[0],
            "monitor,channel,days,counts_per_day,sleep_min_per_day,sleep_light_min_per_day,sleep_dark_min_per_day,"
            "last_count,dead,repeated_lines,remark");
  EXPECT_EQ(rows[1], "1,1,0.0069,2880.00,0.00,,,1 Jan 24  00:10:00,no,30,");
  EXPECT_EQ(rows[33], "2,1,,,,,,,,10,tube lines only");
}

TEST(TubeLines, AFileOfTubeLinesAloneSaysSoInItsPanel) {
  const reporttest::BuiltPage built = reporttest::BuildPage(kTubeLines);
  const MonitorActivity& tubes = built.report.files.at(1);
  EXPECT_TRUE(tubes.tubeLinesOnly);
  const std::size_t section = built.page.find("<section id=\"M2\">");
  ASSERT_NE(section, std::string::npos);
  const std::string panel = built.page.substr(section, built.page.find("</section>", section) - section);
  EXPECT_NE(panel.find("only tube lines of the drawn type"), std::string::npos);
  EXPECT_EQ(panel.find("<svg"), std::string::npos);  // no figures of zeros
}

}  // namespace
