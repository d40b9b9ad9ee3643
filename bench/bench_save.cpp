// zfs-bench-save: MB/s of input per second of wall time of the save pass (SavePass over a
// run state, as the window runs it) in monitor mode at 60 s bins summed and 3600 s bins
// averaged, with one worker and with one per hardware thread, then at 60 s averaged, as a
// preview, again at 60 s summed into a folder that holds the files of the same save (a forced
// re-save) and at 1 s bins with all workers, beside a plain one-core memchr line count and a
// plain read-and-write copy of the same bytes in the same run, and their ratios; then the
// peak resident memory of a save of this folder and of a small one with each worker count,
// each in a child process of its own. Output goes to a scratch folder that is removed after
// every run. Make the folders with zfs-generate.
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
#include <string>
#include <vector>

#include "line_count.h"
#include "model/monitor_file.h"
#include "parse_form_line.h"
#include "run/bin_range.h"
#include "run/monitor_pool.h"
#include "run/run_state.h"
#include "save/output_sink.h"
#include "save/save_pass.h"
#include "scan/scan_pass.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kBlockBytes = 4 << 20;

// Reads every file in blocks and writes the same bytes to a file in the scratch folder.
bool CopyFiles(const std::vector<fs::path>& files, const fs::path& scratch) {
  std::vector<char> block(kBlockBytes);
  bool ok = true;
  for (const fs::path& path : files) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    std::FILE* out = std::fopen((scratch / path.filename()).c_str(), "wb");
    ok = ok && in != nullptr && out != nullptr;
    if (in != nullptr && out != nullptr) {
      std::setvbuf(in, nullptr, _IONBF, 0);
      std::setvbuf(out, nullptr, _IONBF, 0);
      std::size_t got = 0;
      while ((got = std::fread(block.data(), 1, block.size(), in)) > 0) {
        ok = ok && std::fwrite(block.data(), 1, got, out) == got;
      }
    }
    if (in != nullptr) std::fclose(in);
    if (out != nullptr) ok = std::fclose(out) == 0 && ok;
  }
  return ok;
}

struct Span {
  std::int64_t earliest = 0;
  std::int64_t latest = 0;
};

// The span of the data, from an unverified scan (not timed).
Span ScanSpan(const fs::path& folder, int lastMonitor) {
  RunState state;
  OpenRunState(state, "\n");
  state.InputFolder.Set(folder);
  state.VerifyFlag = false;
  ScanPass({.monitorMin = 1, .monitorMax = lastMonitor}, state);
  return {state.EarliestAll.load(), state.LatestAll.load()};
}

struct SaveSetup {
  std::int64_t binLength = 60;
  bool extraSum = true;
  int lastMonitor = kMonitorCount;
  bool preview = false;
  std::int64_t workers = 0;  // 0: one per hardware thread
};

// Saves the whole span in monitor mode (types Ct and Pn) into the scratch folder.
PassEnd Save(const fs::path& folder, const fs::path& scratch, const Span& span, const SaveSetup& setup,
             std::string& log) {
  RunState state;
  OpenRunState(state, "\n");
  SavePlan plan = MakeSavePlan({.preview = setup.preview,
                                .inputFolder = folder,
                                .monitors = {1, setup.lastMonitor},
                                .bins = BinRange::OfSpan(span.earliest, span.latest, setup.binLength),
                                .outputTypes = {"Ct", "Pn"},
                                .extraSum = setup.extraSum,
                                .workerCount = setup.workers});
  plan.runName = "Bench";
  plan.runFolder = scratch;
  DiskFolder disk(scratch);
  const PassEnd outcome = RunSavePass(plan, PassSignals(state.ThreadKill), state.Output(), disk);
  log = state.Pending.Take().WriteLogString;
  return outcome;
}

std::uint64_t FolderBytes(const fs::path& folder) {
  std::uint64_t bytes = 0;
  for (const auto& entry : fs::directory_iterator(folder)) bytes += entry.file_size();
  return bytes;
}

void ClearScratch(const fs::path& scratch) {
  std::error_code ignored;
  fs::remove_all(scratch, ignored);
  fs::create_directories(scratch);
}

