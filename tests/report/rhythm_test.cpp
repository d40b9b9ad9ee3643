// Rhythm and sleep figures of a recording whose figures are known by construction: two days
// of one-minute readings of Monitor1 from 1 Jan 24 00:01:00 to 3 Jan 24 00:00:00, lights on
// at 06:00 for 12 hours. Channel 1 counts 1 a minute but for 10 minutes from 10:00 (light)
// and 20 from 22:00 (dark) on the first day and 4 minutes from 12:00 on the second (too
// short for sleep); channel 2 never counts; channel 3 counts 2; channel 4 counts 3 up to
// noon of the first day and never again (dead); channel 5 counts nothing in the first 6
// minutes, then 1; the others count 1. The 05:00 line is written three times.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "built_page.h"
#include "page_picture.h"
#include "report/activity_report.h"
#include "report/actogram_figure.h"
#include "report/file_binning.h"
#include "report/light_phases.h"
#include "report/minute_reader.h"
#include "report/monitor_rhythm.h"
#include "report/overview.h"
#include "report/report_page.h"
#include "report/rhythm_summary.h"
#include "run/monitor_report.h"
#include "run/pass_signals.h"
#include "run/run_state.h"
#include "save/save_context.h"
#include "support/files.h"
#include "support/monitor_lines.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kMinute = 60;
constexpr std::int64_t kJan1 = 757382400;  // 1 Jan 24 00:00:00

// Readings a minute apart, as minutes fed one by one stand for.
constexpr ReadingSteps kMinuteSteps{.readings = 10000, .steps = 9999, .medianStep = 60};

// The line of the reading at the end of minute m (minutes after 1 Jan 24 00:00).
std::string LineAt(int m, const std::map<int, long long>& channels) {
  char date[32];
  char time[32];
  std::snprintf(date, sizeof date, "%d Jan 24", 1 + m / 1440);
  std::snprintf(time, sizeof time, "%02d:%02d:00", m % 1440 / 60, m % 60);
  return zfstest::MonitorLine({std::to_string(m), date, time, "1", "0", "0", "0", "Ct", "0", "0"}, channels) + "\r\n";
}

std::map<int, long long> KnownChannels(int m) {
  const auto within = [&](int from, int count) { return m >= from && m < from + count; };
  std::map<int, long long> channels = zfstest::EveryChannel(1);
  const bool ch1Quiet = within(10 * 60 + 1, 10) || within(22 * 60 + 1, 20) || within(1440 + 12 * 60 + 1, 4);
  channels[1] = ch1Quiet ? 0 : 1;
  channels[2] = 0;
  channels[3] = 2;
  channels[4] = m <= 720 ? 3 : 0;
  channels[5] = m <= 6 ? 0 : 1;
  return channels;
}

void WriteKnownRecording(const fs::path& folder) {
  std::string text;
  for (int m = 1; m <= 2 * 1440; ++m) {
    const std::string line = LineAt(m, KnownChannels(m));
    text += line;
    if (m == 5 * 60) text += line + line;  // one time stamp written three times
  }
  zfstest::WriteFile(folder / "Monitor1.txt", text);
}

using Built = reporttest::BuiltPage;
using reporttest::BuildPage;

