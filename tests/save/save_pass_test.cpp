/*
 * Runs whole save passes and checks the files, log text and status each one leaves. SaveRun sets
 * up the usual case: monitors 1 and 2 from the basic fixture, saved into a fresh run folder. Other
 * tests build a SaveState directly to cover previews, cancels, blocked or moved folders, failing
 * writes in memory and missing input. The pending texts are taken only after the pass has ended,
 * so each check sees everything the pass wrote.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/monitor_format.h"
#include "run/run_state.h"
#include "save/save_pass.h"
#include "save_test_support.h"
#include "support/test_folders.h"

namespace {

namespace fs = std::filesystem;
using savetest::MakeSaveState;
using zfstest::kNine;
using zfstest::TempFolder;

// The basic fixture's input monitor files and the expected output folders the tests compare
// against.
const fs::path kBasic = zfstest::DataFolder("save-basic");

// A save of the basic fixture into a fresh run folder.
struct SaveRun {
  // Owns the temporary folder, so the run folder inside it goes away with the fixture.
  TempFolder dir;
  // Made in the constructor, so the pass starts with a run folder that already exists.
  fs::path folder;
  std::unique_ptr<savetest::SaveState> state;
  // Empty unless a test sets it before calling Run.
  PassHooks hooks;
  PassEnd outcome;
  PendingSnapshot pending;

  // Bins run from kNine+60 to kNine+300 at the default length of 60 seconds, which gives 60, 120,
  // 180, 240 and 300, so 5 bins. The log header shows them as 09:01:00 to 09:05:00.
  explicit SaveRun(const fs::path& input, const std::string& runName = "RunA") {
    folder = dir.Path() / runName;
    fs::create_directory(folder);
    state = MakeSaveState(input, folder);
    state->runName = runName;
    state->choices.monitors.min = 1;
    state->choices.monitors.max = 2;
    state->choices.bins.startTime = kNine + 60;
    state->choices.bins.stopTime = kNine + 300;
  }
  // The DiskFolder is a temporary that lives to the end of the statement, which outlasts the pass.
  // The pending texts are then taken in one go.
  void Run() {
    outcome = savetest::SaveInto(*state, *std::make_unique<DiskFolder>(folder), hooks);
    pending = state->Pending.Take();
  }
};

// Every golden save writes exactly the expected files and logs each monitor's counts.
TEST(SavePass, GoldenSavesWriteTheExpectedFiles) {
  // Each golden save sets its own fixture, run name and choices over SaveRun's defaults before it
  // runs.
  for (const zfstest::GoldenSave& golden : zfstest::GoldenSaves()) {
    SCOPED_TRACE(golden.name);
    SaveRun run(zfstest::DataFolder(golden.fixture), golden.runName);
    run.state->choices.monitors.min = golden.monitorMin;
    run.state->choices.monitors.max = golden.monitorMax;
    run.state->choices.bins.binLength = golden.binLength;
    run.state->choices.bins.startTime = golden.firstBin;
    run.state->choices.bins.stopTime = golden.lastBin;
    run.state->choices.outputTypes = golden.types;
    run.state->choices.channelFiles = golden.channelFiles;
    run.state->choices.extraSum = golden.sum;
    run.state->choices.typeInFileName = golden.typeInName;
    run.Run();
    EXPECT_EQ(run.outcome.result, PassResult::kComplete);
    EXPECT_EQ(run.pending.WriteLogString, zfstest::GoldenLog(golden, run.folder));
    EXPECT_EQ(run.pending.SaveStatusString, "Save complete");
    EXPECT_EQ(run.pending.SaveStatusColor, kBlack);
    EXPECT_EQ(run.pending.SaveBinCountText, std::to_string(golden.bins));
    zfstest::ExpectSameFiles(zfstest::DataFolder(golden.fixture) / golden.expected, run.folder);
    // Plan() builds the plan again from the choices, so this checks the type list as normalisation
    // leaves it.
    EXPECT_EQ(run.state->Plan().context.types, golden.typesAfter);
  }
}

// With three types, no sum and the type left out of column 8, the file must be the expected
// average file with each tab-bound type replaced by a tab-bound 0.
TEST(SavePass, ColumnEightHoldsZeroWhenTheTypeIsNotWritten) {
  SaveRun run(kBasic, "RunB");
  run.state->choices.outputTypes = {"Ct", "Mv", "Pn"};
  run.state->choices.extraSum = false;
  run.state->choices.typeInFileName = false;
  run.state->choices.typeInColumn8 = false;
  run.Run();
  const std::string expected = zfstest::ReadFile(kBasic / "expected-monitor-three-average-60" / "RunBM001.txt");
  std::string withZeros;
  for (std::size_t at = 0; at < expected.size();) {
    const std::size_t end = expected.find('\n', at) + 1;
    std::string line = expected.substr(at, end - at);
    for (const char* type : {"\tCt\t", "\tMv\t", "\tPn\t"}) {
      // Each pattern is a tab, two letters and a tab, 4 characters in all, so replacing 4
      // characters swaps exactly that field.
      if (const std::size_t found = line.find(type); found != std::string::npos) line.replace(found, 4, "\t0\t");
    }
    withZeros += line;
    at = end;
  }
  EXPECT_EQ(zfstest::ReadFile(run.folder / "RunBM001.txt"), withZeros);
}

// A preview logs the same counts but its names leave out the run name, and it creates neither the
// run folder nor any file.
TEST(SavePass, PreviewReportsAlikeAndWritesNothing) {
  TempFolder dir;
  const fs::path folder = dir.Path() / "RunA";
  auto state = MakeSaveState(kBasic, folder);
  state->choices.preview = true;
  state->choices.monitors.max = 2;
  state->choices.bins.startTime = kNine + 60;
  state->choices.bins.stopTime = kNine + 300;
  savetest::Save(*state);
  const PendingSnapshot pending = state->Pending.Take();
  EXPECT_EQ(pending.WriteLogString,
            zfstest::SaveLogHeader("Preview", "Monitor", "09:01:00", "09:05:00", 60, 5, true, "") +
                "CtM001:  R=5    E=1    S=2    X=2    I=1\n"
                "CtM002:  R=2    E=0    S=4    X=1    I=0\n"
                "CtLC:  R=3    E=0    S=3    X=1    I=0\n"
                "Preview complete\n");
  EXPECT_EQ(pending.SaveStatusString, "Preview complete");
  // The run name of the settings never reaches a preview's names.
  EXPECT_EQ(pending.WriteLogString.find(state->runName), std::string::npos);
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_EQ(zfstest::FileNames(dir.Path()).size(), 0u);
}

// When the start equals the stop, the range holds exactly one bin. The preview still covers the
// default monitors 1 to 120.
TEST(SavePass, OneBinWhenStartEqualsStop) {
  TempFolder dir;
  auto state = MakeSaveState(kBasic, dir.Path());
  state->choices.preview = true;
  state->choices.bins.startTime = state->choices.bins.stopTime = kNine + 60;
  savetest::Save(*state);
  const std::string log = state->Pending.Take().WriteLogString;
  EXPECT_NE(log.find("Output Bins: 1\n"), std::string::npos);
  EXPECT_NE(log.find("CtM001:  R=2    E=1    S=0    X=1    I=1\n"), std::string::npos);
}

// A cancelled monitor's file is closed as far as it was written where no file stood; where
// an earlier save's file stood, that whole file stays, and the log line says the cut text
// was dropped.
TEST(SavePass, CancelAtAChosenBinLeavesTheBegunLine) {
  // Offset just past the third newline: the file as it stands when monitor 1 is cut after three
  // lines.
  const std::string full = zfstest::ReadFile(kBasic / "expected-monitor-sum-60" / "RunACtM001.txt");
  std::size_t third = 0;
  for (int i = 0; i < 3; ++i) third = full.find('\n', third) + 1;
  const std::string earlier = "an earlier save's whole file\r\n";
  const struct {
    const char* name;
    bool earlierFile;
    std::string lineEnd;  // of monitor 1's log line, before "Save cancel"
    std::string fileAfter;
  } rows[] = {
      {.name = "no file stood: the cut file takes the name",
       .earlierFile = false,
       .lineEnd = "",
       .fileAfter = full.substr(0, third)},
      {.name = "an earlier file stood: it stays",
       .earlierFile = true,
       .lineEnd = "earlier file kept, cut text dropped\n",
       .fileAfter = earlier},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    SaveRun run(kBasic);
    if (row.earlierFile) zfstest::WriteFile(run.folder / "RunACtM001.txt", earlier);
    savetest::SaveState& state = *run.state;
    // Monitor 1 comes first, so the cancel lands there with any number of workers.
    run.hooks.afterSaveBin = [&state](int monitor, std::int64_t bins) {
      // The cancel flag is raised once monitor 1 has saved its third bin.
      if (monitor == 1 && bins == 3) state.ThreadKill = true;
    };
    run.Run();
    EXPECT_EQ(run.outcome.result, PassResult::kCancelled);
    EXPECT_EQ(run.pending.WriteLogString,
              zfstest::SaveLogHeader("Save", "Monitor", "09:01:00", "09:05:00", 60, 5, true, run.folder.string()) +
                  "RunACtM001:  " + row.lineEnd + "Save cancel\n");
    EXPECT_EQ(run.pending.SaveStatusString, "Save cancel");
    EXPECT_EQ(run.pending.SaveStatusColor, kRed);
    // The pass stops at monitor 1, so no later monitor's file exists.
    EXPECT_EQ(zfstest::FileNames(run.folder), std::set<std::string>{"RunACtM001.txt"});
    EXPECT_EQ(zfstest::ReadFile(run.folder / "RunACtM001.txt"), row.fileAfter);
  }
}

// A folder sitting under monitor 2's file name blocks that file. Monitor 1's file stays whole, and
// the pass ends there: the light controller's file is never written.
TEST(SavePass, FailureAtALaterMonitorEndsWithSaveErrorAndKeepsEarlierFiles) {
  SaveRun run(kBasic);
  fs::create_directory(run.folder / "RunACtM002.txt");  // no file can be made in its place
  run.Run();
  EXPECT_EQ(run.outcome.result, PassResult::kFailed);
  EXPECT_FALSE(run.outcome.status.ToString().empty());
  EXPECT_EQ(run.pending.WriteLogString,
            zfstest::SaveLogHeader("Save", "Monitor", "09:01:00", "09:05:00", 60, 5, true, run.folder.string()) +
                "RunACtM001:  R=5    E=1    S=2    X=2    I=1\n"
                "RunACtM002:  Save error\n");
  EXPECT_EQ(run.pending.SaveStatusString, "Save error");
  EXPECT_EQ(run.pending.SaveStatusColor, kRed);
  EXPECT_EQ(zfstest::ReadFile(run.folder / "RunACtM001.txt"),
            zfstest::ReadFile(kBasic / "expected-monitor-sum-60" / "RunACtM001.txt"));
  EXPECT_FALSE(fs::exists(run.folder / "RunACtLC.txt"));
}

// The last guard behind the Save button's checks: a run named "Monitor" without the type
// in the names would write MonitorLC.txt, and the input folder is never a run folder.
TEST(SavePass, NeverWritesIntoTheInputFolder) {
  // With the run name "Monitor" and no type in the names, the light controller's output would be
  // named MonitorLC.txt, the same as an input file. The save must end as an error and leave all
  // three inputs unchanged.
  TempFolder dir;
  const fs::path input = dir.Path() / "Monitor";
  fs::create_directory(input);
  for (const char* name : {"Monitor1.txt", "Monitor2.csv", "MonitorLC.txt"}) fs::copy_file(kBasic / name, input / name);
  auto state = MakeSaveState(input, input);
  state->runName = "Monitor";
  state->choices.typeInFileName = false;
  state->choices.monitors.min = 1;
  state->choices.monitors.max = 2;
  savetest::Save(*state);
  EXPECT_EQ(state->Pending.Take().SaveStatusString, "Save error");
  EXPECT_EQ(zfstest::FileNames(input), (std::set<std::string>{"Monitor1.txt", "Monitor2.csv", "MonitorLC.txt"}));
  for (const char* name : {"Monitor1.txt", "Monitor2.csv", "MonitorLC.txt"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(zfstest::ReadFile(input / name), zfstest::ReadFile(kBasic / name));
  }
}

TEST(SavePass, MissingOrBlockedSaveFolderEndsWithSaveError) {
  TempFolder dir;
  zfstest::WriteFile(dir.Path() / "plain", "a file, not a folder");
  // One folder does not exist, and the other's parent is a plain file. Either way the failure
  // shows at the first monitor, and "complete" appears nowhere in the log.
  for (const fs::path& folder : {dir.Path() / "missing", dir.Path() / "plain" / "RunA"}) {
    SCOPED_TRACE(folder.string());
    auto state = MakeSaveState(kBasic, folder);
    state->choices.monitors.max = 2;
    state->choices.bins.startTime = kNine + 60;
    state->choices.bins.stopTime = kNine + 300;
    savetest::Save(*state);
    const PendingSnapshot pending = state->Pending.Take();
    const std::string tail = "RunACtM001:  Save error\n";
    ASSERT_GE(pending.WriteLogString.size(), tail.size());
    EXPECT_EQ(pending.WriteLogString.substr(pending.WriteLogString.size() - tail.size()), tail);
    EXPECT_EQ(pending.SaveStatusString, "Save error");
    EXPECT_EQ(pending.WriteLogString.find("complete"), std::string::npos);
  }
}

// The log names the folder the files are in: one moved away (or removed) while the last
// monitor is written makes the save an error, not "Save complete".
TEST(SavePass, ARunFolderMovedDuringTheSaveIsASaveError) {
  TempFolder dir;
  const fs::path run = dir.Path() / "RunA";
  fs::create_directory(run);
  auto state = MakeSaveState(kBasic, run);
  state->choices.outputTypes = {"Ct"};
  state->choices.bins.startTime = kNine + 60;
  state->choices.bins.stopTime = kNine + 300;
  PassHooks hooks;
  hooks.afterSaveBin = [&](int monitor, std::int64_t bins) {
    // The folder is renamed after the light controller's first bin, so the last monitor's file is
    // being written when its folder moves.
    if (monitor == kLightControllerMonitor && bins == 1) fs::rename(run, dir.Path() / "Elsewhere");
  };
  const PassEnd outcome = savetest::Save(*state, hooks);
  EXPECT_EQ(outcome.result, PassResult::kFailed);
  EXPECT_EQ(outcome.status.Reason(), "the run folder was moved or removed while the save ran");
  const PendingSnapshot pending = state->Pending.Take();
  // The light controller's count line is still logged, but the pass ends with "Save error".
  EXPECT_TRUE(pending.WriteLogString.ends_with("X=1    I=0\nSave error\n")) << pending.WriteLogString;
  EXPECT_EQ(pending.SaveStatusString, "Save error");
}

TEST(SavePass, WriteFailureInMemoryStopsAtOnce) {
  TempFolder dir;
  auto state = MakeSaveState(kBasic, dir.Path());
  state->choices.outputTypes = {"Ct"};
  state->choices.monitors.max = 2;
  state->choices.bins.startTime = kNine + 60;
  state->choices.bins.stopTime = kNine + 300;
  // One worker: the failing write is counted over the monitors in turn, and the folder in
  // memory serves one thread.
  state->choices.workerCount = 1;
  zfstest::MemoryFolder memory;
  memory.failAtWrite = 8;  // the third bin of monitor 2
  const PassEnd outcome = savetest::SaveInto(*state, memory);
  EXPECT_EQ(outcome.result, PassResult::kFailed);
  // The failure comes at monitor 2, so the light controller is never reached.
  EXPECT_EQ(memory.files.count("RunACtLC.txt"), 0u);
  EXPECT_EQ(memory.files["RunACtM001.txt"], zfstest::ReadFile(kBasic / "expected-monitor-sum-60" / "RunACtM001.txt"));
  // The monitor that failed leaves no file: its cut text never takes the name.
  EXPECT_EQ(memory.files.count("RunACtM002.txt"), 0u);
  // No text from the failed monitor is left waiting to take a file name.
  EXPECT_TRUE(memory.pending.empty());
  const std::string log = state->Pending.Take().WriteLogString;
  // 24 is the length of "RunACtM002:  Save error\n": 11 + 2 + 10 + 1.
  EXPECT_EQ(log.substr(log.size() - 24), "RunACtM002:  Save error\n");
}

// An empty input path fails before any monitor line, so "Save error" follows the header's column
// line directly.
TEST(SavePass, NoInputFolderIsASaveError) {
  TempFolder dir;
  auto state = MakeSaveState("", dir.Path());
  savetest::Save(*state);
  const PendingSnapshot pending = state->Pending.Take();
  EXPECT_EQ(pending.SaveStatusString, "Save error");
  EXPECT_TRUE(pending.WriteLogString.ends_with("Monitor   Readings/Errors/Skips/Extra/Ignored\nSave error\n"));
}

// A folder named like a monitor file is found but cannot be read, which is an error even in a
// preview.
TEST(SavePass, UnreadableInputIsASaveErrorAlsoInAPreview) {
  TempFolder dir;
  fs::create_directory(dir.Path() / "Monitor1.txt");  // found, but no file to read
  auto state = MakeSaveState(dir.Path(), dir.Path() / "out");
  state->choices.preview = true;
  savetest::Save(*state);
  const PendingSnapshot pending = state->Pending.Take();
  EXPECT_EQ(pending.SaveStatusString, "Save error");
  EXPECT_EQ(pending.SaveStatusColor, kRed);
  // 11 is the length of "Save error\n".
  EXPECT_EQ(pending.WriteLogString.substr(pending.WriteLogString.size() - 11), "Save error\n");
}

}  // namespace
