/*
 * Runs whole scan passes over fixture folders through RunScan. Each test compares the log text,
 * status text and colour, the span of all readings, the output types and the proposed bin-length
 * row with fixed values. Each summary line gives earliest ... latest, then errors / readings /
 * invalid, with the first invalid line in parentheses. Numbered monitors come in ascending order,
 * then the light controller as LC. The log ends with "Scan complete", "Scan cancel" or "Scan
 * error".
 */
#include "scan/scan_pass.h"

#include <gtest/gtest.h>

#include <optional>

#include "run/bin_lengths.h"
#include "run/pending_texts.h"
#include "scan_test_support.h"

namespace {

using Lines = std::vector<std::string>;

TEST(ScanPass, ReproducesTheExampleLogShape) {
  const ScanRun run = RunScan({zfstest::DataFolder("scan-example"), 1, 2});

  EXPECT_EQ(run.end, PassResult::kComplete);
  EXPECT_EQ(run.pending.WriteLogString,
            ScanLog({"M1:  12 Mar 15  00:01:00 ... 12 Mar 15  00:10:00   0 / 10 / 0",
                     "M2:  12 Mar 15  00:01:00 ... 12 Mar 15  00:10:00   3 / 10 / 2 (Line 4)",
                     "LC:  No date/time   0 / 0 / 1 (Line 1)", "Scan complete"}));
  EXPECT_EQ(run.pending.ScanStatusString, "Scan complete");
  EXPECT_EQ(run.pending.ScanStatusColor, kBlack);
  // The reading count text keeps the last value set, so a file without readings does not reset it.
  EXPECT_EQ(run.pending.ScanReadingCountString, "10");  // the empty LC file leaves M2's count
  EXPECT_EQ(run.earliestAll, 479433660);                // 12 Mar 15 00:01:00
  EXPECT_EQ(run.latestAll, 479434200);                  // 12 Mar 15 00:10:00
  EXPECT_EQ(run.outputTypes, Lines{"Ct"});
  EXPECT_TRUE(run.pending.IntervalPopupUpdateFlag);
  // M2 is the last file with more than one reading: 540 s over 10 readings gives 540 / 9 gaps = 60
  // s, row 12.
  EXPECT_EQ(run.pending.IntervalPopupListIndex, 12);  // 60 s apart: "1 minute"
}

// Whole log texts of the fixtures that show one fault each.
TEST(ScanPass, FaultFixturesGiveTheirLogs) {
  struct Row {
    const char* name;
    const char* folder;
    bool verify;
    Lines lines;  // after the header, the end line included
    // Only the unreadable-file row overrides this default.
    PassResult end = PassResult::kComplete;
  };
  // Rows with verify false expect "   Verify off" in the header, which ScanLog adds. In the
  // unreadable-file row, M2's line carries "Scan error" in place of a summary, and the pass stops
  // there as failed.
  const Row rows[] = {
      {"every line malformed", "scan-all-malformed", true, {"M1:  No date/time   0 / 0 / 6 (Line 1)", "Scan complete"}},
      {"times up to 3 Mar 2003 09:46:40",
       "scan-before-2003",
       true,
       {"M1:  No date/time   0 / 0 / 4 (Line 1)", "Scan complete"}},
      {"time going back",
       "scan-time-backwards",
       true,
       {"M1:  12 Mar 15  10:00:00 ... 12 Mar 15  10:03:20   0 / 3 / 1 (Line 3)", "Scan complete"}},
      {"letters verified",
       "scan-letters-in-channels",
       true,
       {"M1:  12 Mar 15  10:00:00 ... 12 Mar 15  10:01:00   0 / 3 / 2 (Line 1)", "Scan complete"}},
      {"letters not verified",
       "scan-letters-in-channels",
       false,
       {"M1:  12 Mar 15  10:00:00 ... 12 Mar 15  10:01:00   0 / 3 / 0", "Scan complete"}},
      {"one reading of two lines, one error",
       "scan-types-and-status",
       true,
       {"M1:  12 Mar 15  10:00:00 ... 12 Mar 15  10:00:30   1 / 4 / 0", "Scan complete"}},
      {"readings after 19 Jan 2068 03:14:07",
       "scan-after-2068",
       true,
       {"M1:  19 Jan 68  03:14:07 ... 31 Dec 68  10:10:00   0 / 2 / 0", "Scan complete"}},
      {"a file that cannot be read",
       "scan-unreadable-file",
       true,
       {"M1:  12 Mar 15  00:00:00 ... 12 Mar 15  00:00:00   0 / 1 / 0", "M2:  Scan error"},
       PassResult::kFailed},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const ScanRun run = RunScan({.folder = zfstest::DataFolder(row.folder), .verify = row.verify});
    EXPECT_EQ(run.pending.WriteLogString, ScanLog(row.lines, row.verify));
    EXPECT_EQ(run.end, row.end);
    // Status text and colour both follow the end: black "Scan complete" for a complete pass, red
    // "Scan error" otherwise.
    const bool complete = row.end == PassResult::kComplete;
    EXPECT_EQ(run.pending.ScanStatusString, complete ? "Scan complete" : "Scan error");
    EXPECT_EQ(run.pending.ScanStatusColor, complete ? kBlack : kRed);
  }
}

TEST(ScanPass, GathersTypesInOrderOfFirstAppearanceOnlyWhileVerifying) {
  const ScanRun verified = RunScan({zfstest::DataFolder("scan-types-and-status")});
  // "0" reads as Ct; tube lines get " tube"; " 0" trims to 0; LongType1 and LongType2 agree
  // in their first 8 characters and are one type.
  EXPECT_EQ(verified.outputTypes, (Lines{"Ct", "Pn", "Ct tube", "0", "LongType1"}));

  // With verification off, types are not gathered at all, so the list stays empty.
  const ScanRun unverified = RunScan({.folder = zfstest::DataFolder("scan-types-and-status"), .verify = false});
  EXPECT_TRUE(unverified.outputTypes.empty());
}

TEST(ScanPass, ReversedRangeScansOnlyTheLightController) {
  // A minimum of 5 above a maximum of 3 leaves no numbered monitor in range, yet the light
  // controller is still scanned.
  const ScanRun run = RunScan({zfstest::DataFolder("scan-example"), 5, 3});
  EXPECT_EQ(run.pending.WriteLogString, ScanLog({"LC:  No date/time   0 / 0 / 1 (Line 1)", "Scan complete"}));
}

TEST(ScanPass, ListsOnlyMonitorsWithFilesAndPrefersTxt) {
  // Numbers in the range without a file are skipped without a line; 120, the top of the range, is
  // still included.
  const ScanRun run = RunScan({zfstest::DataFolder("scan-folder-runs"), 3, 120});
  EXPECT_EQ(run.pending.WriteLogString,
            ScanLog({"M3:  12 Mar 15  03:00:00 ... 12 Mar 15  03:00:00   0 / 1 / 0",
                     "M4:  12 Mar 15  04:00:00 ... 12 Mar 15  04:00:00   0 / 1 / 0",
                     "M5:  12 Mar 15  05:00:00 ... 12 Mar 15  05:00:00   0 / 1 / 0",
                     "M7:  12 Mar 15  07:00:00 ... 12 Mar 15  07:00:00   0 / 1 / 0",
                     "M120:  12 Mar 15  00:00:00 ... 12 Mar 15  00:00:00   0 / 1 / 0",
                     "LC:  12 Mar 15  23:00:00 ... 13 Mar 15  00:00:00   0 / 3 / 0", "Scan complete"}));
  // The span of all readings covers every file, LC included, and LC's 13 Mar 15 00:00:00 sets
  // latestAll.
  EXPECT_EQ(run.earliestAll, 479433600);  // 12 Mar 15 00:00:00
  EXPECT_EQ(run.latestAll, 479520000);    // 13 Mar 15 00:00:00
}

TEST(ScanPass, LastFileWithSeveralReadingsProposesTheBinLength) {
  // Monitor2 (300 s apart) proposes 5 minutes, then MonitorLC.csv (3600 s) 60 minutes.
  const ScanRun lightLast = RunScan({zfstest::DataFolder("scan-lc-csv-only"), 1, 120});
  EXPECT_EQ(lightLast.pending.WriteLogString,
            ScanLog({"M2:  12 Mar 15  00:00:00 ... 12 Mar 15  00:05:00   0 / 2 / 0",
                     "LC:  12 Mar 15  00:00:00 ... 12 Mar 15  02:00:00   0 / 3 / 0", "Scan complete"}));
  EXPECT_TRUE(lightLast.pending.IntervalPopupUpdateFlag);
  // Only the last qualifying file counts: LC's row 23 replaces M2's proposal rather than being
  // combined with it.
  EXPECT_EQ(lightLast.pending.IntervalPopupListIndex, 23);

  // Files of one reading each propose nothing.
  const ScanRun single = RunScan({zfstest::DataFolder("scan-unreadable-file"), 1, 1});
  // With no proposal the update flag stays false, so no row is offered.
  EXPECT_FALSE(single.pending.IntervalPopupUpdateFlag);
}

TEST(ScanPass, WithoutReadingsTheSpanStaysAtItsStartValues) {
  const ScanRun run = RunScan({zfstest::DataFolder("scan-all-malformed")});
  // Without any reading, EarliestAll stays at its start value 2147483647 and LatestAll at 0, and
  // no reading count text is set.
  EXPECT_EQ(run.earliestAll, 2147483647);
  EXPECT_EQ(run.latestAll, 0);
  EXPECT_TRUE(run.pending.ScanReadingCountString.empty());

  // Readings after 19 Jan 2068 03:14:07 widen LatestAll but leave EarliestAll at its start.
  const ScanRun late = RunScan({zfstest::DataFolder("scan-after-2068")});
  EXPECT_EQ(late.earliestAll, 2147483647);
  EXPECT_EQ(late.latestAll, 2177489400);  // 31 Dec 68 10:10:00
}

TEST(ScanPass, WithoutInputFolderEndsInError) {
  // An empty path means no input folder. The pass fails before any file is read, so the log holds
  // only the header and "Scan error".
  const ScanRun run = RunScan({std::filesystem::path()});
  EXPECT_EQ(run.end, PassResult::kFailed);
  EXPECT_EQ(run.pending.WriteLogString, ScanLog({"Scan error"}));
  EXPECT_EQ(run.pending.ScanStatusColor, kRed);
}

}  // namespace
