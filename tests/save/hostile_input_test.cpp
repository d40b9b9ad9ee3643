// Input files that are no finished monitor files: the save ends with a reason, and a line
// still being written is ignored instead of being saved as a reading.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "run/run_state.h"
#include "save/save_pass.h"
#include "save_test_support.h"
#include "support/folder_take_aways.h"

namespace {

namespace fs = std::filesystem;
using savetest::MakeSaveState;
using zfstest::kNine;
using zfstest::MemoryFolder;
using zfstest::MonitorLine;
using zfstest::SetAtRest;
using zfstest::TempFolder;
using zfstest::WriteFile;

// Readings at 09:01, 09:02 and 09:03 with 142 in channel 32; the last one cut after "14"
// when cut is set, as a reader sees it while the writer is in the middle of it.
std::string ThreeReadings(bool cut) {
  std::string text;
  for (int minute = 1; minute <= 3; ++minute) {
    text += MonitorLine({std::to_string(minute), "5 Mar 24", "09:0" + std::to_string(minute) + ":00", "1", "0", "0",
                         "0", "Ct", "0", "0"},
                        {{32, 142}});
    if (minute < 3) text += "\r\n";
  }
  return cut ? text.substr(0, text.size() - 1) : text + "\r\n";
}

struct HostileRow {
  const char* name;
  std::function<void(const fs::path& monitor1)> make;
  std::function<void(const fs::path& monitor1, std::int64_t bins)> afterBin = {};  // may be empty
  std::string logEnd = {};  // the end of the log: the monitor's line and the end line
  PassResult end = PassResult::kComplete;
  std::string failure = {};       // what ToString() gives after "<what> <path>"; empty when none
  std::string lastLineTail = {};  // the end of the output file's last line; empty: not checked
};

TEST(SaveHostileInput, EndsWithAReasonOrIgnoresUnfinishedLines) {
  const HostileRow rows[] = {
      {.name = "a FIFO is refused before the monitor's line begins",
       .make = [](const fs::path& file) { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); },
       .logEnd = "Ignored\nSave error\n",
       .end = PassResult::kFailed,
       .failure = ": not a regular file but a FIFO"},
      {.name = "a file that shrinks during the pass fails it",
       .make = [](const fs::path& file) { WriteFile(file, ThreeReadings(false)); },
       .afterBin =
           [](const fs::path& file, std::int64_t bins) {
             if (bins == 1) fs::resize_file(file, 10);
           },
       .logEnd = "\nRunACtM001:  Save error\n",
       .end = PassResult::kFailed,
       .failure = ": the file shrank while it was read"},
      {.name = "a file rewritten in place with another recording fails it",
       .make =
           [](const fs::path& file) {
             WriteFile(file, ThreeReadings(false));
             SetAtRest(file);
           },
       .afterBin =
           [](const fs::path& file, std::int64_t bins) {
             std::string other = ThreeReadings(false);
             std::replace(other.begin(), other.end(), '4', '7');  // the same size, other counts
             if (bins == 1) WriteFile(file, other);
           },
       .logEnd = "\nRunACtM001:  Save error\n",
       .end = PassResult::kFailed,
       .failure = ": the file changed while it was read"},
      {.name = "a file replaced by a longer recording fails it",
       .make =
           [](const fs::path& file) {
             WriteFile(file, ThreeReadings(false));
             SetAtRest(file);
           },
       .afterBin =
           [](const fs::path& file, std::int64_t bins) {
             if (bins == 1) WriteFile(file, "9" + ThreeReadings(false) + ThreeReadings(false));
           },
       .logEnd = "\nRunACtM001:  Save error\n",
       .end = PassResult::kFailed,
       .failure = ": the file changed while it was read"},
      {.name = "a last line being written is ignored, its bin a skip",
       .make = [](const fs::path& file) { WriteFile(file, ThreeReadings(true)); },
       .logEnd = "\nRunACtM001:  R=2    E=0    S=1    X=0    I=1\nSave complete\n",
       .end = PassResult::kComplete,
       .lastLineTail = "\t0\t0\r\n"},
      {.name = "a file at rest keeps its last line without end",
       .make =
           [](const fs::path& file) {
             WriteFile(file, ThreeReadings(true));
             SetAtRest(file);
           },
       .logEnd = "\nRunACtM001:  R=3    E=0    S=0    X=0    I=0\nSave complete\n",
       .end = PassResult::kComplete,
       .lastLineTail = "\t0\t14\r\n"},
  };
  for (const HostileRow& row : rows) {
    SCOPED_TRACE(row.name);
    const TempFolder dir;
    const fs::path monitor1 = dir.Path() / "Monitor1.txt";
    row.make(monitor1);
    auto state = MakeSaveState(dir.Path(), dir.Path() / "RunA");
    state->choices.monitors.min = 1;
    state->choices.monitors.max = 1;
    state->choices.outputTypes = {"Ct"};
    state->choices.bins.startTime = kNine + 60;
    state->choices.bins.stopTime = kNine + 180;
    PassHooks hooks;
    if (row.afterBin) hooks.afterSaveBin = [&](int, std::int64_t bins) { row.afterBin(monitor1, bins); };
    MemoryFolder output;
    const PassEnd outcome = savetest::SaveInto(*state, output, hooks);
    const std::string log = state->Pending.Take().WriteLogString;
    EXPECT_EQ(outcome.result, row.end);
    EXPECT_TRUE(log.ends_with(row.logEnd)) << log;
    if (row.failure.empty()) {
      EXPECT_TRUE(outcome.status.IsOk());
    } else {
      EXPECT_EQ(outcome.status.File(), monitor1);
      EXPECT_TRUE(outcome.status.ToString().ends_with(monitor1.string() + row.failure)) << outcome.status.ToString();
    }
    if (!row.lastLineTail.empty()) {
      const std::string& file = output.files["RunACtM001.txt"];
      EXPECT_TRUE(file.ends_with(row.lastLineTail)) << file.substr(file.size() > 80 ? file.size() - 80 : 0);
    }
  }
}

