// A report bins each file in the reading that scans it, by the layout the first and last
// lines of the files suggest. Whatever the rest of the files holds, the report must be the
// one that binning every file again by the final layout gives: the files whose layout the
// scans changed are binned a second time, the others only once.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "model/monitor_format.h"
#include "model/time_texts.h"
#include "report/activity_report.h"
#include "report/file_reading.h"
#include "report/rhythm_checks.h"
#include "run/monitor_report.h"
#include "run/run_state.h"
#include "save/save_context.h"
#include "support/files.h"
#include "support/monitor_lines.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kDay = 86400;
const std::int64_t kStart = Date2Seconds("12 Mar 15");

struct MadeFile {
  std::string name;
  std::int64_t spacing = 60;
  std::int64_t readings = 2 * 1440;
  std::int64_t ctFrom = 0;       // the first reading with a Ct line (every reading has a Pn line)
  std::int64_t farReading = -1;  // this reading lies 30 days later than its place
  bool light = false;            // light channels lit from 07:00 to 19:00
  const char* lineEnd = "\n";
};

std::string FileText(const MadeFile& made) {
  std::string text;
  for (std::int64_t reading = 0; reading < made.readings; ++reading) {
    std::int64_t seconds = kStart + reading * made.spacing;
    if (reading == made.farReading) seconds += 30 * kDay;
    const DateTimeTexts when = SplitSeconds2String(seconds);
    std::vector<const char*> types{"Pn"};
    if (reading >= made.ctFrom) types.insert(types.begin(), "Ct");
    for (const char* type : types) {
      std::map<int, long long> channels;
      const std::int64_t hour = seconds % kDay / 3600;
      for (int channel = 1; channel <= kChannelCount; ++channel) {
        if (made.light) {
          channels[channel] = channel <= kLightChannels && hour >= 7 && hour < 19 ? 50 : 0;
        } else {
          // Quiet stretches of a few minutes now and then, so that sleep is found.
          channels[channel] = (reading / 7 + channel) % 5 == 0 ? 0 : (reading * 13 + channel * 7) % 40;
        }
      }
      text += zfstest::MonitorLine(
                  {std::to_string(reading + 1), when.date, when.time, "1", "0", "1", "0", type, "0", "0"}, channels) +
              made.lineEnd;
    }
  }
  return text;
}

void ExpectSameGrid(const ActivityGrid& a, const ActivityGrid& b) {
  ASSERT_EQ(a.Columns(), b.Columns());
  for (int column = 0; column < a.Columns(); ++column) {
    EXPECT_EQ(a.Readings(column), b.Readings(column));
    EXPECT_EQ(a.ErrorReadings(column), b.ErrorReadings(column));
    EXPECT_EQ(a.Bins(column), b.Bins(column));
    EXPECT_EQ(a.LitBins(column), b.LitBins(column));
    for (int channel = 0; channel < kChannelCount; ++channel)
      EXPECT_EQ(a.Count(channel, column), b.Count(channel, column));
  }
}

void ExpectSameRhythm(const std::optional<MonitorRhythm>& a, const std::optional<MonitorRhythm>& b) {
  ASSERT_EQ(a.has_value(), b.has_value());
  if (a) reporttest::ExpectSameFigures(*a, *b);
}

// Every file of the report binned again by its final layout, the light controller first.
ActivityReport BinnedAgain(const ActivityReport& built, bool declared) {
  ActivityReport again = built;
  if (!declared) again.phases = LightPhases{};
  std::vector<std::string> types{built.drawnType};
  const SaveContext context = NormaliseOutputTypes(types, false);
  const std::atomic<bool> never{false};
  const PassSignals passSignals(never);
  FileBinning binning(passSignals, again, context, declared, 1);
  for (const bool lightController : {true, false}) {
    for (MonitorActivity& activity : again.files) {
      if ((activity.monitor == kLightControllerMonitor) != lightController) continue;
      activity.grid = ActivityGrid();
      activity.ownLight = ActivityGrid();
      activity.rhythm.reset();
      activity.quiet = QuietChannels{};
      activity.repeatedLines = 0;
      MonitorReport counts(activity.monitor);
      binning.Run(activity, counts, 0);
    }
  }
  return again;
}

struct ReadingCase {
  const char* name;
  std::vector<MadeFile> files;
  bool declared = false;
  std::set<int> readAgain;  // the monitors binned in a second reading, after their scan
};

