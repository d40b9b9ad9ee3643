// zfs-bench-report: wall time of the activity report (BuildActivityReport and its page, as
// the batch program makes them) against the scan pass over the same folder in the same run,
// each with one worker and with one per hardware thread, and the ratio report / scan; beside
// it the page's own share (ActivityReportPage alone, from the built report). The load
// average is printed beside, since other work on a shared machine skews the ratio.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>

#include "model/monitor_file.h"
#include "report/activity_report.h"
#include "report/report_page.h"
#include "run/monitor_pool.h"
#include "run/run_state.h"
#include "scan/scan_pass.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

void OpenState(RunState& state, const fs::path& folder, std::int64_t workers) {
  OpenRunState(state, "\n");
  state.WorkerCount = workers;
  state.InputFolder.Set(folder);
  state.MonitorMin = 1;
  state.MonitorMax = kMonitorCount;
  state.VerifyFlag = true;
}

bool Scan(const fs::path& folder, std::int64_t workers) {
  RunState state;
  OpenState(state, folder, workers);
  return ScanPass(state).result == PassResult::kComplete;
}

// The page's own wall and processor time (of every thread) are kept apart, the best of each
// over the runs, so that the split between reading the files and writing the page shows.
struct PageTime {
  double wall = 1e300;
  double processor = 1e300;
};

bool Report(const fs::path& folder, std::int64_t workers, std::size_t& pageBytes, PageTime& page) {
  RunState state;
  OpenState(state, folder, workers);
  ActivityReport report;
  if (BuildActivityReport(state, ReportRequest{}, report).result != PassResult::kComplete) return false;
  const auto start = Clock::now();
  const std::clock_t processorStart = std::clock();
  pageBytes = ActivityReportPage(report, PassWorkerCount(workers, report.files.size())).size();
  page.processor = std::min(page.processor, static_cast<double>(std::clock() - processorStart) / CLOCKS_PER_SEC);
  page.wall = std::min(page.wall, std::chrono::duration<double>(Clock::now() - start).count());
  return true;
}

// Seconds of one complete pass; a pass that does not complete ends the benchmark.
template <typename Work>
double TimedPass(Work work) {
  const auto start = Clock::now();
  if (!work()) {
    std::cerr << "zfs-bench-report: the pass did not complete\n";
    std::exit(1);
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void PrintLoad(const char* when) {
  double load[3] = {0, 0, 0};
  if (getloadavg(load, 3) == 3) std::printf("load average %s: %.2f %.2f %.2f\n", when, load[0], load[1], load[2]);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Report time against scan time over the same folder.", "zfs-bench-report"};
  fs::path folder;
  int runs = 2;
  app.add_option("folder", folder, "Folder made by zfs-generate (e.g. 1 GB)")
      ->required()
      ->check(CLI::ExistingDirectory);
  app.add_option("--runs", runs, "Runs of each measurement; the best counts")
      ->capture_default_str()
      ->check(CLI::Range(1, 100));
  CLI11_PARSE(app, argc, argv);

  PrintLoad("before");
  Scan(folder, 0);  // brings the files into the page cache
  const std::int64_t allWorkers = static_cast<std::int64_t>(PassWorkerCount(0, kMonitorCount + 1));
  for (const std::int64_t workers : {std::int64_t{1}, allWorkers}) {
    std::size_t pageBytes = 0;
    double scan = 1e300;
    double report = 1e300;
    PageTime page;
    // By turns, so that a change of load weighs on both alike; the best of each counts.
    for (int run = 0; run < runs; ++run) {
      scan = std::min(scan, TimedPass([&] { return Scan(folder, workers); }));
      report = std::min(report, TimedPass([&] { return Report(folder, workers, pageBytes, page); }));
    }
    // The figure the target names: the report's time over the scan's, with all workers (at most 2).
    std::printf(
        "%lld worker(s): scan %.2f s, report %.2f s (page %zu bytes, made in %.3f s, %.3f s of processor time), "
        "report / scan %.2f%s\n",
        static_cast<long long>(workers), scan, report, pageBytes, page.wall, page.processor, report / scan,
        workers == allWorkers ? " (target 2)" : "");
  }
  PrintLoad("after");
  return 0;
}