ReportRequest LightsOnAtSix() {
  ReportRequest request;
  request.lightsOn = 6 * 3600;
  request.lightSeconds = 12 * 3600;
  return request;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class KnownRhythm : public ::testing::Test {
 protected:
  void SetUp() override { WriteKnownRecording(folder_.Path()); }
  zfstest::TempFolder folder_{"rhythm"};
};

TEST_F(KnownRhythm, SummaryTableGivesTheFiguresOfTheConstruction) {
  const Built built = BuildPage(folder_.Path(), LightsOnAtSix());
  const std::vector<std::string> lines = Lines(RhythmSummaryCsv(built.report));
  ASSERT_EQ(lines.size(), 1u + 32u);
  EXPECT_EQ(lines[0],
            "monitor,channel,days,counts_per_day,sleep_min_per_day,sleep_light_min_per_day,sleep_dark_min_per_day,"
            "last_count,dead,repeated_lines,remark");
  EXPECT_EQ(lines[1], "1,1,2.0000,1423.00,15.00,5.00,10.00,3 Jan 24  00:00:00,no,2,");
  EXPECT_EQ(lines[2], "1,2,2.0000,0.00,1440.00,720.00,720.00,,yes,2,");
  EXPECT_EQ(lines[3], "1,3,2.0000,2880.00,0.00,0.00,0.00,3 Jan 24  00:00:00,no,2,");
  EXPECT_EQ(lines[4], "1,4,2.0000,1080.00,1080.00,540.00,540.00,1 Jan 24  12:00:00,yes,2,");
  EXPECT_EQ(lines[5], "1,5,2.0000,1437.00,3.00,0.00,3.00,3 Jan 24  00:00:00,no,2,");
  EXPECT_EQ(lines[32], "1,32,2.0000,1440.00,0.00,0.00,0.00,3 Jan 24  00:00:00,no,2,");
}

TEST_F(KnownRhythm, ActogramCellsAreTheMeanOfTheLiveChannels) {
  const Built built = BuildPage(folder_.Path(), LightsOnAtSix());
  ASSERT_TRUE(built.report.files.at(0).rhythm);
  const MonitorRhythm& rhythm = *built.report.files[0].rhythm;
  EXPECT_EQ(rhythm.gridStart, kJan1);
  ASSERT_EQ(rhythm.Days(), 2);
  ASSERT_EQ(rhythm.cells.size(), 96u);
  // 30 live channels (2 and 4 are dead); 27 of them count 30 in a cell, channel 3 counts 60.
  EXPECT_DOUBLE_EQ(rhythm.cells[0], 924.0 / 30);  // channel 5 quiet for 6 minutes
  EXPECT_DOUBLE_EQ(rhythm.cells[1], 930.0 / 30);
  EXPECT_DOUBLE_EQ(rhythm.cells[20], 920.0 / 30);  // 10:00, channel 1 quiet for 10 minutes
  EXPECT_DOUBLE_EQ(rhythm.cells[44], 910.0 / 30);  // 22:00, channel 1 quiet for 20 minutes
  EXPECT_DOUBLE_EQ(rhythm.cells[48 + 24], 926.0 / 30);
  // The average day starts at lights-on: 00:00 is 18 hours on, bin 36.
  EXPECT_DOUBLE_EQ(rhythm.dayMean[36], (924.0 / 30 + 930.0 / 30) / 2);
  EXPECT_NEAR(rhythm.daySpread[36], 0.1, 1e-9);
  // 22:00 (bin 32): channel 1 asleep for 20 of the 60 minutes with readings of 30 channels.
  EXPECT_DOUBLE_EQ(rhythm.sleepShare[32], 20.0 / (60 * 30));
}

TEST_F(KnownRhythm, PageDrawsTheActogramAndNamesTheDeadChannels) {
  const Built built = BuildPage(folder_.Path(), LightsOnAtSix());
  const std::string& page = built.page;
  const std::size_t actogram = page.find("class=\"actogram\"");
  ASSERT_NE(actogram, std::string::npos);
  const std::string figure = page.substr(actogram, page.find("</svg>", actogram) - actogram);
  // Two rows of two days, the second without a third day: 96 + 48 bars, each reaching the
  // bottom pixel of its row; the largest cell (31 counts) against an axis of 50.
  const reporttest::RgbPicture picture = reporttest::ReadPng(
      reporttest::PngAfter(figure, "<image class=\"actogram-cells\""));
  ASSERT_EQ(picture.width, 96);
  ASSERT_EQ(picture.height, 2 * kActogramRow);
  int bars = 0;
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 96; ++column) bars += picture.At(column, (row + 1) * kActogramRow - 1) == kBarRgb;
  }
  EXPECT_EQ(bars, 144);
  EXPECT_EQ(picture.At(48, 2 * kActogramRow - 1), 0xffffffu);  // no third day
  EXPECT_NE(figure.find(">50</text>"), std::string::npos);
  EXPECT_NE(figure.find(">1 Jan 24</text>"), std::string::npos);
  EXPECT_NE(figure.find(">2 Jan 24</text>"), std::string::npos);
  EXPECT_NE(page.find("Dead, no count in the last 24 h: ch 2 (no count), ch 4 (last count 1 Jan 24  12:00:00)"),
            std::string::npos);
  EXPECT_NE(page.find("class=\"avgday\""), std::string::npos);
  EXPECT_NE(page.find("class=\"sleep\""), std::string::npos);
  EXPECT_NE(page.find("Light regime as declared: lights on at 06:00 for 12 h"), std::string::npos);
}

