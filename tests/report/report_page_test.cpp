// The page of a fixture whose cells are known by hand (tests/data/report-known-cells), read
// back from its SVG. Monitor1, type Ct, 60 s bins from 5 Mar 24 09:00:00 to 09:05:00:
// channel 1 holds 5, 3, no readings, 7 (status 2), 3 (two readings), 4; the last reading
// gives channels 2 to 31 a count of 1, and channel 32 counts only in a Pn line, which is
// not drawn. A status 0 line is an error for the scan only; line 3 is cut short. The light
// controller is on, on, off, off, without a reading, on. The cells are read back from their
// picture, the light band and the error strip from their SVG paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>
#include <memory>
#include <regex>
#include <set>
#include <string>

#include <unistd.h>

#include "built_page.h"
#include "model/monitor_file.h"
#include "page_markup.h"
#include "page_picture.h"
#include "report/activity_report.h"
#include "report/colour_scale.h"
#include "report/overview.h"
#include "report/report_page.h"
#include "run/run_state.h"
#include "support/files.h"
#include "support/monitor_lines.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using reporttest::Between;
using reporttest::CellClasses;
using reporttest::DecodeCellPicture;
using reporttest::DecodeRuns;
using reporttest::PanelOf;
using reporttest::XmlProblem;

const fs::path kKnownCells = fs::path(ZFS_TEST_DATA_DIR) / "report-known-cells";

using Built = reporttest::BuiltPage;

// A run over the known-cells fixture, monitors 1 to last: the request of its report.
ReportRequest OpenOnKnownCells(RunState& state, int last) {
  OpenRunState(state, "\n");
  ReportRequest request;
  request.folder = kKnownCells;
  request.monitors = {1, last};
  return request;
}
using reporttest::BuildPage;

TEST(ReportPage, KnownCellsAreDrawnAsCountedByHand) {
  const Built built = BuildPage(kKnownCells);
  ASSERT_EQ(XmlProblem(built.page), "");
  EXPECT_EQ(built.report.layout.binLength, 60);
  EXPECT_EQ(built.report.layout.columns, 6);
  EXPECT_EQ(built.report.drawnType, "Ct");

  const std::string panel = PanelOf(built.page, "M1");
  ASSERT_FALSE(panel.empty());
  const CellClasses cells = DecodeCellPicture(panel);
  const std::int64_t maxCount = 7;
  const auto level = [&](std::int64_t count) { return "a" + std::to_string(ActivityLevel(count, maxCount)); };
  const std::string gap = "gap";
  const std::vector<std::string> channel1 = {level(5), level(3), gap, level(7), level(3), level(4)};
  const std::vector<std::string> channel2 = {level(1), level(0), gap, level(0), level(0), level(1)};
  const std::vector<std::string> channel3 = {level(0), level(0), gap, level(2), level(0), level(1)};
  const std::vector<std::string> channel32 = {level(0), level(0), gap, level(0), level(0), level(0)};
  for (int column = 0; column < 6; ++column) {
    SCOPED_TRACE(column);
    EXPECT_EQ(cells.at({0, column}), channel1[column]);
    EXPECT_EQ(cells.at({1, column}), channel2[column]);
    EXPECT_EQ(cells.at({2, column}), channel3[column]);
    EXPECT_EQ(cells.at({31, column}), channel32[column]);
  }
  EXPECT_EQ(cells.size(), 32u * 6u);  // every cell once

  const CellClasses errors = DecodeRuns(Between(panel, "<g class=\"errors\"", "</g>"));
  EXPECT_EQ(errors, (CellClasses{{{0, 3}, "err"}}));  // status 0 is no error in the bins

  const CellClasses light = DecodeRuns(Between(panel, "<g class=\"light\"", "</g>"));
  EXPECT_EQ(
      light,
      (CellClasses{
          {{0, 0}, "lit"}, {{0, 1}, "lit"}, {{0, 2}, "dark"}, {{0, 3}, "dark"}, {{0, 4}, "nolight"}, {{0, 5}, "lit"}}));

  EXPECT_NE(panel.find(">ch 32: no counts</text>"), std::string::npos);
  EXPECT_EQ(panel.find(">ch 31: no counts</text>"), std::string::npos);
  // The axis is labelled in the log's texts.
  EXPECT_NE(panel.find(">5 Mar 24</text>"), std::string::npos);
  EXPECT_NE(panel.find(">09:00:00</text>"), std::string::npos);
}

