// Both passes over a folder of many small monitors with one worker and with several: the
// whole log, the pending texts, the scan's results and every output byte are the same,
// also with a cancel at a chosen monitor and with a monitor that fails in the middle.
// Run under ThreadSanitizer (label concurrency).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cancel_at_monitor.h"
#include "run/run_state.h"
#include "save/save_pass.h"
#include "scan/scan_pass.h"
#include "support/files.h"
#include "support/temp_folder.h"

// The pending texts as a failed check shows them. In the global namespace, where the check
// looks for it.
static void PrintTo(const PendingSnapshot& pending, std::ostream* out) {
  *out << "{scan status \"" << pending.ScanStatusString << "\" colour " << pending.ScanStatusColor << ", save status \""
       << pending.SaveStatusString << "\" colour " << pending.SaveStatusColor << ", scan readings \""
       << pending.ScanReadingCountString << "\", save bins \"" << pending.SaveBinCountText << "\", interval row "
       << pending.IntervalPopupListIndex << (pending.IntervalPopupUpdateFlag ? " proposed" : "") << ", log:\n"
       << pending.WriteLogString << "}";
}

namespace {

namespace fs = std::filesystem;

constexpr int kMonitors = 40;
constexpr int kMissingMonitor = 13;              // no file: passed over without a log line
constexpr int kCsvMonitor = 17;                  // comma-separated, as Monitor17.csv
const std::int64_t kWorkerCounts[] = {1, 4, 9};  // 9: more workers than cores

std::string TimeOfDay(int seconds) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return text;
}

// One input line at the given second after 12 Mar 15 00:00:00.
std::string Line(int index, int seconds, int status, int tube, const std::string& type, int seed, char sep,
                 bool letters = false) {
  std::string line = std::to_string(index) + sep + (seconds >= 86400 ? "13 Mar 15" : "12 Mar 15") + sep +
                     TimeOfDay(seconds % 86400) + sep + std::to_string(status) + sep + "0" + sep + "0" + sep +
                     std::to_string(tube) + sep + type + sep + "0" + sep + "0";
  for (int channel = 0; channel < 32; ++channel) {
    line += sep;
    line += letters && channel == 3 ? std::string("x") : std::to_string((seed * 31 + channel * 7) % 997);
  }
  return line + "\r\n";
}

// Monitors differ in length, types, tubes, errors and bad lines; their readings run over
// midnight, every minute, a few seconds apart from monitor to monitor.
void WriteMonitor(const fs::path& folder, int monitor) {
  const char sep = monitor == kCsvMonitor ? ',' : '\t';
  const std::string name = monitor == 121 ? "MonitorLC.txt"
                                          : "Monitor" + std::to_string(monitor) + (sep == ',' ? ".csv" : ".txt");
  std::ofstream file(folder / name, std::ios::binary);
  const int readings = 20 + monitor * 7 % 23;
  int index = 0;
  for (int reading = 0; reading < readings; ++reading) {
    const int seconds = 86400 - 900 + monitor * 5 + reading * 60;
    const int status = reading % 11 == 5 ? 2 : 1;
    file << Line(++index, seconds, status, 0, "Ct", monitor + reading, sep, monitor % 5 == 0 && reading == 7);
    if (monitor % 3 != 0) file << Line(++index, seconds, 1, 0, "Pn", monitor * reading, sep);
    if (monitor % 4 == 0) {
      for (int tube = 1; tube <= 3; ++tube) file << Line(++index, seconds, 1, tube, "Ct", tube * reading, sep);
    }
    if (monitor % 6 == 1 && reading == 3) file << "a cut line\r\n";
  }
}

void WriteFolder(const fs::path& folder) {
  for (int monitor = 1; monitor <= kMonitors; ++monitor) {
    if (monitor != kMissingMonitor) WriteMonitor(folder, monitor);
  }
  WriteMonitor(folder, 121);
}

// Everything a pass leaves for the user to see.
struct Outcome {
  PendingSnapshot pending;
  std::vector<std::string> outputTypes;
  std::int64_t earliestAll = 0;
  std::int64_t latestAll = 0;
  bool outputCreated = false;  // what decides whether a failed save's run folder goes
  std::map<std::string, std::string> files;
};

