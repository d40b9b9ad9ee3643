// zfs-bench-report: wall time of the activity report (BuildActivityReport and its page, as
// the batch program makes them) against the scan pass over the same folder in the same run,
// each with one worker and with one per hardware thread, and the ratio report / scan; beside
// it the page's own share (ActivityReportPage alone, from the built report). The load
// average is printed beside, since other work on a shared machine skews the ratio. Then the
// page's bytes per monitor and, where chromium is installed, the time headless Chromium takes
// to lay out and paint the whole page (printing it to PDF does both) over its time for an
// empty page, measured by turns in the same run.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include "model/monitor_file.h"
#include "parse_form_line.h"
#include "report/activity_report.h"
#include "report/report_page.h"
#include "run/monitor_pool.h"
#include "run/run_state.h"
#include "scan/scan_pass.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

void OpenState(RunState& state, const fs::path& folder) {
  OpenRunState(state, "\n");
  state.InputFolder.Set(folder);
  state.VerifyFlag = true;
}

// The report of every monitor of the folder.
ReportRequest RequestOf(const fs::path& folder, std::int64_t workers) {
  ReportRequest request;
  request.folder = folder;
  request.monitors = {1, kMonitorCount};
  request.workerCount = workers;
  return request;
}

bool Scan(const fs::path& folder, std::int64_t workers) {
  RunState state;
  OpenState(state, folder);
  return ScanPass({.monitorMin = 1, .monitorMax = kMonitorCount, .workerCount = workers}, state).result ==
         PassResult::kComplete;
}

// The page's own wall and processor time (of every thread) are kept apart, the best of each
// over the runs, so that the split between reading the files and writing the page shows.
struct PageTime {
  double wall = 1e300;
  double processor = 1e300;
};

bool Report(const fs::path& folder, std::int64_t workers, std::size_t& pageBytes, PageTime& page) {
  RunState state;
  OpenState(state, folder);
  ActivityReport report;
  if (BuildActivityReport(RequestOf(folder, workers), PassSignals(state.ThreadKill), state.Output(), report).result !=
      PassResult::kComplete) {
    return false;
  }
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

// The path of a program found on PATH, or none.
std::optional<fs::path> FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string_view rest = path != nullptr ? path : "";
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const fs::path candidate = fs::path(rest.substr(0, colon)) / name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
  }
  return std::nullopt;
}

// What Chromium makes of a page: the whole page printed to PDF (laid out and painted), or a
// picture of its first screen.
enum class Drawing { kWholePage, kFirstScreen };

// Seconds headless Chromium takes to open a page and draw it, with a profile of its own in
// work; none when it could not be run or made no file. Its output goes to /dev/null.
std::optional<double> ChromiumSeconds(const fs::path& chromium, const fs::path& page, const fs::path& work,
                                      Drawing drawing) {
  static int run = 0;
  const fs::path profile = work / ("profile" + std::to_string(++run));
  const fs::path drawn = work / ("page" + std::to_string(run) + (drawing == Drawing::kWholePage ? ".pdf" : ".png"));
  std::vector<std::string> args = {chromium.string(),
                                   "--headless",
                                   "--no-sandbox",
                                   "--disable-gpu",
                                   "--disable-quic",
                                   "--no-first-run",
                                   "--disable-background-networking",
                                   "--disable-component-update",
                                   "--disable-sync",
                                   "--user-data-dir=" + profile.string(),
                                   "file://" + fs::absolute(page).string()};
  if (drawing == Drawing::kWholePage) {
    args.insert(args.end() - 1, "--print-to-pdf=" + drawn.string());
  } else {
    args.insert(args.end() - 1, {"--window-size=1280,1000", "--screenshot=" + drawn.string()});
  }
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = Clock::now();
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return std::nullopt;
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::error_code ignored;
  const bool made = fs::file_size(drawn, ignored) > 0;
  fs::remove_all(profile, ignored);
  fs::remove(drawn, ignored);
  if (!made) return std::nullopt;
  return seconds;
}

