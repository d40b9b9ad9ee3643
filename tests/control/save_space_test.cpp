// The free-space check before a save: the estimate covers what the save writes, and the
// refusal comes only when the estimate exceeds the free space. The disk is asked through a
// query the tests answer, so no disk needs to be filled.
#include "control/save_space.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "../save/save_test_support.h"
#include "run/run_state.h"
#include "save/save_pass.h"

namespace {

namespace fs = std::filesystem;
using savetest::MakeSaveState;
using zfstest::kNine;
using zfstest::TempFolder;

// Each save test copies nothing from these folders. MakeSaveState reads them as input, and their
// monitors are listed above the monitor-count test.
const fs::path kBasic = fs::path(ZFS_TEST_DATA_DIR) / "save-basic";
const fs::path kTube = fs::path(ZFS_TEST_DATA_DIR) / "save-tube";

// Every folder is reported to have the largest possible free space, so Enough is true and only the
// estimate matters.
std::optional<std::uint64_t> Plenty(const fs::path&) { return std::numeric_limits<std::uint64_t>::max(); }

struct CoverRow {
  const char* name;
  fs::path input;
  std::vector<std::string> types;
  bool channelFiles;
  std::int64_t binLength;
  std::int64_t lastBin;  // seconds after 09:00:00 of the last bin
};

// The estimate is compared with what a save really writes. Each row saves into a MemoryFolder,
// adds up the bytes of every file, and expects needed to be at least that total, so the estimate
// never falls short.
TEST(SaveSpace, EstimateCoversWhatTheSaveWrites) {
  const CoverRow rows[] = {
      {.name = "monitor files, one type",
       .input = kBasic,
       .types = {"Ct"},
       .channelFiles = false,
       .binLength = 60,
       .lastBin = 300},
      {.name = "monitor files, three types, 1 s bins",
       .input = kBasic,
       .types = {"Ct", "Mv", "Pn"},
       .channelFiles = false,
       .binLength = 1,
       .lastBin = 420},
      {.name = "channel files",
       .input = kBasic,
       .types = {"Ct"},
       .channelFiles = true,
       .binLength = 30,
       .lastBin = 390},
      {.name = "tube files",
       .input = kTube,
       .types = {"TA tube"},
       .channelFiles = false,
       .binLength = 60,
       .lastBin = 180},
  };
  for (const CoverRow& row : rows) {
    SCOPED_TRACE(row.name);
    TempFolder dir;
    auto state = MakeSaveState(row.input, dir.Path());
    state->choices.outputTypes = row.types;
    state->choices.channelFiles = row.channelFiles;
    state->choices.bins.binLength = row.binLength;
    state->choices.bins.startTime = kNine;
    // Bin times are seconds. kNine + lastBin is the stop time, so a 60 s bin with lastBin 300
    // spans six bins starting at 09:00:00.
    state->choices.bins.stopTime = kNine + row.lastBin;
    const SaveSpace space = CheckSaveSpace(state->Plan(), Plenty);

    // Files are kept in memory, so the written size is measured without any disk.
    zfstest::MemoryFolder written;
    ASSERT_EQ(savetest::SaveInto(*state, written).result, PassResult::kComplete);
    std::uint64_t bytes = 0;
    for (const auto& [name, text] : written.files) bytes += text.size();
    // Guards against a row that writes nothing and would pass the needed check trivially.
    EXPECT_GT(bytes, 0u);
    EXPECT_GE(space.needed, bytes);
    EXPECT_TRUE(space.Enough());
  }
}

// The borders of the refusal. Free space of needed - 1 refuses and exactly needed passes, so
// Enough means needed <= available. A query that cannot answer (nullopt) does not refuse.
TEST(SaveSpace, RefusesOnlyWhenTheEstimateExceedsTheFreeSpace) {
  TempFolder dir;
  auto state = MakeSaveState(kBasic, dir.Path() / "RunA");
  state->choices.bins.startTime = kNine;
  state->choices.bins.stopTime = kNine + 300;
  // The reference estimate, taken with unlimited space. Each row then checks that the estimate
  // does not change with the query's answer.
  const std::uint64_t needed = CheckSaveSpace(state->Plan(), Plenty).needed;
  ASSERT_GT(needed, 0u);
  struct Row {
    const char* name;
    std::optional<std::uint64_t> free;
    bool enough;
  };
  const Row rows[] = {
      {.name = "one byte short", .free = needed - 1, .enough = false},
      {.name = "just enough", .free = needed, .enough = true},
      {.name = "an empty disk", .free = 0, .enough = false},
      {.name = "the file system cannot tell", .free = std::nullopt, .enough = true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The lambda captures the row by reference, so each call returns that row's free figure.
    const SaveSpace space = CheckSaveSpace(state->Plan(), [&row](const fs::path&) { return row.free; });
    EXPECT_EQ(space.needed, needed);
    EXPECT_EQ(space.available, row.free);
    EXPECT_EQ(space.Enough(), row.enough);
  }
}

// While RunA does not exist, free space is asked of the folder that will hold it. Once RunA
// exists, it is asked of RunA itself.
TEST(SaveSpace, AsksAboutTheRunFolderOrTheFolderThatWillHoldIt) {
  TempFolder dir;
  auto state = MakeSaveState(kBasic, dir.Path() / "RunA");
  fs::path asked;
  const FreeSpaceQuery record = [&asked](const fs::path& folder) -> std::optional<std::uint64_t> {
    asked = folder;
    // The answer is ignored; only the folder the query is asked about is recorded.
    return 0;
  };
  (void)CheckSaveSpace(state->Plan(), record);
  EXPECT_EQ(asked, dir.Path());
  fs::create_directory(dir.Path() / "RunA");
  (void)CheckSaveSpace(state->Plan(), record);
  EXPECT_EQ(asked, dir.Path() / "RunA");
}

// save-basic holds monitors 1 and 2 and the light controller; save-tube monitors 3 and 4.
TEST(SaveSpace, CountsTheMonitorsThatHaveAnInputFile) {
  TempFolder dir;
  auto state = MakeSaveState(kBasic, dir.Path());
  state->choices.bins.startTime = kNine;
  state->choices.bins.stopTime = kNine + 600;
  // Sets the monitor range on the shared state and plans again. Each call leaves that range in
  // place for the next.
  const auto neededFor = [&state](std::int64_t min, std::int64_t max) {
    state->choices.monitors.min = min;
    state->choices.monitors.max = max;
    return CheckSaveSpace(state->Plan(), Plenty).needed;
  };
  // save-basic has no monitor files from 3 up, so this range counts only the light controller.
  const std::uint64_t lightOnly = neededFor(3, 120);
  EXPECT_GT(lightOnly, 0u);
  EXPECT_GT(neededFor(2, 2), lightOnly);
  EXPECT_GT(neededFor(1, 2), neededFor(2, 2));
  // Widening the range past 2 adds nothing, because monitors without an input file are not
  // counted.
  EXPECT_EQ(neededFor(1, 120), neededFor(1, 2));

  state->choices.outputTypes = {"Ct tube"};  // no light controller in a tube save
  // The range is still 3..120 here, set by the last neededFor call; with no monitor files and no
  // light controller, the estimate is 0.
  EXPECT_EQ(neededFor(3, 120), 0u);
}

// The message gives both figures as plain digit strings, without grouping, followed by the folder
// asked about.
TEST(SaveSpace, ShortfallNamesBothFigures) {
  SaveSpace space;
  space.needed = 123456789012;
  space.available = 4096;
  EXPECT_FALSE(space.Enough());
  EXPECT_EQ(DescribeSpaceShortfall(space, "/data/RunA"),
            "Not enough disk space: the save needs about 123456789012 bytes, 4096 bytes are free in /data/RunA");
}

}  // namespace