void ExpectSame(const Outcome& one, const Outcome& many) {
  EXPECT_EQ(one.pending, many.pending);
  EXPECT_EQ(one.outputTypes, many.outputTypes);
  EXPECT_EQ(one.earliestAll, many.earliestAll);
  EXPECT_EQ(one.latestAll, many.latestAll);
  EXPECT_EQ(one.outputCreated, many.outputCreated);
  ASSERT_EQ(one.files.size(), many.files.size());
  for (const auto& [name, bytes] : one.files) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(many.files.contains(name));
    EXPECT_TRUE(bytes == many.files.at(name));  // not printed: the files are long
  }
}

// A cancel at a step of a monitor of the range 1..kMonitors (scan: a line, save: a bin).
struct Cancel {
  int monitor;
  std::int64_t step;
};

struct PassSetup {
  const char* name;
  bool scan = false;
  bool verify = true;                // scan
  std::vector<std::string> types{};  // save
  std::int64_t binLength = 60;       // save
  bool sum = true;                   // save
  bool channelFiles = false;         // save
  bool preview = false;              // save
  std::optional<Cancel> cancel{};
  int failingMonitor = 0;  // its Monitor<N>.txt is a folder, which cannot be read
  bool oldFiles = false;   // save: the run folder holds the files of an earlier save
};

class PassPool : public testing::Test {
 protected:
  void SetUp() override { WriteFolder(input_.Path()); }

  Outcome Run(const PassSetup& setup, std::int64_t workers) {
    const fs::path saveFolder = output_.Path() / "RunA";
    fs::remove_all(saveFolder);
    fs::create_directories(saveFolder);
    if (setup.oldFiles) WriteOldFiles(setup, saveFolder);
    RunState state;
    OpenRunState(state);
    state.InputFolder.Set(input_.Path());
    Outcome outcome;
    std::optional<CancelAtMonitor> cancel;
    PassHooks hooks;
    if (setup.cancel) {
      // The missing monitor counts too: it is a monitor of the pass, only without a file.
      cancel.emplace(setup.cancel->monitor, setup.cancel->step, setup.cancel->monitor - 1);
      cancel->Install(state, hooks);
    }
    if (setup.scan) {
      state.VerifyFlag = setup.verify;
      (void)ScanPass({.monitorMin = 1, .monitorMax = kMonitors, .workerCount = workers}, state, hooks);
      outcome.outputTypes = state.OutputTypes;
    } else {
      // 12 Mar 15 23:46:00 to 13 Mar 15 00:20:00, a little past the first and last reading.
      SavePlan plan = MakeSavePlan({.preview = setup.preview,
                                    .inputFolder = input_.Path(),
                                    .monitors = {1, kMonitors},
                                    .bins = {.binLength = setup.binLength,
                                             .startTime = 479433600 + 86400 - 840,
                                             .stopTime = 479433600 + 86400 + 1200},
                                    .outputTypes = setup.types,
                                    .extraSum = setup.sum,
                                    .channelFiles = setup.channelFiles,
                                    .workerCount = workers});
      plan.runName = "RunA";
      plan.runFolder = saveFolder;
      outcome.outputCreated = SavePass(plan, PassSignals(state.ThreadKill, hooks), state.Output()).outputCreated;
      outcome.outputTypes = plan.context.types;
    }
    outcome.pending = state.Pending.Take();
    outcome.earliestAll = state.EarliestAll;
    outcome.latestAll = state.LatestAll;
    outcome.files = zfstest::FilesOf(saveFolder);
    return outcome;
  }

  // The files a complete save of the setup writes, each holding "old" instead.
  void WriteOldFiles(PassSetup setup, const fs::path& saveFolder) {
    setup.cancel.reset();
    setup.oldFiles = false;
    const fs::path earlier = output_.Path() / "earlier";
    fs::remove_all(earlier);
    fs::rename(saveFolder, earlier);
    fs::create_directories(saveFolder);
    for (const auto& [name, bytes] : Run(setup, 1).files) zfstest::WriteFile(earlier / name, "old");
    fs::remove_all(saveFolder);
    fs::rename(earlier, saveFolder);
  }

