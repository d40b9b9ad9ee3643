// Cancellation and settings that change while the pass runs, stepped in through the line hook.
#include <gtest/gtest.h>

#include "../run/cancel_at_monitor.h"
#include "model/monitor_file.h"
#include "run/pending_texts.h"
#include "scan_test_support.h"

namespace {

// Scans with a cancel at the given line of the given monitor.
ScanRun RunScanCancelledAt(const ScanSetup& setup, int monitor, std::int64_t line, int monitorsBefore) {
  CancelAtMonitor cancel(monitor, line, monitorsBefore);
  return RunScan(setup, {}, [&cancel](RunState& state, PassHooks& hooks) { cancel.Install(state, hooks); });
}

TEST(ScanCancel, MidFileReportsTheLinesReadAndReadsNoMoreFiles) {
  // Monitor2's first 6 lines: readings 00:01 to 00:04, a malformed line 4, a status 0 on line 3.
  const ScanRun run = RunScanCancelledAt({zfstest::DataFolder("scan-example"), 1, 2}, 2, 6, 1);
  EXPECT_EQ(run.end, PassResult::kCancelled);
  EXPECT_EQ(run.pending.WriteLogString,
            ScanLog({"M1:  12 Mar 15  00:01:00 ... 12 Mar 15  00:10:00   0 / 10 / 0",
                     "M2:  12 Mar 15  00:01:00 ... 12 Mar 15  00:05:00   1 / 5 / 1 (Line 4)", "Scan cancel"}));
  EXPECT_EQ(run.pending.ScanStatusString, "Scan cancel");
  EXPECT_EQ(run.pending.ScanStatusColor, kRed);
  EXPECT_EQ(run.latestAll, 479433600 + 600);  // M1's 00:10:00, not only M2's lines so far
  EXPECT_TRUE(run.threadKill);                // left for the next request to clear
}

TEST(ScanCancel, SpanAndProposalRestOnTheLinesReadSoFar) {
  // The light controller of scan-folder-runs, 23:00 and 23:30, cut before its third line.
  const ScanRun run = RunScanCancelledAt({zfstest::DataFolder("scan-folder-runs"), 5, 3}, kLightControllerMonitor, 2,
                                         0);
  EXPECT_EQ(run.pending.WriteLogString,
            ScanLog({"LC:  12 Mar 15  23:00:00 ... 12 Mar 15  23:30:00   0 / 2 / 0", "Scan cancel"}));
  EXPECT_EQ(run.earliestAll, 479516400);
  EXPECT_EQ(run.latestAll, 479518200);
  EXPECT_EQ(run.pending.IntervalPopupListIndex, 22);  // 1800 s: "30 minutes"
}

TEST(ScanCancel, AtTheLastLineOfAFileStopsBeforeTheNext) {
  const ScanRun run = RunScanCancelledAt({zfstest::DataFolder("scan-example"), 1, 2}, 1, 10, 0);
  EXPECT_EQ(run.pending.WriteLogString,
            ScanLog({"M1:  12 Mar 15  00:01:00 ... 12 Mar 15  00:10:00   0 / 10 / 0", "Scan cancel"}));
}

TEST(ScanCancel, VerifyChangedDuringTheFileAppliesToTheLinesToCome) {
  // scan-letters-in-channels: lines 1 and 2 fail verification, line 3 passes.
  const AfterLine verifyOffAfterLine1 = [](RunState& state, int, std::int64_t line) {
    if (line == 1) state.VerifyFlag = false;
  };
  const ScanRun run = RunScan({zfstest::DataFolder("scan-letters-in-channels")}, verifyOffAfterLine1);
  EXPECT_EQ(run.pending.WriteLogString,
            ScanLog({"M1:  12 Mar 15  10:00:00 ... 12 Mar 15  10:01:00   0 / 3 / 1 (Line 1)", "Scan complete"}));
  EXPECT_EQ(run.outputTypes, std::vector<std::string>{"Ct"});
}

TEST(ScanCancel, FolderChosenDuringThePassAppliesToTheCandidatesNotYetReached) {
  const AfterLine switchFolder = [](RunState& state, int, std::int64_t) {
    state.InputFolder.Set(zfstest::DataFolder("scan-lc-csv-only"));
  };
  // One worker: with more, the later candidates may have been looked up already.
  const ScanRun run = RunScan({.folder = zfstest::DataFolder("scan-example"), .monitorMax = 2, .workers = 1},
                              switchFolder);
  // Monitor1 from scan-example, then Monitor2 and MonitorLC.csv from the new folder.
  EXPECT_EQ(run.pending.WriteLogString,
            ScanLog({"M1:  12 Mar 15  00:01:00 ... 12 Mar 15  00:10:00   0 / 10 / 0",
                     "M2:  12 Mar 15  00:00:00 ... 12 Mar 15  00:05:00   0 / 2 / 0",
                     "LC:  12 Mar 15  00:00:00 ... 12 Mar 15  02:00:00   0 / 3 / 0", "Scan complete"}));
}

}  // namespace
