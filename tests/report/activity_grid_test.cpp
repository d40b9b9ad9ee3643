// The cells of a report are the save's own bins: a column equals the sum of its bins in a
// monitor file that a save of the same settings writes.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../save/save_test_support.h"
#include "model/monitor_line.h"
#include "model/time_texts.h"
#include "report/activity_report.h"
#include "run/run_state.h"
#include "save/save_pass.h"
#include "support/monitor_lines.h"

namespace {

namespace fs = std::filesystem;

// The columns' channel sums of a saved monitor file, binned into the report's columns.
ActivityGrid GridOfSavedFile(const std::string& text, const ReportLayout& layout) {
  ActivityGrid grid(layout.columns);
  std::stringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> fields = zfstest::SplitFields(line);
    EXPECT_EQ(fields.size(), 42u);
    if (fields.size() != 42u) continue;
    const std::int64_t binEnd = Date2Seconds(fields[1]) + TimeTextSeconds(fields[2]);
    TableRow row{};
    for (int c = 10; c < 42; ++c) row[c] = std::stoll(fields[c]);
    grid.AddBin(layout.ColumnOfBinEnd(binEnd), 1, 0, row);
  }
  return grid;
}

struct SaveCase {
  const char* name;
  fs::path folder;
  std::int64_t binLength;
  std::string type;
  // A monitor whose time stamps hold tube lines of the type: a Monitor-mode save takes a
  // time stamp's last line, the report its monitor-wide line (the tube-line test covers it).
  int withTubeLines = 0;
};

TEST(ActivityGrid, ColumnsEqualTheBinsOfASavedMonitorFile) {
  const SaveCase cases[] = {
      {.name = "examples merged three bins a column",
       .folder = ZFS_EXAMPLES_DIR,
       .binLength = 60,
       .type = "Ct",
       .withTubeLines = 3},
      {.name = "examples one bin a column", .folder = ZFS_EXAMPLES_DIR, .binLength = 0, .type = "Pn"},
      {.name = "save fixture", .folder = fs::path(ZFS_TEST_DATA_DIR) / "save-basic", .binLength = 1, .type = "Ct"},
  };
  for (const SaveCase& row : cases) {
    SCOPED_TRACE(row.name);
    RunState state;
    OpenRunState(state, "\n");
    ReportRequest request;
    request.folder = row.folder;
    request.monitors = {1, 120};
    request.binLength = row.binLength;
    request.types = {row.type};
    ActivityReport report;
    ASSERT_EQ(BuildActivityReport(request, PassSignals(state.ThreadKill), state.Output(), report).result,
              PassResult::kComplete);
    EXPECT_LE(report.layout.columns, kMaxReportColumns);
    for (const MonitorActivity& file : report.files) {
      if (file.monitor == 121 || file.monitor == row.withTubeLines) continue;
      // A monitor drawn in bins of its own equals a save at its own bins.
      const ReportLayout& layout = file.layout;
      auto save = savetest::MakeSaveState(row.folder, "unused");
      save->choices.bins.startTime = layout.startTime;
      save->choices.bins.stopTime = layout.stopTime;
      save->choices.bins.binLength = layout.binLength;
      save->choices.outputTypes = {row.type};
      save->choices.typeInFileName = false;
      zfstest::MemoryFolder saved;
      ASSERT_EQ(savetest::SaveInto(*save, saved).result, PassResult::kComplete);
      char name[16];
      std::snprintf(name, sizeof name, "RunAM%03d.txt", file.monitor);
      SCOPED_TRACE(name);
      ASSERT_EQ(saved.files.count(name), 1u);
      const ActivityGrid expected = GridOfSavedFile(saved.files[name], layout);
      ASSERT_EQ(file.grid.Columns(), expected.Columns());
      int differences = 0;
      for (int column = 0; column < layout.columns; ++column) {
        for (int channel = 0; channel < kChannelCount; ++channel) {
          if (file.grid.Count(channel, column) != expected.Count(channel, column)) ++differences;
        }
      }
      EXPECT_EQ(differences, 0);
    }
  }
}

struct QuietCase {
  const char* name;
  std::int64_t spanHours;
  std::int64_t countAtHour;  // hour (from the start) of the one count of channel 1; -1: none
  bool quiet;
};

// A channel is quiet when it has no count over the last 24 hours of the span, or over the
// whole span when it is shorter.
TEST(ActivityGrid, QuietChannelsLookAtTheLastDay) {
  const QuietCase cases[] = {
      {.name = "count in the last day", .spanHours = 48, .countAtHour = 30, .quiet = false},
      {.name = "count only before the last day", .spanHours = 48, .countAtHour = 10, .quiet = true},
      {.name = "short span, count at the start", .spanHours = 5, .countAtHour = 0, .quiet = false},
      {.name = "never a count", .spanHours = 5, .countAtHour = -1, .quiet = true},
  };
  for (const QuietCase& row : cases) {
    SCOPED_TRACE(row.name);
    const ReportLayout layout = ChooseReportLayout(0, row.spanHours * 3600, 3600, 0);
    ActivityGrid grid(layout.columns);
    for (int column = 0; column < layout.columns; ++column) {
      TableRow values{};
      values[kFirstChannelColumn + 1] = 1;  // channel 2 always counts
      if (column == row.countAtHour) values[kFirstChannelColumn] = 1;
      grid.AddBin(column, 1, 0, values);
    }
    const QuietChannels quiet = FindQuietChannels(grid, layout);
    EXPECT_TRUE(quiet.recentReadings);
    const bool channel1Quiet = !quiet.channels.empty() && quiet.channels.front() == 0;
    EXPECT_EQ(channel1Quiet, row.quiet);
    EXPECT_EQ(quiet.channels.size(), row.quiet ? 31u : 30u);  // 3..32 never count
  }
}

TEST(ActivityGrid, NoReadingsInTheLastDayListsNoChannel) {
  const ReportLayout layout = ChooseReportLayout(0, 72 * 3600, 3600, 0);
  ActivityGrid grid(layout.columns);
  grid.AddBin(0, 1, 0, TableRow{});
  const QuietChannels quiet = FindQuietChannels(grid, layout);
  EXPECT_FALSE(quiet.recentReadings);
  EXPECT_TRUE(quiet.channels.empty());
}

}  // namespace
