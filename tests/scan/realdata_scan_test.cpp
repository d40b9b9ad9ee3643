// Real recordings, read from ZFS_REALDATA_DIR; the expected summaries were worked out from
// the files with shell tools. Skipped where the recordings are not present, but on CI.
#include <gtest/gtest.h>

#include "scan_test_support.h"
#include "support/gtest_checks.h"

namespace {

std::filesystem::path Recording(const std::string& name) { return zfstest::RealDataFolder() / name; }

TEST(RealDataScan, RepeatedTimeStampsAndDisconnectionStatus) {
  ZFS_REQUIRE_REAL_DATA();
  const std::filesystem::path folder = Recording("lab1-faults");
  const ScanRun run = RunScan({folder, 1, 3});
  // Monitor1 repeats 01:00:00 on 60 lines (one reading); Monitor3 has 121 lines of status 51.
  EXPECT_EQ(run.pending.WriteLogString,
            ScanLog({"M1:  1 Jul 17  23:43:00 ... 2 Jul 17  04:16:00   0 / 274 / 0",
                     "M2:  1 Jul 17  23:43:00 ... 2 Jul 17  03:59:00   0 / 138 / 0",
                     "M3:  1 Jul 17  23:43:00 ... 2 Jul 17  04:16:00   121 / 274 / 0", "Scan complete"}));
  EXPECT_EQ(run.earliestAll, 552267780);
  EXPECT_EQ(run.latestAll, 552284160);
  EXPECT_EQ(run.outputTypes, std::vector<std::string>{"Ct"});
  EXPECT_EQ(run.pending.IntervalPopupListIndex, 12);  // 16380 s over 273 gaps: 60 s
}

TEST(RealDataScan, LineFeedEndsAndAnOddLastReading) {
  ZFS_REQUIRE_REAL_DATA();
  const std::filesystem::path folder = Recording("lab5");
  const ScanRun run = RunScan({folder, 1, 120});
  EXPECT_EQ(run.pending.WriteLogString,
            ScanLog({"M2:  30 Jan 18  18:30:00 ... 31 Jan 18  18:11:24   0 / 49 / 0", "Scan complete"}));
  EXPECT_EQ(run.earliestAll, 570652200);
  EXPECT_EQ(run.latestAll, 570737484);
  EXPECT_EQ(run.pending.IntervalPopupListIndex, 22);  // 85284 s over 48 gaps: 1777, nearest 1800
}

TEST(RealDataScan, MultiBeamTypesInOrderOfFirstAppearance) {
  ZFS_REQUIRE_REAL_DATA();
  const std::filesystem::path folder = Recording("lab2-multibeam");
  const ScanRun run = RunScan({folder, 30, 30});
  EXPECT_EQ(run.pending.WriteLogString,
            ScanLog({"M30:  21 Dec 17  17:01:25 ... 21 Dec 17  20:07:03   0 / 86 / 0", "Scan complete"}));
  EXPECT_EQ(run.outputTypes,
            (std::vector<std::string>{"CT", "C1", "C2", "C3", "C4", "D1", "D2", "D3", "D4", "Pn", "TA tube"}));
  EXPECT_EQ(run.pending.IntervalPopupListIndex, 13);  // about 131 s apart: 2 minutes
}

TEST(RealDataScan, EveryRecordingScansWithoutFault) {
  ZFS_REQUIRE_REAL_DATA();
  const std::filesystem::path root = Recording("");
  for (const auto& entry : std::filesystem::directory_iterator(root)) {
    if (!entry.is_directory()) continue;
    SCOPED_TRACE(entry.path().filename().string());
    const ScanRun run = RunScan({entry.path(), 1, 120});
    EXPECT_EQ(run.end, PassResult::kComplete);
    EXPECT_TRUE(run.pending.WriteLogString.ends_with("Scan complete\r"));
    EXPECT_GT(run.latestAll, 0);
  }
}

}  // namespace