TEST(ReportPage, SummaryGivesTheScanLogsNumbers) {
  const Built built = BuildPage(kKnownCells);
  const std::string row = Between(built.page, "<tr><td><a href=\"#M1\">M1</a></td>", "</tr>");
  // M1:  5 Mar 24  09:00:00 ... 5 Mar 24  09:05:00   2 / 6 / 1 (Line 3)
  EXPECT_EQ(row,
            "<td>5 Mar 24  09:00:00</td><td>5 Mar 24  09:05:00</td><td class=\"n\">2</td><td class=\"n\">6</td>"
            "<td class=\"n\">1</td><td class=\"n\">3</td><td>Ct, Pn</td><td>32</td><td class=\"n\">0</td>");
  EXPECT_NE(built.page.find("<tr><td>LC</td><td>5 Mar 24  09:00:00</td>"), std::string::npos);
}

TEST(ReportPage, ChecksEveryLineWhateverTheVerifyBoxSays) {
  RunState state;
  const ReportRequest request = OpenOnKnownCells(state, 120);
  state.VerifyFlag.store(false);
  ActivityReport report;
  ASSERT_EQ(BuildActivityReport(request, PassSignals(state.ThreadKill), state.Output(), report).result,
            PassResult::kComplete);
  // The errors and data types of a checked scan, and the box left as it was.
  const std::string row = Between(ActivityReportPage(report), "<tr><td><a href=\"#M1\">M1</a></td>", "</tr>");
  EXPECT_NE(row.find("<td class=\"n\">2</td><td class=\"n\">6</td><td class=\"n\">1</td>"), std::string::npos) << row;
  EXPECT_NE(row.find("<td>Ct, Pn</td>"), std::string::npos) << row;
  EXPECT_FALSE(state.VerifyFlag.load());
}

TEST(ReportPage, ARangeGivenRedrawsTheSameBinsAndGapsAround) {
  ReportRequest request;
  request.first = 762944400 - 120;  // 08:58:00, two bins before the data
  request.last = 762944400 + 300;
  request.binLength = 60;
  const Built built = BuildPage(kKnownCells, request);
  ASSERT_EQ(built.report.layout.columns, 8);
  const CellClasses cells = DecodeCellPicture(PanelOf(built.page, "M1"));
  EXPECT_EQ(cells.at({0, 0}), "gap");
  EXPECT_EQ(cells.at({0, 1}), "gap");
  EXPECT_EQ(cells.at({0, 2}), "a" + std::to_string(ActivityLevel(5, 7)));
  EXPECT_EQ(cells.at({0, 5}), "a" + std::to_string(ActivityLevel(7, 7)));
}

// A folder name from outside is text, never markup; bytes that are not UTF-8 cannot break
// the page either.
TEST(ReportPage, OddFolderNamesAndTypesStayText) {
  const zfstest::TempFolder root("report-page");
  const fs::path folder = root.Path() / "a&b<c>\"d\xff";
  fs::create_directories(folder);
  fs::copy_file(kKnownCells / "Monitor1.txt", folder / "Monitor1.txt");
  zfstest::WriteFile(folder / "Monitor2.txt",
                     zfstest::MonitorLine({"1", "5 Mar 24", "09:00:00", "1", "0", "0", "0", "<b>&\x01", "0", "0"},
                                          zfstest::EveryChannel(1)) +
                         "\r\n");
  const Built built = BuildPage(folder);
  EXPECT_EQ(XmlProblem(built.page), "");
  EXPECT_NE(built.page.find("a&amp;b&lt;c&gt;&quot;d&#xFFFD;"), std::string::npos);
  EXPECT_NE(built.page.find("&lt;b&gt;&amp;&#xFFFD;"), std::string::npos);
}

// Readings 131 s apart would leave every fifteenth 120 s bin empty; the default bin is long
// enough that a regular recording shows no gaps.
TEST(ReportPage, DefaultBinLeavesRegularReadingsWithoutGaps) {
  const zfstest::TempFolder temp("report-spacing");
  const fs::path& folder = temp.Path();
  std::string text;
  for (int reading = 0; reading < 40; ++reading) {
    const int seconds = 9 * 3600 + 131 * reading;
    char time[16];
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    text += zfstest::MonitorLine({std::to_string(reading), "5 Mar 24", time, "1", "0", "0", "0", "Ct", "0", "0"},
                                 zfstest::EveryChannel(1)) +
            "\r\n";
  }
  zfstest::WriteFile(folder / "Monitor4.txt", text);
  const Built built = BuildPage(folder);
  EXPECT_EQ(built.report.layout.binLength, 180);
  const CellClasses cells = DecodeCellPicture(PanelOf(built.page, "M4"));
  ASSERT_EQ(cells.size(), 32u * built.report.layout.columns);
  for (const auto& [cell, cls] : cells) EXPECT_NE(cls, "gap") << cell.second;
}