// The page's bytes per monitor, and Chromium's time on it over its time on an empty page,
// whole and its first screen, the best of each of runs by turns.
void MeasureDrawing(const std::string& page, int monitors, int runs) {
  std::printf("page %zu bytes for %d monitors, %.0f bytes per monitor\n", page.size(), monitors,
              monitors > 0 ? static_cast<double>(page.size()) / monitors : 0.0);
  const std::optional<fs::path> chromium = FindProgram("chromium");
  if (!chromium) {
    std::printf("chromium not found: the page's draw time is not measured\n");
    return;
  }
  char pattern[] = "/tmp/zfs-bench-draw-XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    std::printf("no folder for the draw time: not measured\n");
    return;
  }
  const fs::path work = pattern;
  std::ofstream(work / "page.html", std::ios::binary) << page;
  std::ofstream(work / "empty.html", std::ios::binary)
      << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"/><title>empty</title></head>"
         "<body></body></html>\n";
  for (const Drawing drawing : {Drawing::kWholePage, Drawing::kFirstScreen}) {
    double full = 1e300;
    double empty = 1e300;
    for (int run = 0; run < runs; ++run) {
      const std::optional<double> emptyTime = ChromiumSeconds(*chromium, work / "empty.html", work, drawing);
      const std::optional<double> fullTime = ChromiumSeconds(*chromium, work / "page.html", work, drawing);
      if (!emptyTime || !fullTime) {
        std::printf("chromium did not draw the pages: the draw time is not measured\n");
        fs::remove_all(work);
        return;
      }
      empty = std::min(empty, *emptyTime);
      full = std::min(full, *fullTime);
    }
    std::printf("chromium, %s: page %.2f s, empty page %.2f s, page / empty %.2f%s\n",
                drawing == Drawing::kWholePage ? "whole page printed to PDF" : "first screen (1280 x 1000)", full,
                empty, full / empty, drawing == Drawing::kWholePage ? " (aim at most 3)" : "");
  }
  fs::remove_all(work);
}

// The page of a report with one worker per hardware thread, and its numbered monitors.
std::string BuildPageOf(const fs::path& folder, int& monitors) {
  RunState state;
  OpenState(state, folder);
  ActivityReport report;
  if (BuildActivityReport(RequestOf(folder, 0), PassSignals(state.ThreadKill), state.Output(), report).result !=
      PassResult::kComplete) {
    std::cerr << "zfs-bench-report: the report did not complete\n";
    std::exit(1);
  }
  monitors = 0;
  for (const MonitorActivity& file : report.files) monitors += file.monitor != kLightControllerMonitor;
  return ActivityReportPage(report, PassWorkerCount(0, report.files.size()));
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
  fs::path givenPage;
  int givenMonitors = 0;
  app.add_option("--page", givenPage,
                 "Measure only the drawing of this page (e.g. one an older build wrote) instead of a built one")
      ->check(CLI::ExistingFile);
  app.add_option("--page-monitors", givenMonitors, "The monitors of the page given, for its bytes per monitor")
      ->check(CLI::Range(1, 1000));
  bool drawOnly = false;
  app.add_flag("--draw-only", drawOnly, "Skip the report / scan timing; measure the page's drawing only");
  CLI11_PARSE(app, argc, argv);

  if (!givenPage.empty()) {
    PrintLoad("before");
    std::ifstream in(givenPage, std::ios::binary);
    const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    MeasureDrawing(page, givenMonitors, runs);
    PrintLoad("after");
    return 0;
  }
  PrintLoad("before");
  PrintParseForm();
  Scan(folder, 0);  // brings the files into the page cache
  const std::int64_t allWorkers = static_cast<std::int64_t>(PassWorkerCount(0, kMonitorCount + 1));
  for (const std::int64_t workers : {std::int64_t{1}, allWorkers}) {
    if (drawOnly) break;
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
  int monitors = 0;
  const std::string page = BuildPageOf(folder, monitors);
  MeasureDrawing(page, monitors, runs);
  PrintLoad("after");
  return 0;
}