  // lastLines: how the one-worker log ends.
  void ExpectSameForAllWorkerCounts(const PassSetup& setup, const std::string& lastLines) {
    SCOPED_TRACE(setup.name);
    if (setup.failingMonitor != 0) {
      const fs::path file = input_.Path() / ("Monitor" + std::to_string(setup.failingMonitor) + ".txt");
      fs::remove(file);
      fs::create_directory(file);
    }
    const Outcome one = Run(setup, 1);
    // The one-worker outcome is the reference; it must show the end asked for.
    ASSERT_TRUE(one.pending.WriteLogString.ends_with(lastLines)) << one.pending.WriteLogString;
    for (const std::int64_t workers : kWorkerCounts) {
      SCOPED_TRACE("workers " + std::to_string(workers));
      ExpectSame(one, Run(setup, workers));
    }
  }

  zfstest::TempFolder input_{"pass-pool-in"};
  zfstest::TempFolder output_{"pass-pool-out"};
};

TEST_F(PassPool, ScanGivesOneWorkersResults) {
  const PassSetup rows[] = {
      {.name = "verify on", .scan = true},
      {.name = "verify off", .scan = true, .verify = false},
  };
  for (const PassSetup& row : rows) ExpectSameForAllWorkerCounts(row, "\rScan complete\r");
}

TEST_F(PassPool, ScanCancelAndFailureEndWhereOneWorkerEnds) {
  ExpectSameForAllWorkerCounts({.name = "cancel at M23 line 9", .scan = true, .cancel = Cancel{23, 9}},
                               // Line 9 is the Ct line of the fifth reading.
                               "\rM23:  12 Mar 15  23:46:55 ... 12 Mar 15  23:50:55   0 / 5 / 0\rScan cancel\r");
  ExpectSameForAllWorkerCounts({.name = "Monitor7 unreadable", .scan = true, .failingMonitor = 7},
                               "\rM7:  Scan error\r");
}

TEST_F(PassPool, SaveGivesOneWorkersFilesInEveryMode) {
  const PassSetup rows[] = {
      {.name = "monitor files, 60 s sum", .types = {"Ct", "Pn"}},
      {.name = "monitor files, 120 s average", .types = {"Pn", "Ct"}, .binLength = 120, .sum = false},
      {.name = "tube files", .types = {"Ct tube"}},
      {.name = "channel files", .types = {"Ct"}, .channelFiles = true},
  };
  for (const PassSetup& row : rows) ExpectSameForAllWorkerCounts(row, "\rSave complete\r");
  ExpectSameForAllWorkerCounts({.name = "preview", .types = {"Ct"}, .preview = true}, "\rPreview complete\r");
}

TEST_F(PassPool, SaveCancelAndFailureLeaveWhatOneWorkerLeaves) {
  ExpectSameForAllWorkerCounts({.name = "cancel at M23 bin 4", .types = {"Ct", "Pn"}, .cancel = Cancel{23, 4}},
                               "\rRunACtPnM023:  Save cancel\r");
  ExpectSameForAllWorkerCounts(
      {.name = "tube files, cancel at M24 bin 2", .types = {"Ct tube"}, .cancel = Cancel{24, 2}},
      "\rRunACtM024T:  Save cancel\r");
  // Earlier files of the monitors after the end stay as they were, and so does the one of
  // the monitor cut short.
  ExpectSameForAllWorkerCounts(
      {.name = "cancel at M23 bin 4 over earlier files", .types = {"Ct"}, .cancel = Cancel{23, 4}, .oldFiles = true},
      "\rRunACtM023:  earlier file kept, cut text dropped\rSave cancel\r");
  ExpectSameForAllWorkerCounts({.name = "Monitor7 unreadable", .types = {"Ct"}, .failingMonitor = 7},
                               // The folder fails as it is opened, before its line begins.
                               "\rRunACtM006:  R=35    E=3    S=0    X=0    I=0\rSave error\r");
  ExpectSameForAllWorkerCounts(
      {.name = "channel files, Monitor7 unreadable", .types = {"Ct"}, .channelFiles = true, .failingMonitor = 7},
      "\rRunACtM006C:  R=35    E=3    S=0    X=0    I=0\rSave error\r");
  // The first monitor fails: the files the others made meanwhile go, and the save counts
  // as one that created nothing, so its run folder can go too.
  ExpectSameForAllWorkerCounts({.name = "Monitor1 unreadable", .types = {"Ct"}, .failingMonitor = 1},
                               "Ignored\rSave error\r");
}

}  // namespace