// A monitor read every 30 minutes beside monitors read every minute gets bins of its own,
// so that its regular readings show no gaps between them.
TEST(ReportPage, SparseMonitorIsDrawnInBinsOfItsOwn) {
  const zfstest::TempFolder temp("report-own-bins");
  const auto write = [&](const char* name, int step) {
    std::string text;
    for (int minute = step; minute <= 600; minute += step) {
      char time[32];
      std::snprintf(time, sizeof time, "%02d:%02d:00", minute / 60, minute % 60);
      text += zfstest::MonitorLine({std::to_string(minute), "5 Mar 24", time, "1", "0", "0", "0", "Ct", "0", "0"},
                                   zfstest::EveryChannel(1)) +
              "\r\n";
    }
    zfstest::WriteFile(temp.Path() / name, text);
  };
  write("Monitor1.txt", 1);
  write("Monitor2.txt", 1);
  write("Monitor3.txt", 30);
  const Built built = BuildPage(temp.Path());
  ASSERT_EQ(built.report.layout.binLength, 60);
  const MonitorActivity& sparse = built.report.files.at(2);
  ASSERT_EQ(sparse.monitor, 3);
  EXPECT_EQ(sparse.layout.binLength, 1800);
  const std::string panel = PanelOf(built.page, "M3");
  EXPECT_NE(panel.find("Drawn in bins of 1800 s"), std::string::npos);
  const CellClasses cells = DecodeCellPicture(panel);
  ASSERT_EQ(cells.size(), 32u * sparse.layout.columns);
  for (const auto& [cell, cls] : cells) EXPECT_NE(cls, "gap") << cell.second;
  const CellClasses dense = DecodeCellPicture(PanelOf(built.page, "M1"));
  EXPECT_EQ(dense.size(), 32u * built.report.layout.columns);
}

// The figures' text is at least 11 px in a 1000 px window, where the page is about 960 px
// wide and every figure is drawn across it.
TEST(ReportPage, FigureTextIsReadableInANarrowWindow) {
  const zfstest::TempFolder temp("report-readable");
  fs::copy_file(kKnownCells / "Monitor1.txt", temp.Path() / "Monitor1.txt");
  fs::copy_file(kKnownCells / "MonitorLC.txt", temp.Path() / "MonitorLC.txt");
  const Built built = BuildPage(temp.Path());
  const std::string& page = built.page;
  double widest = 0;
  const std::regex viewBox(R"(viewBox="0 0 (\d+) \d+")");
  for (std::sregex_iterator it(page.begin(), page.end(), viewBox), end; it != end; ++it) {
    widest = std::max(widest, std::stod((*it)[1]));
  }
  ASSERT_GT(widest, 0);
  const std::string style = Between(page, "<style>", "</style>");
  std::set<std::string> classes;
  const std::regex text(R"re(<text class="([a-z]+)")re");
  for (std::sregex_iterator it(page.begin(), page.end(), text), end; it != end; ++it) classes.insert((*it)[1]);
  EXPECT_GE(classes.size(), 5u);
  for (const std::string& cls : classes) {
    SCOPED_TRACE(cls);
    const std::regex rule("(^|[,\n])[^{}\n]*\\." + cls + "[,{][^}]*font-size:(\\d+)px");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(style, m, rule));
    EXPECT_GE(std::stod(m[2]) * 960 / widest, 11.0);
  }
}

// The monitors' sections are made on several workers and joined in monitor order: any
// number of workers gives the page of one, declared light phases or the light controller's.
TEST(ReportPage, WorkersMakeThePageOfOne) {
  ReportRequest declared;
  declared.lightsOn = 7 * 3600;
  declared.lightSeconds = 12 * 3600;
  for (const ReportRequest& request : {ReportRequest{}, declared}) {
    const Built built = BuildPage(fs::path(ZFS_EXAMPLES_DIR), request);
    ASSERT_GE(built.report.files.size(), 3u);
    ASSERT_NE(built.page.find("<section id=\"M2\">"), std::string::npos);
    for (const std::size_t workers : {2u, 3u, 8u}) {
      SCOPED_TRACE(workers);
      EXPECT_EQ(ActivityReportPage(built.report, workers), built.page);
    }
  }
}

