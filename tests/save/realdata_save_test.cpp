#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "run/bin_lengths.h"
#include "run/bin_range.h"
#include "run/run_state.h"
#include "save/save_pass.h"
#include "save_test_support.h"
#include "scan/scan_pass.h"
#include "support/gtest_checks.h"
#include "support/monitor_lines.h"
#include "support/test_folders.h"

namespace {

namespace fs = std::filesystem;
using zfstest::TempFolder;

const fs::path kRealData = zfstest::RealDataFolder();

struct Monitorline {
  std::string name;
  long long readings, errors, skips, extras, ignored;
};

std::vector<Monitorline> SummaryLines(const std::string& log) {
  // Names may hold blanks: a tag such as "CT_TA tube" names the first and the last type.
  static const std::regex kLine(R"((.+):  R=(\d+)    E=(\d+)    S=(\d+)    X=(\d+)    I=(\d+))");
  std::vector<Monitorline> lines;
  std::istringstream text(log);
  for (std::string line; std::getline(text, line);) {
    std::smatch m;
    if (!std::regex_match(line, m, kLine)) continue;
    lines.push_back({m[1], std::stoll(m[2]), std::stoll(m[3]), std::stoll(m[4]), std::stoll(m[5]), std::stoll(m[6])});
  }
  return lines;
}

// Scans a recording as the window does, then sets the bins and types the window would offer.
std::unique_ptr<savetest::SaveState> ScannedState(const fs::path& input, const fs::path& output) {
  auto state = savetest::MakeSaveState(input, output);
  state->VerifyFlag = true;
  EXPECT_EQ(ScanPass(state->Scan(), *state).result, PassResult::kComplete);
  state->choices.outputTypes = state->OutputTypes;  // the types the scan found
  const PendingSnapshot scan = state->Pending.Take();
  state->choices.bins.binLength = scan.IntervalPopupUpdateFlag
                                      ? LengthOfIntervalRow(static_cast<int>(scan.IntervalPopupListIndex))
                                      : 6;
  state->choices.bins = (BinRange::OfSpan(state->EarliestAll, state->LatestAll, state->choices.bins.binLength));
  return state;
}

std::int64_t LineCount(const fs::path& file) {
  const std::string text = zfstest::ReadFile(file);
  return std::count(text.begin(), text.end(), '\n');
}

// Columns 1, 4 to 7 and 9 to 42: what a tube file line carries over from its one reading.
std::string KeptColumns(const std::vector<std::string>& fields) {
  std::string kept;
  for (std::size_t c = 0; c < fields.size(); ++c) {
    if (c != 1 && c != 2 && c != 7) kept += fields[c] + " ";
  }
  return kept;
}

struct ModeRow {
  const char* name;
  std::vector<std::string> types = {};  // empty: as the scan found them
  bool channelFiles = false;
  bool extraSum = true;
};

// Every recording saves without a fault in monitor and channel mode: each monitor's line is
// there, every bin is written once, and the counts agree with each other.
TEST(RealDataSave, EveryRecordingSavesInMonitorAndChannelMode) {
  ZFS_REQUIRE_REAL_DATA();
  const ModeRow modes[] = {{.name = "monitor, types found, sum", .channelFiles = false, .extraSum = true},
                           {.name = "channel, average", .channelFiles = true, .extraSum = false}};
  for (const char* lab : {"lab1", "lab1-faults", "lab2-multibeam", "lab3", "lab4", "lab5"}) {
    for (const ModeRow& mode : modes) {
      SCOPED_TRACE(std::string(lab) + ": " + mode.name);
      TempFolder out;
      auto state = ScannedState(kRealData / lab, out.Path());
      if (!mode.types.empty()) state->choices.outputTypes = mode.types;
      state->choices.channelFiles = mode.channelFiles;
      state->choices.extraSum = mode.extraSum;
      const std::int64_t binCount = (state->choices.bins.stopTime - state->choices.bins.startTime) /
                                        state->choices.bins.binLength +
                                    1;
      DiskFolder folder(out.Path());
      const PassEnd outcome = savetest::SaveInto(*state, folder);
      const std::string log = state->Pending.Take().WriteLogString;
      ASSERT_EQ(outcome.result, PassResult::kComplete) << outcome.status.ToString() << log;
      const std::vector<Monitorline> lines = SummaryLines(log);
      ASSERT_FALSE(lines.empty()) << log;
      for (const Monitorline& line : lines) {
        SCOPED_TRACE(line.name);
        EXPECT_GT(line.readings, 0);
        EXPECT_LE(line.skips, binCount);
        EXPECT_LE(line.extras, line.readings);
        const fs::path first = mode.channelFiles ? out.Path() / (line.name + "01.txt")
                                                 : out.Path() / (line.name + ".txt");
        const std::int64_t rows = mode.channelFiles ? 1 : static_cast<std::int64_t>(state->Plan().context.types.size());
        EXPECT_EQ(LineCount(first), binCount * rows + (mode.channelFiles ? 4 : 0));
      }
    }
  }
}

// The multi-beam recording holds TA lines for tubes 1 to 32, about 131 s apart: at 120 s
// bins each bin holds at most one reading, so every TA line of a tube reappears in its
// tube file unchanged but for the bin's time.
TEST(RealDataSave, MultiBeamTubeFilesCarryEveryTubeLine) {
  ZFS_REQUIRE_REAL_DATA();
  TempFolder out;
  auto state = ScannedState(kRealData / "lab2-multibeam", out.Path());
  ASSERT_EQ(state->choices.bins.binLength, 120);
  state->choices.outputTypes = {"TA tube"};
  DiskFolder folder(out.Path());
  const PassEnd outcome = savetest::SaveInto(*state, folder);
  const std::string log = state->Pending.Take().WriteLogString;
  ASSERT_EQ(outcome.result, PassResult::kComplete) << log;
  EXPECT_NE(log.find("RunATAM030T:  R=86    E=0    S=8    X=0    I=0\n"), std::string::npos) << log;
  EXPECT_EQ(zfstest::FileNames(out.Path()).size(), 32u);

  std::istringstream input(zfstest::ReadFile(kRealData / "lab2-multibeam" / "Monitor30.txt"));
  std::map<int, std::vector<std::string>> tubeLines;
  for (std::string line; std::getline(input, line);) {
    const std::vector<std::string> fields = zfstest::SplitFields(line);
    if (fields.size() == 42 && fields[7] == "TA") tubeLines[std::stoi(fields[6])].push_back(KeptColumns(fields));
  }
  ASSERT_EQ(tubeLines.size(), 32u);
  for (const auto& [tube, expected] : tubeLines) {
    SCOPED_TRACE(tube);
    char name[32];
    std::snprintf(name, sizeof name, "RunATAM030T%02d.txt", tube);
    std::istringstream written(zfstest::ReadFile(out.Path() / name));
    std::vector<std::string> used;
    for (std::string line; std::getline(written, line);) {
      if (line.starts_with("0\t")) continue;  // an empty bin
      const std::vector<std::string> fields = zfstest::SplitFields(line);
      ASSERT_EQ(fields.size(), 42u);
      EXPECT_EQ(fields[7], "TA");
      used.push_back(KeptColumns(fields));
    }
    EXPECT_EQ(used, expected);
  }
}

TEST(RealDataSave, MultiBeamMonitorFileWithSeveralTypes) {
  ZFS_REQUIRE_REAL_DATA();
  TempFolder out;
  auto state = ScannedState(kRealData / "lab2-multibeam", out.Path());
  state->choices.outputTypes = {"CT", "C1", "D4", "Pn"};
  state->choices.extraSum = false;
  DiskFolder folder(out.Path());
  const PassEnd outcome = savetest::SaveInto(*state, folder);
  const std::string log = state->Pending.Take().WriteLogString;
  ASSERT_EQ(outcome.result, PassResult::kComplete) << log;
  EXPECT_NE(log.find("RunACT_PnM030:  R=86    E=0    S=8    X=0    I=0\n"), std::string::npos) << log;
  const std::string text = zfstest::ReadFile(out.Path() / "RunACT_PnM030.txt");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 94 * 4);
  // The first bin (17:02:00) holds the first reading, 17:01:25: its CT line, then C1, D4, Pn.
  EXPECT_TRUE(
      text.starts_with("118788\t21 Dec 17\t17:02:00\t1\t0\t30\t0\tCT\t0\t0\t8\t2\t24\t10\t0\t1\t0\t5\t18\t7\t31\t"
                       "26\t24\t42\t41\t24\t28\t29\t39\t28\t40\t36\t38\t33\t29\t53\t28\t20\t23\t28\t34\t21\r\n"
                       "118788\t21 Dec 17\t17:02:00\t1\t0\t30\t0\tC1\t"))
      << text.substr(0, 400);
}

}  // namespace
