// Folders with one corrupt time text, taken through the scan and then the save it offers,
// as a user would: the corrupt line is an invalid line in both passes and changes neither
// the scanned span, the suggested bin length nor the bins of the save.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "model/time_texts.h"
#include "run/bin_lengths.h"
#include "run/bin_range.h"
#include "save/save_pass.h"
#include "save_test_support.h"
#include "scan/scan_pass.h"

namespace {

using zfstest::kNine;
using zfstest::MonitorLine;

std::string CtLine(const std::string& date, const std::string& time) {
  return MonitorLine({"1", date, time, "1", "0", "0", "0", "Ct", "0", "0"}, {{1, 4}});
}

// Five readings a minute apart from 5 Mar 24 09:00:00, with the given line as line 3.
std::vector<std::string> AroundGoodLines(const std::string& corrupt) {
  return {CtLine("5 Mar 24", "09:00:00"), CtLine("5 Mar 24", "09:01:00"), corrupt,
          CtLine("5 Mar 24", "09:02:00"), CtLine("5 Mar 24", "09:03:00"), CtLine("5 Mar 24", "09:04:00")};
}

struct ScanResult {
  std::string log;
  std::int64_t earliestAll = 0;
  std::int64_t latestAll = 0;
  std::optional<std::int64_t> proposedRow;
};

ScanResult Scan(const std::filesystem::path& input, bool verify) {
  RunState state;
  OpenRunState(state, "\n");
  state.InputFolder.Set(input);
  state.VerifyFlag = verify;
  EXPECT_EQ(ScanPass({.monitorMin = 1, .monitorMax = 1}, state).result, PassResult::kComplete);
  const PendingSnapshot pending = state.Pending.Take();
  ScanResult result{pending.WriteLogString, state.EarliestAll, state.LatestAll, std::nullopt};
  if (pending.IntervalPopupUpdateFlag) result.proposedRow = pending.IntervalPopupListIndex;
  return result;
}

TEST(CorruptTimes, AreInvalidLinesInTheScanAndIgnoredInTheSave) {
  struct Row {
    const char* name;
    std::vector<std::string> lines;
    std::string scanSummary;  // after "M1:  "
    std::int64_t earliestAll;
    std::int64_t latestAll;
    std::optional<std::int64_t> proposedRow;
    std::int64_t bins;        // of the save at the offered range, one minute per bin
    std::string saveSummary;  // after "RunACtM001:  "
  };
  const std::string span = "5 Mar 24  09:00:00 ... 5 Mar 24  09:04:00   0 / 5 / 1 (Line 3)";
  const std::string fiveReadings = "R=5    E=0    S=0    X=0    I=1";
  const std::vector<Row> rows = {
      {"16-digit hour", AroundGoodLines(CtLine("5 Mar 24", "9999999999999999:00:00")), span, kNine, kNine + 240, 12, 5,
       fiveReadings},
      {"8-digit hour", AroundGoodLines(CtLine("5 Mar 24", "99999999:00:00")), span, kNine, kNine + 240, 12, 5,
       fiveReadings},
      {"14-digit minutes", AroundGoodLines(CtLine("5 Mar 24", "00:99999999999999:00")), span, kNine, kNine + 240, 12, 5,
       fiveReadings},
      {"one second after 31 Dec 68 23:59:59", AroundGoodLines(CtLine("31 Dec 68", "24:00:00")), span, kNine,
       kNine + 240, 12, 5, fiveReadings},
      {"before 1 Jan 00", AroundGoodLines(CtLine("1 Jan 00", "-1:00:00")), span, kNine, kNine + 240, 12, 5,
       fiveReadings},
      {"20-digit negative seconds", AroundGoodLines(CtLine("5 Mar 24", "0:0:-99999999999999999999")), span, kNine,
       kNine + 240, 12, 5, fiveReadings},
      {"the only line",
       {CtLine("5 Mar 24", "9999999999999999:00:00")},
       "No date/time   0 / 0 / 1 (Line 1)",
       kNoReadingSeconds,
       0,
       std::nullopt,
       1,
       "R=0    E=0    S=1    X=0    I=1"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    zfstest::TempFolder dir;
    std::string text;
    for (const std::string& line : row.lines) text += line + "\r\n";
    zfstest::WriteFile(dir.Path() / "Monitor1.txt", text);

    for (const bool verify : {true, false}) {
      SCOPED_TRACE(verify ? "verify on" : "verify off");
      const ScanResult scan = Scan(dir.Path(), verify);
      EXPECT_NE(scan.log.find("\nM1:  " + row.scanSummary + "\n"), std::string::npos) << scan.log;
      EXPECT_EQ(scan.earliestAll, row.earliestAll);
      EXPECT_EQ(scan.latestAll, row.latestAll);
      EXPECT_EQ(scan.proposedRow, row.proposedRow);
    }

    // The save of the range the window offers after that scan (no reading: position 0, at the
    // 6 seconds the bin length popup opens on).
    const ScanResult scan = Scan(dir.Path(), true);
    const std::int64_t binLength = LengthOfIntervalRow(static_cast<int>(scan.proposedRow.value_or(5)));
    auto state = savetest::MakeSaveState(dir.Path(), dir.Path() / "RunA");
    state->choices.monitors.min = 1;
    state->choices.monitors.max = 1;
    state->choices.bins = (BinRange::OfSpan(scan.latestAll == 0 ? 0 : scan.earliestAll, scan.latestAll, binLength));
    state->choices.outputTypes = {"Ct"};
    zfstest::MemoryFolder folder;
    const PassEnd outcome = savetest::SaveInto(*state, folder);
    EXPECT_EQ(outcome.result, PassResult::kComplete) << outcome.status.ToString();
    const std::string log = state->Pending.Take().WriteLogString;
    EXPECT_NE(log.find("Output Bins: " + std::to_string(row.bins) + "\n"), std::string::npos) << log;
    EXPECT_NE(log.find("\nRunACtM001:  " + row.saveSummary + "\n"), std::string::npos) << log;
    const std::string& written = folder.files["RunACtM001.txt"];
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), row.bins);
  }
}

}  // namespace
