// The estimate of what a save writes follows the data at hand: for every mode it lies
// within half again of the bytes the save then writes, also where numbers are wide, bins
// sum many readings, or most bins hold no reading.
#include "save/output_estimate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "control/save_space.h"
#include "model/time_texts.h"
#include "run/bin_range.h"
#include "save/save_pass.h"
#include "save_test_support.h"
#include "scan/scan_pass.h"

namespace {

namespace fs = std::filesystem;
using savetest::MakeSaveState;
using zfstest::kNine;
using zfstest::MonitorLine;
using zfstest::WriteFile;

// Free-space source for CheckSaveSpace that answers the largest 64-bit count for any folder, so
// the test reads only the needed figure the check returns.
std::optional<std::uint64_t> Plenty(const fs::path&) { return std::numeric_limits<std::uint64_t>::max(); }

// A recording of one monitor: readings every spacing seconds from 09:00, one line per type
// (and per tube, when tubes), channel c of reading i holding value(i, c).
struct Recording {
  int readings = 100;
  std::int64_t spacing = 60;
  std::vector<std::string> types = {"Ct"};
  int tubes = 0;  // lines of tubes 1..tubes beside the monitor-wide line
  // The default keeps every count at one or two digits: reading 3, channel 5 gives (21 + 5) % 90 =
  // 26.
  std::function<long long(int reading, int channel)> value = [](int i, int c) { return (i * 7 + c) % 90; };
};

// Each reading gives types.size() times (tubes + 1) lines, and all of them carry the same 32
// channels. With three types and no tubes, 100 readings give 300 lines, each ended by "\r\n".
void WriteRecording(const fs::path& file, const Recording& recording) {
  std::string text;
  for (int i = 0; i < recording.readings; ++i) {
    // With the default spacing of 60, reading i is stamped i minutes after kNine, so reading 99
    // falls 5940 seconds in, which is the default lastBin.
    const DateTimeTexts when = SplitSeconds2String(kNine + i * recording.spacing);
    std::map<int, long long> channels;
    for (int c = 1; c <= 32; ++c) channels[c] = recording.value(i, c);
    for (const std::string& type : recording.types) {
      for (int tube = 0; tube <= recording.tubes; ++tube) {
        text += MonitorLine(
                    {std::to_string(i + 1), when.date, when.time, "1", "0", "0", std::to_string(tube), type, "0", "0"},
                    channels) +
                "\r\n";
      }
    }
  }
  WriteFile(file, text);
}

struct EstimateRow {
  const char* name;
  Recording recording = {};
  fs::path realFolder = {};  // instead of the recording, when given
  std::vector<std::string> types = {"Ct"};
  bool channelFiles = false;
  // Passed to extraSum. When false, the rows describe their bins as averaged instead of summed.
  bool sum = true;
  std::int64_t binLength = 60;
  // The default 99 * 60 puts the last bin on the last of the 100 default readings, so the bins
  // cover the recording exactly.
  std::int64_t lastBin = 99 * 60;  // seconds after 09:00 of the last bin; -1: the real folder's span
};

// The same recording goes into Monitor1, Monitor2 and MonitorLC. The estimate is taken from the
// plan before the save runs, and is then compared with the summed sizes of every file the save
// writes. The ratio must lie in [1.0, 1.5], so an estimate may exceed the output but never fall
// short of it: 1200 estimated against 1000 written passes, while 900 fails.
void ExpectWithinHalfAgain(const EstimateRow& row) {
  SCOPED_TRACE(row.name);
  const zfstest::TempFolder dir;
  fs::path input = row.realFolder;
  if (input.empty()) {
    input = dir.Path() / "in";
    fs::create_directory(input);
    for (const char* name : {"Monitor1.txt", "Monitor2.txt", "MonitorLC.txt"})
      WriteRecording(input / name, row.recording);
  }
  auto state = MakeSaveState(input, dir.Path() / "RunA");
  state->choices.bins.binLength = row.binLength;
  state->choices.workerCount = 1;
  // A negative lastBin runs a scan first, and the bin range is then built from the EarliestAll and
  // LatestAll it finds.
  if (row.lastBin < 0) {
    ASSERT_EQ(ScanPass(state->Scan(), *state).result, PassResult::kComplete);
    state->choices.bins = (BinRange::OfSpan(state->EarliestAll, state->LatestAll, row.binLength));
  } else {
    state->choices.bins.startTime = kNine;
    state->choices.bins.stopTime = kNine + row.lastBin;
  }
  state->choices.outputTypes = row.types;
  state->choices.channelFiles = row.channelFiles;
  state->choices.extraSum = row.sum;
  const std::uint64_t needed = CheckSaveSpace(state->Plan(), Plenty).needed;

  zfstest::MemoryFolder written;
  ASSERT_EQ(savetest::SaveInto(*state, written).result, PassResult::kComplete);
  double bytes = 0;
  for (const auto& [name, text] : written.files) bytes += static_cast<double>(text.size());
  // Keeps the ratio below from dividing by zero when a save writes nothing.
  ASSERT_GT(bytes, 0);
  const double ratio = static_cast<double>(needed) / bytes;
  EXPECT_GE(ratio, 1.0) << needed << " estimated, " << bytes << " written";
  EXPECT_LE(ratio, 1.5) << needed << " estimated, " << bytes << " written";
}

TEST(OutputEstimate, WithinHalfAgainOfWhatTheSaveWrites) {
  // Ten-digit counts: reading 0, channel 1 gives 1000000001, and the values grow by 31 per
  // reading.
  const auto huge = [](int i, int c) { return 1000000000LL + i * 31 + c; };
  // The rows cover several cases. 1000 readings in 600-second bins put ten readings in each bin.
  // One-second bins over 29 minutes with only 30 readings leave most bins empty. A lastBin of 199
  // * 60 runs the range past the recording's 100 readings. 6000 ten-digit readings make a file
  // larger than its sample.
  const EstimateRow rows[] = {
      {.name = "monitor files, small counts"},
      {.name = "monitor files, ten-digit counts", .recording = {.value = huge}},
      {.name = "ten readings summed into each bin",
       .recording = {.readings = 1000},
       .binLength = 600,
       .lastBin = 999 * 60},
      {.name = "ten readings averaged into each bin",
       .recording = {.readings = 1000},
       .sum = false,
       .binLength = 600,
       .lastBin = 999 * 60},
      {.name = "one-second bins, a reading a minute",
       .recording = {.readings = 30},
       .binLength = 1,
       .lastBin = 29 * 60},
      {.name = "the bin range twice the recording", .lastBin = 199 * 60},
      {.name = "three types, three lines a bin",
       .recording = {.types = {"Ct", "Mv", "Pn"}},
       .types = {"Ct", "Mv", "Pn"}},
      {.name = "a type the file does not hold", .types = {"Ct", "Xy"}},
      {.name = "a file larger than its sample", .recording = {.readings = 6000, .value = huge}, .lastBin = 5999 * 60},
      {.name = "channel files", .channelFiles = true},
      {.name = "channel files, ten-digit counts", .recording = {.value = huge}, .channelFiles = true},
      {.name = "tube files", .recording = {.tubes = 32}, .types = {"Ct tube"}},
  };
  for (const EstimateRow& row : rows) ExpectWithinHalfAgain(row);
}

// The same bound, checked on recordings under RealDataFolder, with every bin range taken from a
// scan of the folder.
TEST(OutputEstimate, WithinHalfAgainOfWhatRealRecordingsGive) {
  ZFS_REQUIRE_REAL_DATA();
  const fs::path real = zfstest::RealDataFolder();
  const EstimateRow rows[] = {
      {.name = "one-minute readings", .realFolder = real / "lab1", .lastBin = -1},
      {.name = "faults and repeated time stamps", .realFolder = real / "lab1-faults", .lastBin = -1},
      {.name = "multi-beam tube files",
       .realFolder = real / "lab2-multibeam",
       .types = {"TA tube"},
       .binLength = 300,
       .lastBin = -1},
      {.name = "multi-beam, eleven types",
       .realFolder = real / "lab2-multibeam",
       .types = {"CT", "C1", "C2", "C3", "C4", "D1", "D2", "D3", "D4", "Pn", "TA"},
       .binLength = 600,
       .lastBin = -1},
      {.name = "thirty-minute readings as channel files",
       .realFolder = real / "lab4",
       .channelFiles = true,
       .binLength = 1800,
       .lastBin = -1},
      {.name = "thirty-minute readings averaged over hours",
       .realFolder = real / "lab5",
       .sum = false,
       .binLength = 3600,
       .lastBin = -1},
      {.name = "one-minute readings in one-second bins", .realFolder = real / "lab3", .binLength = 1, .lastBin = -1},
  };
  for (const EstimateRow& row : rows) ExpectWithinHalfAgain(row);
}

// 100 types, the largest int64 bin count and 121 inputs multiply far past 64 bits. The estimate
// must then come out as the largest uint64 in both the default mode and Channel mode.
TEST(OutputEstimate, SaturatesInsteadOfOverflowing) {
  SaveContext context;
  context.types = std::vector<std::string>(100, "Ct");
  context.keys = std::vector<TypeKey>(100, TypeKeyOfText("Ct"));
  context.binCount = std::numeric_limits<std::int64_t>::max();
  const std::vector<MonitorInput> inputs(121);
  EXPECT_EQ(EstimateOutputBytes(context, {}, inputs), std::numeric_limits<std::uint64_t>::max());
  context.mode = OutputMode::Channel;
  EXPECT_EQ(EstimateOutputBytes(context, {}, inputs), std::numeric_limits<std::uint64_t>::max());
  // With no inputs the estimate is zero, however many bins there are.
  EXPECT_EQ(EstimateOutputBytes(context, {}, {}), 0u);
}

}  // namespace