TEST_F(KnownRhythm, WithoutARegimeNoPhaseIsShadedAndNoBandDrawn) {
  const Built built = BuildPage(folder_.Path(), ReportRequest{});
  EXPECT_NE(built.page.find("No light regime is known"), std::string::npos);
  EXPECT_EQ(built.page.find("light controller's averaged"), std::string::npos);
  EXPECT_EQ(built.page.find("<g class=\"light\""), std::string::npos);
  EXPECT_EQ(built.page.find("class=\"plit\""), std::string::npos);
  const reporttest::RgbPicture actogram = reporttest::ReadPng(
      reporttest::PngAfter(built.page, "<image class=\"actogram-cells\""));
  ASSERT_GT(actogram.width, 0);
  for (const std::uint32_t rgb : actogram.pixels) {
    EXPECT_TRUE(rgb != kPhaseLitRgb && rgb != kPhaseDarkRgb);
  }
  const std::vector<std::string> lines = Lines(RhythmSummaryCsv(built.report));
  EXPECT_EQ(lines[1], "1,1,2.0000,1423.00,15.00,,,3 Jan 24  00:00:00,no,2,");
  // Each channel's sleep a day drawn whole: channels 1, 2, 4 and 5 sleep.
  const std::size_t title = built.page.find("Sleep per day by channel (minutes), no light regime known");
  ASSERT_NE(title, std::string::npos);
  const std::size_t figure = built.page.rfind("<svg", title);
  const std::size_t bars = built.page.rfind("<path class=\"asleep\" d=\"", title);
  ASSERT_NE(bars, std::string::npos);
  ASSERT_GT(bars, built.page.find("Share of minutes asleep", figure));
  const std::string path = built.page.substr(bars, built.page.find("\"/>", bars) - bars);
  EXPECT_EQ(std::count(path.begin(), path.end(), 'M'), 4);
  EXPECT_EQ(built.page.find("class=\"sleeplight\""), std::string::npos);
}

// With the light controller's minutes read at every whole minute, lit from 06:00 to 17:59,
// every figure is that of the same regime declared: a minute lies in the phase at its start.
TEST_F(KnownRhythm, LightControllerSplitsSleepAsTheSameRegimeDeclared) {
  std::string light;
  for (int m = 1; m <= 2 * 1440; ++m) {
    const int minuteOfDay = m % 1440;
    light += LineAt(m, zfstest::EveryChannel(minuteOfDay >= 6 * 60 && minuteOfDay < 18 * 60 ? 1 : 0));
  }
  zfstest::WriteFile(folder_.Path() / "MonitorLC.txt", light);
  const Built fromController = BuildPage(folder_.Path(), ReportRequest{});
  const Built declared = BuildPage(folder_.Path(), LightsOnAtSix());
  ASSERT_EQ(fromController.report.phases.From(), LightPhases::Source::kLightController);
  EXPECT_EQ(fromController.report.phases.LightsOn(), 6 * 3600);
  EXPECT_EQ(RhythmSummaryCsv(fromController.report), RhythmSummaryCsv(declared.report));
  EXPECT_EQ(Lines(RhythmSummaryCsv(fromController.report)).at(1),
            "1,1,2.0000,1423.00,15.00,5.00,10.00,3 Jan 24  00:00:00,no,2,");
}