// Best of some runs, in seconds; the scratch folder is emptied before and after each, and
// prepare (not timed) runs after it is emptied. The disk is synced before each timed run,
// so that no run pays for writing back the files of the untimed work before it (a forced
// save would otherwise replace files that are still being written out).
template <typename Prepare, typename Work>
double BestSeconds(int runs, const fs::path& scratch, Prepare prepare, Work work) {
  double best = 1e300;
  for (int run = 0; run < runs; ++run) {
    ClearScratch(scratch);
    prepare();
    sync();
    const auto start = Clock::now();
    work();
    best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    ClearScratch(scratch);
  }
  return best;
}

template <typename Work>
double BestSeconds(int runs, const fs::path& scratch, Work work) {
  return BestSeconds(
      runs, scratch, [] {}, work);
}

// Peak resident set of a 60 s save of the folder, in a child process, in MiB.
double SavePeakMiB(const fs::path& folder, const fs::path& scratch, std::int64_t workers) {
  const Span span = ScanSpan(folder, kMonitorCount);
  ClearScratch(scratch);
  const pid_t child = fork();
  if (child == 0) {
    std::string log;
    SaveSetup setup;
    setup.workers = workers;
    _exit(Save(folder, scratch, span, setup, log).result == PassResult::kComplete ? 0 : 1);
  }
  int status = 0;
  rusage usage{};
  const bool ok = child > 0 && wait4(child, &status, 0, &usage) == child && WIFEXITED(status) &&
                  WEXITSTATUS(status) == 0;
  ClearScratch(scratch);
  return ok ? static_cast<double>(usage.ru_maxrss) / 1024.0 : -1;  // ru_maxrss is in KiB
}