// The monitor files the input folder held as the save began are the ones it set out to
// read: a folder moved away or removed under the save fails the first of them not yet
// reached, with the reason, instead of passing them over and ending "Save complete". A
// number whose file was never there is still passed over in silence.
TEST(SaveHostileInput, AnInputFolderTakenAwayFailsTheFilesItHeld) {
  // Each way is taken after the first bin of monitor 1, or before the pass.
  for (const zfstest::FolderTakeAway& row : zfstest::FolderTakeAways()) {
    SCOPED_TRACE(row.name);
    const TempFolder root;
    const fs::path folder = root.Path() / "in";
    fs::create_directory(folder);
    // Monitors 1 and 3: 2 is absent from the start.
    for (const char* name : {"Monitor1.txt", "Monitor3.txt"}) WriteFile(folder / name, ThreeReadings(false));
    if (row.beforeThePass) row.takeAway(folder);
    auto state = MakeSaveState(folder, root.Path() / "RunA");
    state->choices.monitors.min = 1;
    state->choices.monitors.max = 3;
    state->choices.outputTypes = {"Ct"};
    state->choices.bins.startTime = kNine + 60;
    state->choices.bins.stopTime = kNine + 180;
    state->choices.workerCount = 1;  // monitor 3 is not begun before monitor 1 is done
    PassHooks hooks;
    hooks.afterSaveBin = [&](int monitor, std::int64_t bins) {
      if (monitor == 1 && bins == 1 && !row.beforeThePass) row.takeAway(folder);
    };
    MemoryFolder output;
    const PassEnd outcome = savetest::SaveInto(*state, output, hooks);
    const std::string log = state->Pending.Take().WriteLogString;
    EXPECT_EQ(outcome.result, PassResult::kFailed);
    EXPECT_EQ(log.find("complete"), std::string::npos) << log;
    if (row.beforeThePass) {
      EXPECT_TRUE(log.ends_with("Ignored\nSave error\n")) << log;
      EXPECT_EQ(outcome.status.ToString(), "cannot open " + folder.string() + ": No such file or directory");
      EXPECT_TRUE(output.files.empty());
      continue;
    }
    EXPECT_TRUE(log.ends_with("\nRunACtM001:  R=3    E=0    S=0    X=0    I=0\nSave error\n")) << log;
    EXPECT_EQ(outcome.status.ToString(),
              "cannot open " + (folder / "Monitor3.txt").string() + ": No such file or directory");
    EXPECT_EQ(output.files.count("RunACtM003.txt"), 0u);
  }
}

}  // namespace