// A light controller that never lit says so, and the day starts at midnight.
TEST_F(KnownRhythm, ALightThatNeverWentOnIsNamed) {
  std::string light;
  for (int m = 1; m <= 2 * 1440; ++m) light += LineAt(m, zfstest::EveryChannel(0));
  zfstest::WriteFile(folder_.Path() / "MonitorLC.txt", light);
  const Built built = BuildPage(folder_.Path(), ReportRequest{});
  EXPECT_NE(built.page.find("its light never went on, so every minute is dark; the day of the figures starts at "
                            "midnight"),
            std::string::npos);
  EXPECT_EQ(built.page.find("when its light went on most often"), std::string::npos);
}

// Monitor 2 records the second day only, two minutes apart: its actogram has that one row
// and its channels' sleep cannot be computed; the overview shows that beside monitor 1's
// dead channels and sleep a day.
TEST_F(KnownRhythm, OverviewAndActogramFollowEachMonitorsOwnRecording) {
  std::string text;
  for (int m = 1442; m <= 2 * 1440; m += 2) text += LineAt(m, zfstest::EveryChannel(1));
  zfstest::WriteFile(folder_.Path() / "Monitor2.txt", text);
  const Built built = BuildPage(folder_.Path(), LightsOnAtSix());
  ASSERT_EQ(built.report.files.size(), 2u);
  const MonitorActivity& first = built.report.files[0];
  EXPECT_EQ(GlanceAtChannel(first, 1).state, ChannelState::kDead);
  EXPECT_EQ(GlanceAtChannel(first, 3).state, ChannelState::kDead);
  const ChannelGlance channel1 = GlanceAtChannel(first, 0);
  EXPECT_EQ(channel1.state, ChannelState::kSleep);
  EXPECT_DOUBLE_EQ(channel1.sleepMinutesPerDay, 15.0);
  EXPECT_EQ(GlanceAtChannel(built.report.files[1], 0).state, ChannelState::kSleepNotShown);

  const reporttest::RgbPicture strips = reporttest::ReadPng(
      reporttest::PngAfter(built.page, "<image class=\"ostrips\""));
  ASSERT_EQ(strips.width, 32);
  EXPECT_EQ(strips.At(0, 0), GlanceRgb({.state = ChannelState::kSleep, .sleepMinutesPerDay = 0}));
  EXPECT_EQ(strips.At(1, 0), GlanceRgb({.state = ChannelState::kDead}));
  EXPECT_NE(strips.At(1, 0), strips.At(0, 0));
  EXPECT_EQ(strips.At(31, kStripPixelRows), GlanceRgb({.state = ChannelState::kSleepNotShown}));
  EXPECT_NE(built.page.find("<title>M1: 30 asleep 0\xe2\x80\x93"
                            "3 h a day, 2 dead</title>"),
            std::string::npos);
  EXPECT_NE(built.page.find("<title>M2: 32 sleep not computable</title>"), std::string::npos);

  const std::string section = reporttest::PanelOf(built.page, "M2");
  const std::string actogram = section.substr(section.find("class=\"actogram\""));
  EXPECT_NE(actogram.find(">2 Jan 24</text>"), std::string::npos);
  EXPECT_EQ(actogram.find(">1 Jan 24</text>"), std::string::npos);
  const reporttest::RgbPicture picture = reporttest::ReadPng(
      reporttest::PngAfter(actogram, "<image class=\"actogram-cells\""));
  EXPECT_EQ(picture.height, kActogramRow);
  EXPECT_EQ(picture.At(0, kActogramRow - 1), kBarRgb);     // 2 Jan 00:00, two counts of 1 a channel
  EXPECT_EQ(picture.At(48, kActogramRow - 1), 0xffffffu);  // no 3 Jan
}

