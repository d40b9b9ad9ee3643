// The pass on its own thread while the user-interface side takes pending texts, replaces the
// input folder and cancels, as the window does. Run under ThreadSanitizer (label concurrency).
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "scan_test_support.h"
#include "support/temp_folder.h"

namespace {

constexpr int kMonitors = 40;
constexpr int kLinesPerFile = 300;

// A temporary folder of kMonitors files; every reading of it falls on the given day of
// March 2015.
class MonitorFolder {
 public:
  explicit MonitorFolder(int day);
  const std::filesystem::path& Path() const { return temp_.Path(); }

 private:
  zfstest::TempFolder temp_{"scan-concurrency"};
};

MonitorFolder::MonitorFolder(int day) {
  const std::filesystem::path& folder = temp_.Path();
  for (int monitor = 1; monitor <= kMonitors; ++monitor) {
    std::ofstream file(folder / ("Monitor" + std::to_string(monitor) + ".txt"), std::ios::binary);
    for (int line = 0; line < kLinesPerFile; ++line) {
      const int seconds = monitor * 10 + line * 60;
      file << line + 1 << '\t' << day << " Mar 15\t" << seconds / 3600 << ':' << seconds / 60 % 60 << ':'
           << seconds % 60 << "\t1\t0\t0\t0\tCt\t0\t0";
      for (int channel = 0; channel < 32; ++channel) file << '\t' << (line + channel) % 7;
      file << "\r\n";
    }
  }
}

std::vector<std::string> LogLines(const std::string& log) {
  std::vector<std::string> lines;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line, '\r');) lines.push_back(line);
  return lines;
}

// The scan of every monitor of the folders.
const ScanRequest kAll{.monitorMin = 1, .monitorMax = kMonitors};

// Starts the pass on its own thread and, until it has returned, takes the pending texts as
// the window's tick does and calls during() beside it.
std::string RunBeside(RunState& state, const std::function<void(int round)>& during) {
  std::atomic<bool> running{true};
  std::thread pass([&] {
    (void)ScanPass(kAll, state);
    running = false;
  });
  std::string log;
  for (int round = 0; running; ++round) {
    log += state.Pending.Take().WriteLogString;
    (void)state.EarliestAll.load();  // read as a proposed bin length is applied
    (void)state.LatestAll.load();
    during(round);
    std::this_thread::yield();
  }
  pass.join();
  return log + state.Pending.Take().WriteLogString;
}

void Prepare(RunState& state, const std::filesystem::path& folder) {
  OpenRunState(state);
  state.InputFolder.Set(folder);
  state.VerifyFlag = true;
}

TEST(ScanConcurrency, TakingPendingTextsDuringThePassLosesAndDoublesNothing) {
  const MonitorFolder folder(12);
  RunState alone;
  Prepare(alone, folder.Path());
  ASSERT_EQ(ScanPass(kAll, alone).result, PassResult::kComplete);
  const std::string expected = alone.Pending.Take().WriteLogString;

  RunState state;
  Prepare(state, folder.Path());
  const std::string log = RunBeside(state, [&](int round) {
    if (round % 2 == 0) state.VerifyFlag = true;  // the check box written while the pass reads it
  });
  EXPECT_EQ(log, expected);
}

TEST(ScanConcurrency, FolderReplacedDuringThePassGivesWholeFilesOfEitherFolder) {
  const MonitorFolder a(12);
  const MonitorFolder b(13);
  RunState state;
  Prepare(state, a.Path());
  const std::string log = RunBeside(state, [&](int round) { state.InputFolder.Set(round % 2 ? a.Path() : b.Path()); });

  const std::vector<std::string> lines = LogLines(log);
  ASSERT_EQ(lines.size(), 3u + kMonitors + 1u);  // empty line, title, header, files, end
  for (int monitor = 1; monitor <= kMonitors; ++monitor) {
    const std::string& line = lines[2 + monitor];
    SCOPED_TRACE(line);
    const std::string head = "M" + std::to_string(monitor) + ":  ";
    ASSERT_TRUE(line.starts_with(head));
    // Both ends of the span come from one file: the same day.
    const bool fromA = line.find("12 Mar 15") != std::string::npos;
    const bool fromB = line.find("13 Mar 15") != std::string::npos;
    EXPECT_NE(fromA, fromB);
    EXPECT_TRUE(line.ends_with("   0 / 300 / 0"));
  }
  EXPECT_EQ(lines.back(), "Scan complete");
}

TEST(ScanConcurrency, CancelFromAnotherThreadEndsWithScanCancel) {
  const MonitorFolder folder(12);
  RunState state;
  Prepare(state, folder.Path());
  const std::string log = RunBeside(state, [&](int round) {
    if (round == 3) state.ThreadKill = true;
  });
  const std::vector<std::string> lines = LogLines(log);
  ASSERT_FALSE(lines.empty());
  // Unless the pass was already done when the request came, it ends as cancelled.
  EXPECT_TRUE(lines.back() == "Scan cancel" || lines.back() == "Scan complete") << lines.back();
  for (std::size_t i = 3; i + 1 < lines.size(); ++i) EXPECT_TRUE(lines[i].starts_with("M")) << lines[i];
}

}  // namespace