// The overview comes first: a strip per numbered monitor with a pixel per channel in the
// picture of its column, each strip a link to the monitor's section; the page stays inert.
TEST(ReportPage, OverviewLeadsToEverySectionWithACellPerChannel) {
  const Built built = BuildPage(fs::path(ZFS_EXAMPLES_DIR));
  const std::string& page = built.page;
  ASSERT_EQ(XmlProblem(page), "");
  const std::size_t overview = page.find("<div class=\"overview\">");
  ASSERT_NE(overview, std::string::npos);
  EXPECT_LT(overview, page.find("<table>"));
  const std::string figure = Between(page, "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"ostrips\"", "</svg>");
  const reporttest::RgbPicture picture = reporttest::ReadPng(reporttest::PngAfter(figure, "<image class=\"ostrips\""));
  std::vector<const MonitorActivity*> monitors;
  for (const MonitorActivity& file : built.report.files) {
    if (file.monitor != kLightControllerMonitor) monitors.push_back(&file);
  }
  ASSERT_EQ(monitors.size(), 4u);  // one column of strips
  ASSERT_EQ(picture.width, 32);
  ASSERT_EQ(picture.height, 4 * kStripPixelRows - (kStripPixelRows - kStripCellRows));
  for (std::size_t index = 0; index < monitors.size(); ++index) {
    const MonitorActivity& file = *monitors[index];
    const std::string label = "M" + std::to_string(file.monitor);
    SCOPED_TRACE(label);
    EXPECT_NE(figure.find("<a href=\"#" + label + "\"><title>" + label + ": "), std::string::npos);
    EXPECT_NE(page.find("<section id=\"" + label + "\">"), std::string::npos);
    const int top = PlaceOfStrip(static_cast<int>(index)).row * kStripPixelRows;
    for (int channel = 0; channel < 32; ++channel) {
      // Five-minute readings: every live channel's sleep cannot be computed.
      EXPECT_EQ(picture.At(channel, top), GlanceRgb({.state = ChannelState::kSleepNotShown})) << channel;
      EXPECT_EQ(picture.At(channel, top + kStripCellRows - 1), picture.At(channel, top));
    }
    if (index + 1 < monitors.size()) {
      EXPECT_EQ(picture.At(0, top + kStripCellRows), 0xffffffu);  // between strips
    }
  }
  const std::regex link("<a ");
  const auto links = std::distance(std::sregex_iterator(figure.begin(), figure.end(), link), std::sregex_iterator());
  EXPECT_EQ(links, static_cast<long>(monitors.size()));
  EXPECT_EQ(figure.find("href=\"#LC\""), std::string::npos);

  std::string lower = page;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  EXPECT_EQ(lower.find("<script"), std::string::npos);
  EXPECT_EQ(lower.find("javascript:"), std::string::npos);
  EXPECT_FALSE(std::regex_search(lower, std::regex("\\son[a-z]+=")));  // no event handlers
}

// Strips run down columns of 24: 120 monitors take five.
TEST(ReportPage, OverviewStripsFillColumnsOfTwentyFour) {
  EXPECT_EQ(PlaceOfStrip(0).column, 0);
  EXPECT_EQ(PlaceOfStrip(23).row, 23);
  EXPECT_EQ(PlaceOfStrip(24).column, 1);
  EXPECT_EQ(PlaceOfStrip(24).row, 0);
  EXPECT_EQ(PlaceOfStrip(119).column, 4);
  EXPECT_EQ(PlaceOfStrip(119).row, 23);
}

// A monitor with error readings in its span has a red label in the overview.
TEST(ReportPage, OverviewMarksAMonitorWithErrorReadings) {
  const Built built = BuildPage(kKnownCells);
  const std::string strip = Between(built.page, "<a href=\"#M1\"><title>", "</a>");
  EXPECT_NE(strip.find("; 2 error readings in its span</title><rect class=\"oerr\""), std::string::npos) << strip;
  EXPECT_NE(strip.find("<text class=\"oerrlabel\""), std::string::npos) << strip;
}

TEST(ReportPage, FolderWithoutReadingsHasATableAndNoPanels) {
  const Built built = BuildPage(fs::path(ZFS_TEST_DATA_DIR) / "scan-all-malformed");
  EXPECT_EQ(XmlProblem(built.page), "");
  EXPECT_FALSE(built.report.anyReading);
  EXPECT_NE(built.page.find("No readings to draw."), std::string::npos);
  EXPECT_NE(built.page.find("<td colspan=\"2\">No date/time</td>"), std::string::npos);
  EXPECT_EQ(built.page.find("<svg"), std::string::npos);
  EXPECT_EQ(built.page.find("class=\"overview\""), std::string::npos);
}

TEST(ReportPage, CancelInTheScanLeavesTheReportUnfinished) {
  RunState state;
  const ReportRequest request = OpenOnKnownCells(state, 1);
  PassHooks hooks;
  hooks.afterScanLine = [&](int, std::int64_t line) {
    if (line == 2) state.ThreadKill.store(true);
  };
  ActivityReport report;
  EXPECT_EQ(BuildActivityReport(request, PassSignals(state.ThreadKill, hooks), state.Output(), report).result,
            PassResult::kCancelled);
}

TEST(ReportPage, CancelInTheBinsLeavesTheReportUnfinished) {
  RunState state;
  const ReportRequest request = OpenOnKnownCells(state, 1);
  PassHooks hooks;
  hooks.afterSaveBin = [&](int, std::int64_t bins) {
    if (bins == 2) state.ThreadKill.store(true);
  };
  ActivityReport report;
  EXPECT_EQ(BuildActivityReport(request, PassSignals(state.ThreadKill, hooks), state.Output(), report).result,
            PassResult::kCancelled);
}

}  // namespace
