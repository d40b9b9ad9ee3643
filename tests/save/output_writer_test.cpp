// The writers of the output modes behind their one interface, and the line text that
// monitor and tube files share.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "model/monitor_format.h"
#include "save/monitor_row_text.h"
#include "save/output_modes.h"
#include "save_test_support.h"

namespace {

using zfstest::kNine;

// The line a row must give: every field in plain decimal, joined by the separator.
std::string ExpectedLine(const TableRow& row, const std::string& tab, const std::string& type) {
  std::string line = std::to_string(row[0]) + tab + "5 Mar 24" + tab + "09:01:00";
  for (int c = 3; c < kColumnCount; ++c) line += tab + (c == 7 ? type : std::to_string(row[c]));
  return line + "\r\n";
}

TEST(MonitorRowText, EveryValueIsPlainDecimalWithEitherSeparator) {
  std::vector<std::int64_t> values = {
      std::numeric_limits<std::int64_t>::min(), -1000000, -10000, -100, -1, 99999, 100000, 123456789,
      std::numeric_limits<std::int64_t>::max()};
  // Around and across the lengths of the small numbers' table and its end.
  for (std::int64_t value = 0; value <= 10050; ++value) values.push_back(value);
  for (const std::string tab : {"\t", ";;"}) {
    SCOPED_TRACE(tab);
    MonitorRowText text(tab, "\r\n", {"Ct", "LongerTypeName"});
    text.SetBinEnd(kNine + 60);
    // Each value through every column, a row at a time, one value per column.
    for (std::size_t first = 0; first < values.size(); first += kColumnCount) {
      TableRow row{};
      for (int c = 0; c < kColumnCount; ++c) row[c] = values[(first + c) % values.size()];
      const std::size_t type = (first / kColumnCount) % 2;
      ASSERT_EQ(text.Line(row, type), ExpectedLine(row, tab, type == 0 ? "Ct" : "LongerTypeName"))
          << "from value " << values[first];
    }
    // A row of zeros beyond column 3 takes the fixed tail, which must read alike.
    TableRow zeros{};
    zeros[0] = 7;
    EXPECT_EQ(text.Line(zeros, 1), ExpectedLine(zeros, tab, "LongerTypeName"));
  }
}

// What each mode's row promises about a monitor's file names holds for the writer it makes.
TEST(OutputModes, WritersCreateTheFilesTheirRowNames) {
  for (const OutputMode mode : {OutputMode::Monitor, OutputMode::Tube, OutputMode::Channel}) {
    const OutputModeRow& row = ModeRow(mode);
    SCOPED_TRACE(std::string(row.word));
    EXPECT_EQ(row.mode, mode);
    const WriterSettings settings{.types = {"Ct"}, .startTime = kNine + 60};
    for (const int monitor : {1, kLightControllerMonitor}) {
      if (monitor == kLightControllerMonitor && !row.takesLightController) continue;
      SCOPED_TRACE(monitor);
      zfstest::MemoryFolder folder;
      const std::unique_ptr<OutputWriter> writer = row.makeWriter(folder, settings);
      const std::string base = OutputBaseName("Run", "Ct", true, mode, monitor);
      ASSERT_TRUE(writer->Open(base, monitor).IsOk());
      std::set<std::string> expected;
      if (monitor == kLightControllerMonitor || row.numberedMark.empty()) {
        expected.insert(base + ".txt");
      } else {
        for (int file = 1; file <= 32; ++file) {
          expected.insert(base + std::string(row.numberedMark) + (file < 10 ? "0" : "") + std::to_string(file) +
                          ".txt");
        }
      }
      std::set<std::string> created;
      for (const auto& [name, text] : folder.pending) created.insert(name);
      EXPECT_EQ(created, expected);
      const BinTable bin{};
      ASSERT_TRUE(writer->WriteBin(kNine + 60, bin).IsOk());
      // Nothing was seen: only the mode that leaves out files without lines removes any.
      TubeSeen seen{};
      seen[0] = true;
      ASSERT_TRUE(writer->Close(seen).IsOk());
      // Closed files wait for their monitor's turn to take their names.
      EXPECT_TRUE(folder.files.empty());
      EXPECT_EQ(folder.pending.empty(), mode == OutputMode::Tube);
      for (const auto& [name, text] : folder.pending) EXPECT_TRUE(text.ends_with("\r\n")) << name;
    }
  }
}

TEST(OutputModes, AbandonKeepsWhatWasWrittenAndRemovesNothing) {
  zfstest::MemoryFolder folder;
  const std::unique_ptr<OutputWriter> writer =
      ModeRow(OutputMode::Tube).makeWriter(folder, WriterSettings{.types = {"Ct"}});
  ASSERT_TRUE(writer->Open("RunCtM001", 1).IsOk());
  ASSERT_TRUE(writer->WriteBin(kNine + 60, BinTable{}).IsOk());
  writer->Abandon();
  EXPECT_EQ(folder.pending.size(), 32u);
  EXPECT_TRUE(folder.files.empty());
  EXPECT_TRUE(folder.removed.empty());
  EXPECT_EQ(
      folder.pending["RunCtM001T05.txt"], "0\t5 Mar 24\t09:01:00\t0\t0\t0\t0\tCt" + [] {
        std::string zeros;
        for (int c = 8; c < kColumnCount; ++c) zeros += "\t0";
        return zeros;
      }() + "\r\n");
}

}  // namespace