TEST(ReportReading, EveryFileBinnedAsByTheFinalLayout) {
  const MadeFile one{.name = "Monitor1.txt"};
  const MadeFile two{.name = "Monitor2.txt"};
  const MadeFile three{.name = "Monitor3.txt"};
  const MadeFile light{.name = "MonitorLC.txt", .light = true};
  const ReadingCase cases[] = {
      {.name = "the first and last lines tell the layout", .files = {one, two, light}, .readAgain = {}},
      {.name = "declared phases", .files = {one, two, light}, .declared = true, .readAgain = {}},
      {.name = "lines ended by CR alone", .files = {{.name = "Monitor1.txt", .lineEnd = "\r"}}, .readAgain = {}},
      {.name = "lines ended by CR LF", .files = {{.name = "Monitor1.txt", .lineEnd = "\r\n"}}, .readAgain = {}},
      {.name = "a reading far later in the middle of a file",
       .files = {one, {.name = "Monitor2.txt", .farReading = 1500}, light},
       .readAgain = {1, 2, kLightControllerMonitor}},
      {.name = "the light controller's span is longer",
       .files = {one, two, {.name = "MonitorLC.txt", .farReading = 1500, .light = true}},
       .readAgain = {1, 2, kLightControllerMonitor}},
      {.name = "Ct only after the first lines",
       .files = {{.name = "Monitor1.txt", .ctFrom = 1000}, {.name = "Monitor2.txt", .ctFrom = 1000}},
       .readAgain = {1, 2}},
      {.name = "a monitor of sparse readings takes the light in its own columns",
       .files = {one, {.name = "Monitor2.txt", .spacing = 600, .readings = 2 * 144}, three, light},
       .readAgain = {2, kLightControllerMonitor}},  // the light again in the monitor's columns
      {.name = "a monitor of sparse readings with declared phases",
       .files = {one, {.name = "Monitor2.txt", .spacing = 600, .readings = 2 * 144}, three, light},
       .declared = true,
       .readAgain = {}},
  };
  for (const ReadingCase& row : cases) {
    SCOPED_TRACE(row.name);
    zfstest::TempFolder dir;
    for (const MadeFile& file : row.files) {
      zfstest::WriteFile(dir.Path() / file.name, FileText(file));
      zfstest::SetAtRest(dir.Path() / file.name);
    }
    RunState state;
    OpenRunState(state, "\n");
    // Where each binning of a file began: in the reading that scans it (before its last
    // line was scanned) or in a reading of its own after the scan.
    std::map<int, std::int64_t> scannedLines;
    std::map<int, std::vector<std::int64_t>> linesAtFirstBin;
    std::mutex guard;
    PassHooks hooks;
    hooks.afterScanLine = [&](int monitor, std::int64_t line) {
      const std::lock_guard lock(guard);
      scannedLines[monitor] = line;
    };
    hooks.afterSaveBin = [&](int monitor, std::int64_t bins) {
      const std::lock_guard lock(guard);
      if (bins == 1) linesAtFirstBin[monitor].push_back(scannedLines[monitor]);
    };
    ReportRequest request;
    if (row.declared) {
      request.lightsOn = 7 * 3600;
      request.lightSeconds = 12 * 3600;
    }
    ActivityReport built;
    request.folder = dir.Path();
    request.monitors = {1, kMonitorCount};
    request.workerCount = 2;
    ASSERT_EQ(BuildActivityReport(request, PassSignals(state.ThreadKill, hooks), state.Output(), built).result,
              PassResult::kComplete);
    ASSERT_EQ(built.files.size(), row.files.size());
    for (const MonitorActivity& activity : built.files) {
      SCOPED_TRACE(activity.monitor);
      const std::vector<std::int64_t>& starts = linesAtFirstBin[activity.monitor];
      ASSERT_FALSE(starts.empty());
      // The scanning reading bins a file at most once, and first.
      EXPECT_LT(starts.front(), activity.totals.lines);
      if (row.readAgain.count(activity.monitor)) {
        ASSERT_EQ(starts.size(), 2u);
        EXPECT_EQ(starts.back(), activity.totals.lines);
      } else {
        EXPECT_EQ(starts.size(), 1u);
      }
    }
    const ActivityReport again = BinnedAgain(built, row.declared);
    for (std::size_t file = 0; file < built.files.size(); ++file) {
      const MonitorActivity& first = built.files[file];
      const MonitorActivity& second = again.files[file];
      SCOPED_TRACE(first.monitor);
      EXPECT_EQ(first.failure, "");
      EXPECT_EQ(first.failure, second.failure);
      ExpectSameGrid(first.grid, second.grid);
      ExpectSameGrid(first.ownLight, second.ownLight);
      EXPECT_EQ(first.quiet.channels, second.quiet.channels);
      EXPECT_EQ(first.quiet.recentReadings, second.quiet.recentReadings);
      EXPECT_EQ(first.repeatedLines, second.repeatedLines);
      ExpectSameRhythm(first.rhythm, second.rhythm);
      if (first.monitor != kLightControllerMonitor) {
        ASSERT_TRUE(first.rhythm.has_value());
        EXPECT_GT(first.rhythm->minutesWithReadings, 0);
      }
    }
    EXPECT_EQ(built.phases.From(), again.phases.From());
    EXPECT_EQ(built.phases.LightsOn(), again.phases.LightsOn());
  }
}

}  // namespace