// Readings two minutes apart cannot show five quiet minutes in a row; nor can readings 60,
// 60 and 120 s apart of a channel that never moves, though two steps in three are a minute.
TEST(Rhythm, SparseReadingsShowNoSleep) {
  struct Case {
    const char* name;
    std::vector<int> steps;  // minutes from one reading to the next, repeated
    const char* says;
    const char* row;
  };
  const Case cases[] = {
      {.name = "two minutes apart",
       .steps = {2},
       .says = "100.0% of this monitor's 299 steps between readings are longer than a minute (median step 120 s)",
       .row = "3,1,0.2083,0.00,,,,,yes,0,readings too sparse for sleep"},
      {.name = "60, 60 and 120 s apart",
       .steps = {1, 1, 2},
       .says = "33.2% of this monitor's 449 steps between readings are longer than a minute (median step 60 s)",
       .row = "3,1,0.3125,0.00,,,,,yes,0,readings too sparse for sleep"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    const zfstest::TempFolder folder("rhythm-sparse");
    std::string text;
    for (int m = 2, step = 0; m <= 600; m += row.steps[step++ % row.steps.size()]) {
      text += LineAt(m, zfstest::EveryChannel(0));
    }
    zfstest::WriteFile(folder.Path() / "Monitor3.txt", text);
    const Built built = BuildPage(folder.Path(), LightsOnAtSix());
    ASSERT_TRUE(built.report.files.at(0).rhythm);
    EXPECT_FALSE(built.report.files[0].rhythm->sleepShown);
    EXPECT_NE(built.page.find(row.says), std::string::npos);
    EXPECT_EQ(built.page.find("class=\"sleep\""), std::string::npos);
    EXPECT_EQ(Lines(RhythmSummaryCsv(built.report)).at(1), row.row);
  }
}

// A single reading is named as such, not as readings further apart.
TEST(Rhythm, ASingleReadingIsNamed) {
  const zfstest::TempFolder folder("rhythm-single");
  zfstest::WriteFile(folder.Path() / "Monitor3.txt", LineAt(30, zfstest::EveryChannel(1)));
  const Built built = BuildPage(folder.Path(), ReportRequest{});
  EXPECT_NE(built.page.find("this monitor has a single reading of the drawn type"), std::string::npos);
  EXPECT_EQ(built.page.find("further apart"), std::string::npos);
}

// The average day weighs each cell by its minutes with readings: a cell half filled (a gap)
// counts as the rate of its minutes, not as a dip.
TEST(Rhythm, AverageDayWeighsCellsByTheirMinutes) {
  const std::int64_t first = kJan1 + kMinute;
  const MinuteRange range{first, first + (2 * 1440 - 1) * kMinute};
  const LightPhases phases = LightPhases::Declared(0, 86400);
  RhythmCollector collector(range, 1800, phases);
  ChannelCounts counts;
  counts.fill(1);
  for (std::int64_t at = 0; at < 2 * 1440; ++at) {
    const bool gap = at >= 60 && at < 75;  // half of the first day's 01:00 cell
    collector.Minute(first + at * kMinute, gap ? nullptr : &counts);
  }
  const MonitorRhythm rhythm = collector.Finish(kMinuteSteps);
  EXPECT_DOUBLE_EQ(rhythm.cells[2], 15.0);  // the actogram shows the cell's own counts
  EXPECT_DOUBLE_EQ(rhythm.dayMean[2], 30.0);
  EXPECT_DOUBLE_EQ(rhythm.daySpread[2], 0.0);
  EXPECT_DOUBLE_EQ(rhythm.dayMean[3], 30.0);
}

// Minutes fed one by one: the five-minute rule, with breaks by counts and by missing minutes.
TEST(Rhythm, FiveMinuteRule) {
  struct Case {
    const char* name;
    std::string minutes;  // per minute: '0' no count, '1' a count, '-' no reading
    std::int64_t asleep;
  };
  const Case cases[] = {
      {.name = "five quiet minutes", .minutes = "1000001", .asleep = 5},
      {.name = "four are not enough", .minutes = "100001", .asleep = 0},
      {.name = "a missing minute breaks the run", .minutes = "1000-0001", .asleep = 0},
      {.name = "runs at both ends count", .minutes = "00000110000000", .asleep = 12},
      {.name = "two runs", .minutes = "00000100000", .asleep = 10},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    const std::int64_t first = kJan1 + kMinute;
    const MinuteRange range{first, first + static_cast<std::int64_t>(row.minutes.size() - 1) * kMinute};
    const LightPhases phases = LightPhases::Declared(0, 86400);
    RhythmCollector collector(range, 1800, phases);
    for (std::size_t at = 0; at < row.minutes.size(); ++at) {
      ChannelCounts counts{};
      counts[0] = row.minutes[at] == '1' ? 1 : 0;
      collector.Minute(first + static_cast<std::int64_t>(at) * kMinute, row.minutes[at] == '-' ? nullptr : &counts);
    }
    const MonitorRhythm rhythm = collector.Finish(kMinuteSteps);
    EXPECT_EQ(rhythm.channels[0].asleep, row.asleep);
    EXPECT_EQ(rhythm.channels[0].asleepLight, row.asleep);  // all day light
  }
}

// Counts as large as a file can hold wrap in the channel totals, as the minutes' sums and
// the save's bins wrap, instead of overflowing.
TEST(Rhythm, HugeCountsWrapInTheTotals) {
  const std::int64_t first = kJan1 + kMinute;
  const MinuteRange range{first, first + kMinute};
  const LightPhases phases = LightPhases::Declared(0, 86400);
  RhythmCollector collector(range, 1800, phases);
  ChannelCounts counts{};
  counts[0] = std::numeric_limits<std::int64_t>::max();
  counts[1] = std::numeric_limits<std::int64_t>::min();
  collector.Minute(first, &counts);
  collector.Minute(first + kMinute, &counts);
  const MonitorRhythm rhythm = collector.Finish(kMinuteSteps);
  EXPECT_EQ(rhythm.channels[0].counts, -2);  // twice the largest, wrapped
  EXPECT_EQ(rhythm.channels[1].counts, 0);   // twice the lowest, wrapped
}

// Minutes as the save bins them: the last monitor-wide line of a reading counts, its tube
// lines are left unread but repeat its time stamp, and a reading before the minute in hand
// is left out.
TEST(Rhythm, MinuteReaderFollowsTheSavesReadings) {
  const zfstest::TempFolder folder("rhythm-minutes");
  const auto line = [](const char* time, int tube, long long count) {
    return zfstest::MonitorLine({"1", "1 Jan 24", time, "1", "0", "0", std::to_string(tube), "Ct", "0", "0"},
                                {{1, count}}) +
           "\r\n";
  };
  const fs::path file = folder.Path() / "Monitor1.txt";
  zfstest::WriteFile(file, line("00:01:00", 0, 1) + line("00:01:00", 0, 5) + line("00:02:30", 0, 3) +
                               line("00:02:30", 1, 50) + line("00:02:30", 2, 60) + line("00:01:30", 0, 100) +
                               line("00:04:00", 0, 7) + line("00:04:30", 1, 80));
  struct Recorder final : MinuteSink {
    void Minute(std::int64_t, const ChannelCounts* counts) override { seen.push_back(counts ? (*counts)[0] : -1); }
    std::vector<std::int64_t> seen;
  } recorder;
  LineReader reader;
  ASSERT_TRUE(reader.Open(file).IsOk());
  const std::atomic<bool> cancel{false};
  MinuteFindings findings;
  const MinuteRange range{kJan1 + kMinute, kJan1 + 5 * kMinute};
  ASSERT_TRUE(ReadMinutes(reader, TypeKeyOfText("Ct"), range, cancel, recorder, findings).IsOk());
  EXPECT_EQ(recorder.seen, (std::vector<std::int64_t>{5, -1, 3, 7, -1}));
  EXPECT_EQ(findings.repeatedLines, 3);
  EXPECT_EQ(findings.tubeLines, 3);
  EXPECT_EQ(findings.steps.readings, 4);
  EXPECT_EQ(findings.steps.longSteps, 2);
  EXPECT_EQ(findings.steps.steps, 2);  // none of a minute or less
  EXPECT_EQ(findings.steps.medianStep, 90);
}

// A report reads each file once: the minutes ride on the bin loop's reading of the cells
// and take the lines after its last bin too, so they equal the minutes read alone.
TEST(Rhythm, MinutesReadWithTheCellsEqualTheMinutesReadAlone) {
  const zfstest::TempFolder folder("rhythm-one-reading");
  const auto line = [](const char* time, int tube, const char* type, long long count) {
    return zfstest::MonitorLine({"1", "1 Jan 24", time, "1", "0", "0", std::to_string(tube), type, "0", "0"},
                                {{1, count}}) +
           "\r\n";
  };
  const fs::path file = folder.Path() / "Monitor1.txt";
  zfstest::WriteFile(file, line("00:01:00", 0, "Ct", 1) + line("00:01:00", 0, "Pn", 9) + line("00:01:00", 0, "Ct", 5) +
                               line("00:02:30", 1, "Ct", 2) + line("00:04:00", 0, "Ct", 7) +
                               line("00:09:00", 0, "Ct", 4) + line("00:09:00", 0, "Ct", 6) +
                               line("00:20:00", 0, "Pn", 8) + line("00:20:00", 0, "Ct", 1));
  struct Recorder final : MinuteSink {
    void Minute(std::int64_t, const ChannelCounts* counts) override { seen.push_back(counts ? (*counts)[0] : -1); }
    std::vector<std::int64_t> seen;
  };
  const MinuteRange range{kJan1 + kMinute, kJan1 + 30 * kMinute};
  Recorder alone;
  MinuteFindings aloneFindings;
  {
    LineReader reader;
    ASSERT_TRUE(reader.Open(file).IsOk());
    const std::atomic<bool> cancel{false};
    ASSERT_TRUE(ReadMinutes(reader, TypeKeyOfText("Ct"), range, cancel, alone, aloneFindings).IsOk());
  }
  // The cells stop at 00:05:00, long before the file's last line.
  const ReportLayout layout = ChooseReportLayout(kJan1 + kMinute, kJan1 + 5 * kMinute, kMinute, kMinute);
  std::vector<std::string> types{"Ct"};
  SaveContext context = NormaliseOutputTypes(types, false);
  context.monitorWideOnly = true;  // as the report reads
  const std::atomic<bool> notCancelled{false};
  const PassSignals passSignals(notCancelled);
  MonitorReport counts(1);
  const auto tools = std::make_unique<BinTools>();
  ActivityGrid grid;
  Recorder together;
  MinuteFindings findings;
  MinuteLines minutes(range, together, findings);
  ASSERT_EQ(BinFileCells(passSignals, context, layout, 1, file, counts, *tools, grid, &minutes), "");
  EXPECT_EQ(grid.Count(0, 0), 5);  // the reading's last Ct line
  EXPECT_EQ(grid.Count(0, 3), 7);
  ASSERT_EQ(together.seen.size(), 30u);
  EXPECT_EQ(together.seen, alone.seen);
  EXPECT_EQ(together.seen[8], 6);
  EXPECT_EQ(together.seen[19], 1);
  EXPECT_EQ(findings.repeatedLines, 2);
  EXPECT_EQ(findings.repeatedLines, aloneFindings.repeatedLines);
  EXPECT_EQ(findings.steps.steps, aloneFindings.steps.steps);
  EXPECT_EQ(findings.steps.longSteps, aloneFindings.steps.longSteps);
  EXPECT_EQ(findings.steps.longSteps, 3);  // the 00:02:30 tube line is no reading
  EXPECT_EQ(findings.tubeLines, 1);
}

TEST(Rhythm, LightControllerMinutesCarryTheirStateAndGiveTheLightsOnTime) {
  // Minutes from 05:58: unknown, dark, lit from 06:00, unknown (still lit), dark, lit again at 06:05.
  // A minute lies in the phase its readings ended in before it: 06:00-06:01 is the first lit one.
  const std::int64_t first = kJan1 + 5 * 3600 + 58 * kMinute;
  const LightPhases phases = LightPhases::FromMinutes(first, {-1, 0, 1, -1, 0, 0, 0, 1});
  ASSERT_EQ(phases.From(), LightPhases::Source::kLightController);
  EXPECT_FALSE(phases.IsLightMinute(first));                // the first known state reaches back
  EXPECT_FALSE(phases.IsLightMinute(first + 2 * kMinute));  // 05:59-06:00, its lit reading at its end
  EXPECT_TRUE(phases.IsLightMinute(first + 3 * kMinute));
  EXPECT_TRUE(phases.IsLightMinute(first + 4 * kMinute));
  EXPECT_FALSE(phases.IsLightMinute(first + 5 * kMinute));
  EXPECT_FALSE(phases.IsLightMinute(first + 7 * kMinute));
  EXPECT_TRUE(phases.IsLightMinute(first + 8 * kMinute));
  EXPECT_TRUE(phases.IsLightMinute(first + 20 * kMinute));  // the last state holds on
  EXPECT_EQ(phases.LitMinutes(first, 9), 3);
  EXPECT_EQ(phases.LightsOn(), 6 * 3600);  // the earlier of two times seen once each
  EXPECT_TRUE(phases.LightWentOn());
  EXPECT_EQ(LightPhases::FromMinutes(first, {-1, -1}).From(), LightPhases::Source::kNone);
  const LightPhases dark = LightPhases::FromMinutes(first, {0, -1, 0});
  EXPECT_FALSE(dark.LightWentOn());
  EXPECT_FALSE(dark.AnyLight());
  EXPECT_EQ(dark.LightsOn(), 0);
  const LightPhases alwaysLit = LightPhases::FromMinutes(first, {1, 1});
  EXPECT_FALSE(alwaysLit.LightWentOn());
  EXPECT_TRUE(alwaysLit.AnyLight());
}

// Both sources put a minute at a light change in the phase at its start.
TEST(Rhythm, LightControllerAndDeclaredRegimeSplitMinutesAlike) {
  // One reading a minute at its end, over two days; lit from the 07:00 reading to the 18:59 one.
  const std::int64_t first = kJan1 + kMinute;
  std::vector<signed char> minutes;
  for (int at = 0; at < 2 * 1440; ++at) {
    const int readingMinute = (at + 1) % 1440;  // the reading at the minute's end
    minutes.push_back(readingMinute >= 7 * 60 && readingMinute < 19 * 60 ? 1 : 0);
  }
  const LightPhases controller = LightPhases::FromMinutes(first, minutes);
  const LightPhases declared = LightPhases::Declared(7 * 3600, 12 * 3600);
  EXPECT_EQ(controller.LightsOn(), declared.LightsOn());
  for (std::int64_t at = 1; at < 2 * 1440; ++at) {
    const std::int64_t end = first + at * kMinute;
    ASSERT_EQ(controller.IsLightMinute(end), declared.IsLightMinute(end)) << "minute ending " << at + 1;
  }
  EXPECT_FALSE(declared.IsLightMinute(kJan1 + 7 * 3600));  // 06:59-07:00
  EXPECT_TRUE(declared.IsLightMinute(kJan1 + 7 * 3600 + kMinute));
  EXPECT_EQ(controller.LitMinutes(first + kMinute, 1440), declared.LitMinutes(first + kMinute, 1440));
}

}  // namespace
