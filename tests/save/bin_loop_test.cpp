/*
 * Drives BinMonitorFile over small monitor files and checks three results: the bins it hands to
 * its writer, the tally it keeps and the bin count it reports. BinLines writes the given lines as
 * Monitor1.txt in a fresh temporary folder and opens the file with a LineReader. It then filters
 * the lines through FileChosenLines by the keys of the normalised output types and runs the loop
 * with a RecordingWriter, so each test can read back every bin. The table test fixes a bin length
 * of 60 s and three bins. The later tests cover tubes seen, the old end-of-data count, the 64-bit
 * limits, cancels and hour-long bins.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "model/line_reader.h"
#include "run/monitor_report.h"
#include "save/bin_loop.h"
#include "save/save_context.h"
#include "save_test_support.h"

// A tally as a failed check shows it. In the global namespace, where the check looks for it.
static void PrintTo(const SaveTally& tally, std::ostream* out) {
  *out << "{readings " << tally.readings << ", errors " << tally.errors << ", skips " << tally.skips << ", extras "
       << tally.extras << ", ignored " << tally.ignored << ", bins " << tally.bins << "}";
}

namespace {

using zfstest::kNine;
using zfstest::MonitorLine;

// Keeps a copy of every bin handed over.
class RecordingWriter final : public BinWriter {
 public:
  // Each bin is kept with its end as handed over. WriteBin never fails, so any failed status a
  // test sees comes from the loop itself.
  struct Bin {
    std::int64_t end;
    BinTable table;
  };
  std::vector<Bin> bins;
  Status WriteBin(std::int64_t binEnd, const BinTable& bin) override {
    bins.push_back({binEnd, bin});
    return Status::Ok();
  }
};

// Everything one loop run leaves: its status, tally and bins, the tube rows marked seen, and the
// report whose Count gives the bins shown.
struct LoopRun {
  Status status = Status::Ok();
  SaveTally tally;
  RecordingWriter writer;
  TubeSeen seen{};
  MonitorReport report{1};  // the bin count the window shows
};

// Defaults: Ct only, monitor 1, and bins of 60 s that are summed, the first ending at start and
// the last at stop.
struct LoopSetup {
  std::vector<std::string> types = {"Ct"};
  int monitor = 1;
  std::int64_t start = kNine + 60;  // 09:01:00
  std::int64_t stop = kNine + 180;  // 09:03:00: three bins
  std::int64_t updateInt = 60;
  bool extraSum = true;
};

// A void helper, so a failed ASSERT here returns only from the helper, and the calling test goes
// on with run as it stands.
void BinLines(const std::vector<std::string>& lines, const LoopSetup& setup, const PassSignals& passSignals,
              LoopRun& run) {
  zfstest::TempFolder dir;
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  zfstest::WriteFile(dir.Path() / "Monitor1.txt", text);
  LineReader reader;
  ASSERT_TRUE(reader.Open(dir.Path() / "Monitor1.txt").IsOk());
  std::vector<std::string> types = setup.types;
  const SaveContext context = NormaliseOutputTypes(types, false);
  BinTables tables;
  const BinLoopSettings settings{setup.monitor, setup.start, setup.stop, setup.updateInt, setup.extraSum};
  // Only lines whose type matches the chosen keys reach the loop. Lines of other types, even
  // invalid or corrupt ones, are passed over, as the edge rows on types not chosen show.
  FileChosenLines chosen(reader, context.keys);
  run.status = BinMonitorFile(chosen, context, settings, tables, &run.writer, passSignals, run.report, run.tally);
  run.seen = tables.tubeSeen;
}

// The same without a cancel or a hook.
void BinLines(const std::vector<std::string>& lines, const LoopSetup& setup, LoopRun& run) {
  // Never set, so the loop runs to its last bin.
  const std::atomic<bool> never{false};
  BinLines(lines, setup, PassSignals(never), run);
}

// A line of type `type` at 5 Mar 24 `time` with status, tube and channel 1.
std::string Line(const std::string& time, const std::string& type, long long ch1, int status = 1, int tube = 0,
                 const std::string& date = "5 Mar 24", int index = 1) {
  // The first list fills input columns 1 to 10 in order; the second argument sets channel 1 to
  // ch1.
  return MonitorLine(
      {std::to_string(index), date, time, std::to_string(status), "0", "0", std::to_string(tube), type, "0", "0"},
      {{1, ch1}});
}

// One cell to check: the bin in the order it was handed over, the table row, the zero-based column
// and the expected value.
struct Check {
  int bin, row, column;
  std::int64_t value;
};

struct EdgeRow {
  const char* name;
  std::vector<std::string> lines;
  LoopSetup setup;
  SaveTally tally;  // readings, errors, skips, extras, ignored, bins
  std::vector<Check> checks;
};

// Zero-based columns of a bin row. Channel 1 sits at index 10. Index 4 holds the bin's count of
// extra readings: the summed and averaged rows show 1 there for two readings.
constexpr int kCh1 = 10;  // input column 11
constexpr int kCol5 = 4;  // input column 5

// The edge cases of the binning with a bin length of 60 s and the first bin ending at
// T = 09:01:00; three bins end at 09:01, 09:02 and 09:03.
TEST(BinMonitorFile, EdgeCasesAtSixtySeconds) {
  // Variants of the default setup: averaging instead of summing, the light controller as monitor
  // 121, two types giving rows 0 and 1, and tube rows for Ct.
  LoopSetup average;
  average.extraSum = false;
  LoopSetup light;
  light.monitor = 121;
  LoopSetup ctPn;
  ctPn.types = {"Ct", "Pn"};
  LoopSetup tube;
  tube.types = {"Ct tube"};

  // Each tally reads readings, errors, skips, extras, ignored, bins. Skips are bins no reading
  // reached, so one reading over three bins gives skips 2. Extras are readings past the first in a
  // bin. Averages round half away from zero: 7 / 2 gives 4, -7 / 2 gives -4 and 4 / 3 gives 1.
  const std::vector<EdgeRow> rows = {
      {"reading at T goes into the first bin", {Line("09:01:00", "Ct", 5)}, {}, {1, 0, 2, 0, 0, 3}, {{0, 0, kCh1, 5}}},
      {"reading at T + 1 goes into the second",
       {Line("09:01:01", "Ct", 5)},
       {},
       {1, 0, 2, 0, 0, 3},
       {{0, 0, kCh1, 0}, {1, 0, kCh1, 5}}},
      {"reading at T - 60 is discarded", {Line("09:00:00", "Ct", 5)}, {}, {0, 0, 3, 0, 0, 3}, {{0, 0, kCh1, 0}}},
      {"reading at T - 59 goes into the first", {Line("09:00:01", "Ct", 5)}, {}, {1, 0, 2, 0, 0, 3}, {{0, 0, kCh1, 5}}},
      {"3 and 4 summed",
       {Line("09:00:10", "Ct", 3), Line("09:00:20", "Ct", 4)},
       {},
       {2, 0, 2, 1, 0, 3},
       {{0, 0, kCh1, 7}, {0, 0, kCol5, 1}}},
      {"3 and 4 averaged round up",
       {Line("09:00:10", "Ct", 3), Line("09:00:20", "Ct", 4)},
       average,
       {2, 0, 2, 1, 0, 3},
       {{0, 0, kCh1, 4}, {0, 0, kCol5, 1}}},
      {"-3 and -4 averaged round away from zero",
       {Line("09:00:10", "Ct", -3), Line("09:00:20", "Ct", -4)},
       average,
       {2, 0, 2, 1, 0, 3},
       {{0, 0, kCh1, -4}}},
      {"1, 1 and 2 averaged",
       {Line("09:00:10", "Ct", 1), Line("09:00:20", "Ct", 1), Line("09:00:30", "Ct", 2)},
       average,
       {3, 0, 2, 2, 0, 3},
       {{0, 0, kCh1, 1}, {0, 0, kCol5, 2}}},
      {"light controller averaged although summing",
       {Line("09:00:10", "Ct", 3), Line("09:00:20", "Ct", 4)},
       light,
       {2, 0, 2, 1, 0, 3},
       {{0, 0, kCh1, 4}}},
      {"no line of a chosen type", {Line("09:00:10", "Pn", 3), Line("09:01:10", "Pn", 3)}, {}, {0, 0, 3, 0, 0, 3}, {}},
      {"an invalid line of a type not chosen is ignored",
       {Line("09:00:10", "Ct", 3), Line("09:00:20", "Pn", 3) + "x", Line("09:00:30", "Pn", 3)},
       {},
       {1, 0, 2, 0, 1, 3},
       {{0, 0, kCh1, 3}}},
      {"all readings before the first bin",
       {Line("08:00:00", "Ct", 1), Line("08:30:00", "Ct", 2), Line("09:00:00", "Ct", 3)},
       {},
       {0, 0, 3, 0, 0, 3},
       {{0, 0, kCh1, 0}, {2, 0, kCh1, 0}}},
      {"file ends in the middle of the range",
       {Line("09:01:30", "Ct", 2)},
       {},
       {1, 0, 2, 0, 0, 3},
       {{1, 0, kCh1, 2}, {2, 0, kCh1, 0}}},
      {"same time twice is one reading, later line wins",
       {Line("09:00:30", "Ct", 3), Line("09:00:30", "Ct", 8)},
       {},
       {1, 0, 2, 0, 0, 3},
       {{0, 0, kCh1, 8}}},
      {"letter case of the texts is ignored",
       {Line("09:00:30", "Ct", 3, 1, 0, "5 MAR 24"), Line("09:00:30", "Ct", 8, 1, 0, "5 mar 24")},
       {},
       {1, 0, 2, 0, 0, 3},
       {{0, 0, kCh1, 8}}},
      {"an invalid line inside a reading",
       {Line("09:00:30", "Ct", 3), "bad line", Line("09:00:30", "Pn", 4)},
       ctPn,
       {1, 0, 2, 0, 1, 3},
       {{0, 0, kCh1, 3}, {0, 1, kCh1, 4}}},
      {"status 2 is an error reading, still added",
       {Line("09:00:30", "Ct", 3, 2)},
       {},
       {1, 1, 2, 0, 0, 3},
       {{0, 0, kCh1, 3}, {0, 0, 3, 2}}},
      {"errors count once per reading",
       {Line("09:00:30", "Ct", 3, 2), Line("09:00:30", "Pn", 3, 3)},
       ctPn,
       {1, 1, 2, 0, 0, 3},
       {}},
      {"tube 40 is staged but never added",
       {Line("09:00:30", "Ct", 3, 1, 40)},
       tube,
       {1, 0, 2, 0, 0, 3},
       {{0, 0, kCh1, 0}}},
      {"tube -3 goes to row 0", {Line("09:00:30", "Ct", 3, 1, -3)}, tube, {1, 0, 2, 0, 0, 3}, {{0, 0, kCh1, 3}}},
      {"tube 5 goes to row 5",
       {Line("09:00:30", "Ct", 3, 1, 5)},
       tube,
       {1, 0, 2, 0, 0, 3},
       {{0, 5, kCh1, 3}, {0, 5, 6, 5}}},
      {"a reading without Pn adds nothing to Pn",
       {Line("09:00:30", "Ct", 3)},
       ctPn,
       {1, 0, 2, 0, 0, 3},
       {{0, 1, kCh1, 0}, {0, 1, 0, 0}}},
      {"extras are counted in every active row",
       {Line("09:00:30", "Ct", 3), Line("09:00:40", "Ct", 3)},
       ctPn,
       {2, 0, 2, 1, 0, 3},
       {{0, 1, kCol5, 1}, {0, 1, kCh1, 0}}},
      {"time 9:1:7 is 09:01:07", {Line("9:1:7", "Ct", 3)}, {}, {1, 0, 2, 0, 0, 3}, {{1, 0, kCh1, 3}}},
      {"column 8 holding 0 is Ct", {Line("09:00:30", "0", 3)}, {}, {1, 0, 2, 0, 0, 3}, {{0, 0, kCh1, 3}}},
      {"spellings of a type, more of them than are remembered, twice over",
       [] {
         // Ct spellings add 1, 2 and 4; Pn spellings 16 and 32; the others are other types.
         const std::vector<std::pair<std::string, long long>> spellings = {
             {"Ct", 1}, {"Xx", 64}, {"0", 2}, {"Pn", 16}, {"Ctx", 128}, {" Ct", 4}, {"Ct123456789", 256}, {"Pn ", 32}};
         // Sixteen lines from 09:00:10 to 09:00:25 all fall in the first bin. Five lines per round
         // have a chosen spelling, which makes 10 readings and 9 extras. Ct sums to 2 * (1 + 2 +
         // 4) = 14 and Pn to 2 * (16 + 32) = 96.
         std::vector<std::string> lines;
         for (int round = 0; round < 2; ++round) {
           for (const auto& [type, value] : spellings) {
             lines.push_back(Line("09:00:" + std::to_string(10 + lines.size()), type, value));
           }
         }
         return lines;
       }(),
       ctPn,
       {10, 0, 2, 9, 0, 3},
       {{0, 0, kCh1, 14}, {0, 1, kCh1, 96}}},
      {"lines after the first reading beyond the range are not read",
       {Line("09:00:30", "Ct", 1), Line("09:10:00", "Ct", 1), "bad", Line("09:11:00", "Ct", 1), "bad"},
       {},
       {1, 0, 2, 0, 1, 3},
       {}},
      {"a time beyond the bin range is ignored, also inside a reading",
       {Line("09:00:30", "Ct", 3), Line("9999999999999999:00:00", "Ct", 5), Line("09:00:30", "Ct", 8)},
       {},
       {1, 0, 2, 0, 1, 3},
       {{0, 0, kCh1, 8}}},
      {"an eight-digit hour is ignored",
       {Line("99999999:00:00", "Ct", 5), Line("09:01:30", "Ct", 2)},
       {},
       {1, 0, 2, 0, 1, 3},
       {{1, 0, kCh1, 2}, {2, 0, kCh1, 0}}},
      {"a count before 1 Jan 00 is ignored", {Line("-1:00:00", "Ct", 5, 1, 0, "1 Jan 00")}, {}, {0, 0, 3, 0, 1, 3}, {}},
      {"a corrupt time between two readings",
       {Line("09:00:30", "Ct", 3), Line("-99:00:00", "Ct", 5, 1, 0, "1 Jan 00"), Line("09:01:30", "Ct", 4)},
       {},
       {2, 0, 1, 0, 1, 3},
       {{0, 0, kCh1, 3}, {1, 0, kCh1, 4}}},
      {"a corrupt time of a type not chosen is passed over",
       {Line("99999999:00:00", "Pn", 5)},
       {},
       {0, 0, 3, 0, 0, 3},
       {}},
  };
  // Every row uses 60 s bins from 09:01:00. So each row must hand over exactly three bins ending
  // 60 s apart and report three.
  for (const EdgeRow& row : rows) {
    SCOPED_TRACE(row.name);
    LoopRun run;
    BinLines(row.lines, row.setup, run);
    ASSERT_TRUE(run.status.IsOk());
    EXPECT_EQ(run.tally, row.tally);
    ASSERT_EQ(run.writer.bins.size(), 3u);
    for (int bin = 0; bin < 3; ++bin) EXPECT_EQ(run.writer.bins[bin].end, row.setup.start + 60 * bin);
    for (const Check& check : row.checks) {
      EXPECT_EQ(run.writer.bins[check.bin].table[check.row][check.column], check.value)
          << "bin " << check.bin << " row " << check.row << " column " << check.column;
    }
    EXPECT_EQ(run.report.Count(), 3);
  }
}

TEST(BinMonitorFile, TubeSeenMarksStagedRowsOnly) {
  // Tube 5 lies before the first bin (discarded, still seen); tube 7 is the first reading
  // after the last bin (staged, seen); tube 8 starts the reading after that (never staged).
  LoopSetup tube;
  tube.types = {"Ct tube"};
  LoopRun run;
  BinLines({Line("09:00:00", "Ct", 1, 1, 5), Line("09:00:30", "Ct", 1, 1, 1), Line("09:05:00", "Ct", 1, 1, 7),
            Line("09:06:00", "Ct", 1, 1, 8)},
           tube, run);
  ASSERT_TRUE(run.status.IsOk());
  EXPECT_TRUE(run.seen[1]);
  EXPECT_TRUE(run.seen[5]);
  EXPECT_TRUE(run.seen[7]);
  EXPECT_FALSE(run.seen[8]);
  EXPECT_FALSE(run.seen[2]);
}

// 19 Jan 68 03:14:07 is second count 2147483647, which once marked the end of the data.
// Bins that end after it must not receive that mark as a phantom reading.
TEST(BinMonitorFile, EndOfDataIsNoReadingEvenAfterTheLargest32BitCount) {
  // Bins end at 03:13:00, 03:14:00 and 03:15:00. The reading at 03:13:10 therefore lands in the
  // second bin and the other two are skips. The last bin, which ends past 2147483647, must keep an
  // empty first column.
  LoopSetup late;
  late.start = 2147483580;  // 03:13:00
  late.stop = 2147483700;   // 03:15:00
  LoopRun run;
  BinLines({Line("03:13:10", "Ct", 4, 1, 0, "19 Jan 68")}, late, run);
  ASSERT_TRUE(run.status.IsOk());
  EXPECT_EQ(run.tally.readings, 1);
  EXPECT_EQ(run.tally.skips, 2);
  EXPECT_EQ(run.tally.extras, 0);
  ASSERT_EQ(run.writer.bins.size(), 3u);
  EXPECT_EQ(run.writer.bins[1].table[0][kCh1], 4);
  EXPECT_EQ(run.writer.bins[2].end, 2147483700);
  EXPECT_EQ(run.writer.bins[2].table[0][0], 0);
}

// Bin ends near the 64-bit limits, which only corrupt settings could give: the loop ends
// where the next bin end would overflow, and the first bin's start saturates.
TEST(BinMonitorFile, BinEndsNearThe64BitLimitsDoNotOverflow) {
  // From INT64_MAX - 30, a second bin end would pass INT64_MAX, so only one bin is written. From
  // INT64_MIN + 10, three bins fit up to INT64_MIN + 130. The 09:00:30 reading reaches none of
  // them, so every bin is a skip.
  struct Row {
    const char* name;
    std::int64_t start, stop;
    std::int64_t bins;
  };
  const Row rows[] = {
      {"next bin end beyond the largest count", INT64_MAX - 30, INT64_MAX, 1},
      {"first bin start below the smallest count", INT64_MIN + 10, INT64_MIN + 130, 3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    LoopSetup setup;
    setup.start = row.start;
    setup.stop = row.stop;
    LoopRun run;
    BinLines({Line("09:00:30", "Ct", 3)}, setup, run);
    ASSERT_TRUE(run.status.IsOk());
    EXPECT_EQ(run.tally.bins, row.bins);
    EXPECT_EQ(run.tally.skips, row.bins);
    EXPECT_EQ(run.tally.readings, 0);
  }
}

// The hook sees the running bin count after each bin. Setting the flag at 2 lets the second bin
// finish and stops the loop before the third, so the writer, tally and report all hold 2 of the
// ten bins. The status stays Ok: a cancel is not a failure.
TEST(BinMonitorFile, CancelStopsAfterTheBinInHand) {
  std::atomic<bool> cancel{false};
  PassHooks hooks;
  hooks.afterSaveBin = [&cancel](int, std::int64_t bins) {
    if (bins == 2) cancel = true;
  };
  LoopRun run;
  LoopSetup setup;
  setup.stop = kNine + 600;  // ten bins
  BinLines({Line("09:00:30", "Ct", 1), Line("09:05:30", "Ct", 1)}, setup, PassSignals(cancel, hooks), run);
  ASSERT_TRUE(run.status.IsOk());
  EXPECT_EQ(run.writer.bins.size(), 2u);
  EXPECT_EQ(run.tally.bins, 2);
  EXPECT_EQ(run.report.Count(), 2);
}

// The 08:00:00 and 08:01:00 readings lie before the first bin and are discarded. The set flag is
// seen there, so the 09:00:30 reading is never counted and no bin is written.
TEST(BinMonitorFile, CancelWhileDiscardingWritesNoFurtherBin) {
  const std::atomic<bool> cancel{true};  // seen after the first discarded reading
  LoopRun run;
  BinLines({Line("08:00:00", "Ct", 1), Line("08:01:00", "Ct", 1), Line("09:00:30", "Ct", 1)}, {}, PassSignals(cancel),
           run);
  ASSERT_TRUE(run.status.IsOk());
  EXPECT_TRUE(run.writer.bins.empty());
  EXPECT_EQ(run.tally.readings, 0);
}

// Hour bins end at 10:00 and 11:00. The 09:00:00 reading lies exactly one length before the first
// end and is discarded, as at T - 60. The values 1 + 2 + 3, from 09:00:01 to 10:00:00, fill the
// first bin with 2 extras, and 4 at 10:00:01 falls in the second.
TEST(BinMonitorFile, BinsLongerThanAMinute) {
  LoopSetup setup;
  setup.updateInt = 3600;
  setup.start = kNine + 3600;  // 10:00
  setup.stop = kNine + 7200;   // 11:00
  LoopRun run;
  BinLines({Line("09:00:00", "Ct", 9), Line("09:00:01", "Ct", 1), Line("09:59:59", "Ct", 2), Line("10:00:00", "Ct", 3),
            Line("10:00:01", "Ct", 4)},
           setup, run);
  ASSERT_TRUE(run.status.IsOk());
  EXPECT_EQ(run.tally.readings, 4);
  EXPECT_EQ(run.tally.extras, 2);
  ASSERT_EQ(run.writer.bins.size(), 2u);
  EXPECT_EQ(run.writer.bins[0].table[0][kCh1], 6);
  EXPECT_EQ(run.writer.bins[0].table[0][kCol5], 2);
  EXPECT_EQ(run.writer.bins[1].table[0][kCh1], 4);
}

}  // namespace
