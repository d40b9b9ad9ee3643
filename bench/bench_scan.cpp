// zfs-bench-scan: MB/s of wall time of the scan pass (ScanPass over a run state, as the
// window runs it) with verification on and off, with one worker and with one per hardware
// thread, beside a plain one-core memchr line count over the same files in the same run,
// and their ratios; then the peak resident memory of a scan of this folder and of a small
// one with each worker count, each in a child process of its own. Make the folders with
// zfs-generate.
#include <CLI/CLI.hpp>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <vector>

#include "line_count.h"
#include "model/monitor_file.h"
#include "parse_form_line.h"
#include "run/monitor_pool.h"
#include "run/run_state.h"
#include "scan/scan_pass.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kBlockBytes = 4 << 20;

PassResult Scan(const fs::path& folder, bool verify, std::int64_t workers, std::string& log) {
  RunState state;
  OpenRunState(state, "\n");
  state.InputFolder.Set(folder);
  state.VerifyFlag = verify;
  const PassResult end = ScanPass({.monitorMin = 1, .monitorMax = kMonitorCount, .workerCount = workers}, state).result;
  log = state.Pending.Take().WriteLogString;
  return end;
}

// Best of some runs, in seconds.
template <typename Work>
double BestSeconds(int runs, Work work) {
  double best = 1e300;
  for (int run = 0; run < runs; ++run) {
    const auto start = Clock::now();
    work();
    best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
  }
  return best;
}

// Peak resident set of a verified scan of the folder, in a child process, in MiB.
double ScanPeakMiB(const fs::path& folder, std::int64_t workers) {
  const pid_t child = fork();
  if (child == 0) {
    std::string log;
    _exit(Scan(folder, true, workers, log) == PassResult::kComplete ? 0 : 1);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return -1;
  }
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Scan rate against memchr line counting, and peak memory of a scan.", "zfs-bench-scan"};
  fs::path folder;
  fs::path small;
  int runs = 2;
  app.add_option("folder", folder, "Folder made by zfs-generate (e.g. 1 GB)")
      ->required()
      ->check(CLI::ExistingDirectory);
  app.add_option("--small", small, "A small folder (e.g. 10 MB) whose peak memory is set beside the big one's")
      ->check(CLI::ExistingDirectory);
  app.add_option("--runs", runs, "Runs of each measurement; the best counts")
      ->capture_default_str()
      ->check(CLI::Range(1, 100));
  CLI11_PARSE(app, argc, argv);

  const std::vector<fs::path> files = MonitorFilesOf(folder, kMonitorCount);
  if (files.empty()) {
    std::cerr << "zfs-bench-scan: no monitor files in " << folder << " (make them with zfs-generate)\n";
    return 1;
  }
  LineCount counted = MemchrLineCount(files);  // brings the files into the page cache
  const std::uint64_t bytes = counted.bytes;
  const std::uint64_t lines = counted.lines;
  const double countSeconds = BestSeconds(runs, [&] { counted = MemchrLineCount(files); });
  const std::int64_t allWorkers = static_cast<std::int64_t>(PassWorkerCount(0, files.size()));
  const double mb = static_cast<double>(bytes) / 1e6;
  const double countRate = mb / countSeconds;
  std::printf("files %zu, %.1f MB, %llu lines; %lld workers at most\n", files.size(), mb,
              static_cast<unsigned long long>(lines), static_cast<long long>(allWorkers));
  PrintParseForm();
  std::printf("memchr line count, one core          %9.1f MB/s\n", countRate);

  // One worker and all of them, verification on and off, by turns in one run.
  std::string logOn;
  std::string firstLog;
  double onePerVerify[2] = {0, 0};
  for (const bool verify : {true, false}) {
    for (const std::int64_t workers : {std::int64_t{1}, allWorkers}) {
      std::string log;
      PassResult end = PassResult::kFailed;
      const double seconds = BestSeconds(runs, [&] { end = Scan(folder, verify, workers, log); });
      if (end != PassResult::kComplete) {
        std::cerr << "zfs-bench-scan: the scan did not complete:\n" << log;
        return 1;
      }
      if (firstLog.empty()) firstLog = log;
      if (verify && log != firstLog) {
        std::cerr << "zfs-bench-scan: the log of " << workers << " workers differs from one worker's\n";
        return 1;
      }
      if (verify) logOn = log;
      const double rate = mb / seconds;
      double& one = onePerVerify[verify ? 0 : 1];
      if (workers == 1) one = rate;
      // The figure the targets name: the scan's time over memchr's time in this run, with
      // all workers (at most 2.5 with verification, 1.6 without).
      std::printf(
          "scan, verify %-3s, %2lld worker%s     %9.1f MB/s  (%5.1f%% of memchr; x%.2f)  time %5.2f x memchr's%s\n",
          verify ? "on" : "off", static_cast<long long>(workers), workers == 1 ? " " : "s", rate,
          100 * rate / countRate, rate / one, seconds / countSeconds,
          workers == allWorkers ? (verify ? " (target 2.5)" : " (target 1.6)") : "");
    }
  }
  for (const std::int64_t workers : {std::int64_t{1}, allWorkers}) {
    std::printf("peak memory, %2lld worker%s, scan of this folder   %7.1f MiB\n", static_cast<long long>(workers),
                workers == 1 ? " " : "s", ScanPeakMiB(folder, workers));
    if (!small.empty()) {
      std::printf("peak memory, %2lld worker%s, scan of %s   %7.1f MiB\n", static_cast<long long>(workers),
                  workers == 1 ? " " : "s", small.filename().c_str(), ScanPeakMiB(small, workers));
    }
  }
  std::cout << logOn;
  return 0;
}