// The figure the targets name is the time ratio: the save's time over memchr's time for
// the same input bytes in this run (memchr's rate over the save's).
bool Report(const char* name, double mb, double seconds, double countRate, double copyRate, const PassEnd& outcome,
            const std::string& log, std::uint64_t outputBytes) {
  if (outcome.result != PassResult::kComplete) {
    std::cerr << "zfs-bench-save: the save did not complete: " << outcome.status.ToString() << "\n" << log;
    return false;
  }
  const double rate = mb / seconds;
  const double outRate = static_cast<double>(outputBytes) / 1e6 / seconds;
  std::printf(
      "%-50s %9.1f MB/s  time %5.2f x memchr's  (%5.1f%% of memchr, %5.1f%% of copy); writes %.1f MB/s (%5.1f%% of "
      "copy)\n",
      name, rate, countRate / rate, 100 * rate / countRate, 100 * rate / copyRate, outRate, 100 * outRate / copyRate);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Save rate against memchr line counting and a plain copy, and peak memory of a save.", "zfs-bench-save"};
  fs::path folder;
  fs::path small;
  fs::path scratch = fs::temp_directory_path() / "zfs-bench-save-output";
  int runs = 2;
  int oneSecondMonitors = 1;
  app.add_option("folder", folder, "Folder made by zfs-generate (e.g. 1 GB)")
      ->required()
      ->check(CLI::ExistingDirectory);
  app.add_option("--small", small, "A small folder (e.g. 10 MB) whose peak memory is set beside the big one's")
      ->check(CLI::ExistingDirectory);
  app.add_option("--scratch", scratch, "Folder for the output, emptied after every run")->capture_default_str();
  app.add_option("--runs", runs, "Runs of each measurement; the best counts")
      ->capture_default_str()
      ->check(CLI::Range(1, 100));
  app.add_option("--one-second-monitors", oneSecondMonitors,
                 "Monitors 1..N saved at 1 s bins (their output is about 25 times their input)")
      ->capture_default_str()
      ->check(CLI::Range(1, kMonitorCount));
  CLI11_PARSE(app, argc, argv);

  const std::vector<fs::path> files = MonitorFilesOf(folder, kMonitorCount);
  const std::vector<fs::path> oneSecondFiles = MonitorFilesOf(folder, oneSecondMonitors);
  if (files.empty()) {
    std::cerr << "zfs-bench-save: no monitor files in " << folder << " (make them with zfs-generate)\n";
    return 1;
  }
  LineCount counted = MemchrLineCount(files);  // brings the files into the page cache
  const std::uint64_t bytes = counted.bytes;
  const std::uint64_t lines = counted.lines;
  const double countSeconds = BestSeconds(runs, scratch, [&] { counted = MemchrLineCount(files); });
  bool copied = true;
  const double copySeconds = BestSeconds(runs, scratch, [&] { copied = CopyFiles(files, scratch) && copied; });
  const std::uint64_t oneSecondBytes = MemchrLineCount(oneSecondFiles).bytes;
  if (!copied) {
    std::cerr << "zfs-bench-save: the plain copy failed\n";
    return 1;
  }
  const Span span = ScanSpan(folder, kMonitorCount);
  const Span oneSecondSpan = ScanSpan(folder, oneSecondMonitors);

  const double mb = static_cast<double>(bytes) / 1e6;
  const double countRate = mb / countSeconds;
  const double copyRate = mb / copySeconds;
  std::printf("files %zu, %.1f MB, %llu lines\n", files.size(), mb, static_cast<unsigned long long>(lines));
  PrintParseForm();
  std::printf("%-44s %9.1f MB/s\n", "memchr line count, one core", countRate);
  std::printf("%-44s %9.1f MB/s\n", "read and write copy, one core", copyRate);

  std::string log;
  PassEnd outcome;
  std::uint64_t written = 0;
  auto save = [&](const Span& range, const SaveSetup& setup) {
    outcome = Save(folder, scratch, range, setup, log);
    written = FolderBytes(scratch);
  };
  const std::int64_t all = static_cast<std::int64_t>(PassWorkerCount(0, files.size()));
  struct Row {
    std::string name;
    SaveSetup setup;
    bool overHeldFiles = false;  // into a folder that holds the files of the same save
  };
  const std::string allName = std::to_string(all) + " workers";
  const SaveSetup sum60 = {.binLength = 60, .workers = all};
  const Row rows[] = {
      {"save 60 s, sum, 1 worker", {.binLength = 60, .workers = 1}},
      {"save 60 s, sum, " + allName + " (target 6)", sum60},
      {"save 3600 s, average, 1 worker", {.binLength = 3600, .extraSum = false, .workers = 1}},
      {"save 3600 s, average, " + allName + " (target 5)", {.binLength = 3600, .extraSum = false, .workers = all}},
      {"save 60 s, average, " + allName, {.binLength = 60, .extraSum = false, .workers = all}},
      {"preview 60 s, " + allName + " (no writing)", {.binLength = 60, .preview = true, .workers = all}},
      {"save 60 s, sum, " + allName + ", over its own files", sum60, true},
  };
  std::string log60;
  double newFolderSeconds = 0;
  for (const Row& row : rows) {
    // A forced save again: the folder holds the files of the same save, made untimed first.
    const auto prepare = [&] {
      if (row.overHeldFiles) save(span, row.setup);
    };
    const double seconds = BestSeconds(runs, scratch, prepare, [&] { save(span, row.setup); });
    if (!Report(row.name.c_str(), mb, seconds, countRate, copyRate, outcome, log, written)) return 1;
    if (row.name == rows[1].name) newFolderSeconds = seconds;
    if (row.overHeldFiles) {
      std::printf("%-50s time %5.2f x the save into a new folder (target 1.25)\n", "", seconds / newFolderSeconds);
    }
    if (row.setup.binLength == 60 && row.setup.extraSum && !row.setup.preview) {
      if (!log60.empty() && log != log60) {
        std::cerr << "zfs-bench-save: the log of " << row.setup.workers << " workers differs from one worker's\n";
        return 1;
      }
      log60 = log;
    }
  }
  const double oneMb = static_cast<double>(oneSecondBytes) / 1e6;
  const double seconds = BestSeconds(1, scratch,
                                     [&] { save(oneSecondSpan, {.binLength = 1, .lastMonitor = oneSecondMonitors}); });
  std::printf("(1 s bins on monitors 1..%d: %.1f MB of input)\n", oneSecondMonitors, oneMb);
  if (!Report("save 1 s, sum (target 4%)", oneMb, seconds, countRate, copyRate, outcome, log, written)) return 1;

  for (const std::int64_t workers : {std::int64_t{1}, all}) {
    std::printf("peak memory, %2lld worker%s, 60 s save of this folder   %7.1f MiB\n", static_cast<long long>(workers),
                workers == 1 ? " " : "s", SavePeakMiB(folder, scratch, workers));
    if (!small.empty()) {
      std::printf("peak memory, %2lld worker%s, 60 s save of %s   %7.1f MiB\n", static_cast<long long>(workers),
                  workers == 1 ? " " : "s", small.filename().c_str(), SavePeakMiB(small, scratch, workers));
    }
  }
  std::error_code ignored;
  fs::remove_all(scratch, ignored);
  std::cout << log60;
  return 0;
}
