// Folders that a monitor file name can be given to without being a finished monitor file:
// the scan ends with a reason instead of hanging, and lines still being written are not
// taken as complete.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "scan_test_support.h"
#include "support/files.h"
#include "support/folder_take_aways.h"
#include "support/monitor_lines.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

using zfstest::AppendFile;
using zfstest::SetAtRest;
using zfstest::WriteFile;

// A reading of 12 Mar 15 at 00:0<minute>:00 with 1 in every channel.
std::string GoodLine(int minute) {
  return zfstest::MonitorLine({std::to_string(minute), "12 Mar 15", "00:0" + std::to_string(minute) + ":00", "1", "0",
                               "0", "0", "Ct", "0", "0"},
                              zfstest::EveryChannel(1));
}

struct HostileRow {
  const char* name;
  std::function<void(const fs::path& monitor1)> make;
  std::function<void(const fs::path& monitor1, std::int64_t line)> afterLine = {};  // may be empty
  std::vector<std::string> log = {};                                                // after the header
  PassResult end = PassResult::kComplete;
  std::string failure = {};  // the reason after the monitor file's path; empty when none
  std::string what = "cannot open";
};

TEST(ScanHostileFolder, EndsWithAReasonOrLeavesUnfinishedLinesOut) {
  const std::string twoLines = GoodLine(1) + "\r\n" + GoodLine(2) + "\r\n";
  const std::string partial = "3\t12 Mar 15\t00:03:00\t1\t0";
  const HostileRow rows[] = {
      {.name = "a FIFO is refused at once",
       .make = [](const fs::path& file) { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); },
       .log = {"M1:  Scan error"},
       .end = PassResult::kFailed,
       .failure = ": not a regular file but a FIFO"},
      {.name = "a link to an endless device is refused",
       .make = [](const fs::path& file) { fs::create_symlink("/dev/zero", file); },
       .log = {"M1:  Scan error"},
       .end = PassResult::kFailed,
       .failure = ": not a regular file but a character device"},
      {.name = "a folder with a monitor file's name is refused",
       .make = [](const fs::path& file) { fs::create_directory(file); },
       .log = {"M1:  Scan error"},
       .end = PassResult::kFailed,
       .failure = ": not a regular file but a folder"},
      {.name = "a file that shrinks during the pass fails it",
       .make = [&](const fs::path& file) { WriteFile(file, twoLines + GoodLine(3) + "\r\n"); },
       .afterLine =
           [](const fs::path& file, std::int64_t line) {
             if (line == 1) fs::resize_file(file, 10);
           },
       .log = {"M1:  Scan error"},
       .end = PassResult::kFailed,
       .failure = ": the file shrank while it was read",
       .what = "cannot read"},
      {.name = "a last line without end written moments ago is invalid",
       .make = [&](const fs::path& file) { WriteFile(file, twoLines + partial); },
       .log = {"M1:  12 Mar 15  00:01:00 ... 12 Mar 15  00:02:00   0 / 2 / 1 (Line 3)", "Scan complete"},
       .end = PassResult::kComplete},
      {.name = "a last line without end appended during the pass is invalid",
       .make =
           [&](const fs::path& file) {
             WriteFile(file, twoLines);
             SetAtRest(file);
           },
       .afterLine =
           [&](const fs::path& file, std::int64_t line) {
             if (line == 1) AppendFile(file, partial);
           },
       .log = {"M1:  12 Mar 15  00:01:00 ... 12 Mar 15  00:02:00   0 / 2 / 1 (Line 3)", "Scan complete"},
       .end = PassResult::kComplete},
      {.name = "a file at rest keeps its last line without end",
       .make =
           [&](const fs::path& file) {
             WriteFile(file, twoLines + GoodLine(3));
             SetAtRest(file);
           },
       .log = {"M1:  12 Mar 15  00:01:00 ... 12 Mar 15  00:03:00   0 / 3 / 0", "Scan complete"},
       .end = PassResult::kComplete},
  };
  for (const HostileRow& row : rows) {
    SCOPED_TRACE(row.name);
    const zfstest::TempFolder folder("hostile");
    const fs::path monitor1 = folder.Path() / "Monitor1.txt";
    row.make(monitor1);
    AfterLine afterLine;
    if (row.afterLine) afterLine = [&](RunState&, int, std::int64_t line) { row.afterLine(monitor1, line); };
    const ScanRun run = RunScan({.folder = folder.Path(), .monitorMin = 1, .monitorMax = 1}, afterLine);
    EXPECT_EQ(run.end, row.end);
    EXPECT_EQ(run.pending.WriteLogString, ScanLog(row.log));
    if (row.failure.empty()) {
      EXPECT_EQ(run.failure, "");
    } else {
      EXPECT_EQ(run.failure, row.what + " " + monitor1.string() + row.failure);
      EXPECT_EQ(run.pending.ScanStatusString, "Scan error");
    }
  }
}

// A file the folder held as the pass began is one the pass set out to read: when the folder
// is moved away or removed under the pass, the candidates not yet reached fail with the
// reason instead of being passed over, and the pass is no "Scan complete". A number whose
// file was never there is still passed over in silence.
TEST(ScanHostileFolder, AFolderTakenAwayFailsTheFilesItHeld) {
  const std::string line = GoodLine(1) + "\r\n";
  const std::string m1 = "M1:  12 Mar 15  00:01:00 ... 12 Mar 15  00:01:00   0 / 1 / 0";
  // Each way is taken after the first line of monitor 1, or before the pass.
  for (const zfstest::FolderTakeAway& row : zfstest::FolderTakeAways()) {
    SCOPED_TRACE(row.name);
    const zfstest::TempFolder root("taken-away");
    const fs::path folder = root.Path() / "in";
    fs::create_directory(folder);
    // Monitors 1, 2 and 4: 3 is absent from the start.
    for (const char* name : {"Monitor1.txt", "Monitor2.txt", "Monitor4.txt"}) WriteFile(folder / name, line);
    if (row.beforeThePass) row.takeAway(folder);
    AfterLine afterLine = [&](RunState&, int monitor, std::int64_t) {
      if (monitor == 1 && !row.beforeThePass) row.takeAway(folder);
    };
    const ScanRun run = RunScan({.folder = folder, .monitorMin = 1, .monitorMax = 4, .workers = 1}, afterLine);
    EXPECT_EQ(run.end, PassResult::kFailed);
    EXPECT_EQ(run.pending.ScanStatusString, "Scan error");
    if (row.beforeThePass) {
      EXPECT_EQ(run.pending.WriteLogString, ScanLog({"Scan error"}));
      EXPECT_EQ(run.failure, "cannot open " + folder.string() + ": No such file or directory");
      continue;
    }
    EXPECT_EQ(run.pending.WriteLogString, ScanLog({m1, "M2:  Scan error"}));
    EXPECT_EQ(run.failure, "cannot open " + (folder / "Monitor2.txt").string() + ": No such file or directory");
  }
}

}  // namespace
