// zfs-bench-parse: MB/s of reading and parsing every line of a folder of monitor files with
// the full checks (LineReader + ParseMonitorLine + both passes' line rules), beside a plain
// memchr line count over the same files, and their ratio. Make the folder with zfs-generate.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>
#include <vector>

#include "line_count.h"
#include "model/line_reader.h"
#include "model/line_rules.h"
#include "model/monitor_file.h"
#include "model/monitor_line.h"
#include "parse_form_line.h"

namespace {

namespace fs = std::filesystem;

struct PassResult {
  std::uint64_t bytes = 0;
  std::uint64_t lines = 0;
  std::uint64_t check = 0;  // folded results, so the work cannot be optimised away
};

PassResult CountLines(const std::vector<fs::path>& files) {
  const LineCount count = MemchrLineCount(files);
  return {count.bytes, count.lines, count.lines};
}

PassResult ReadLinesOnly(const std::vector<fs::path>& files) {
  PassResult result;
  LineReader reader;
  for (const fs::path& path : files) {
    if (!reader.Open(path).IsOk()) continue;
    std::string_view line;
    while (reader.ReadLine(line)) {
      ++result.lines;
      result.check += line.size();
    }
    result.bytes += reader.BytesRead();
  }
  return result;
}

PassResult ParseLines(const std::vector<fs::path>& files) {
  PassResult result;
  LineReader reader;
  MonitorReading reading;
  for (const fs::path& path : files) {
    if (!reader.Open(path).IsOk()) continue;
    DateMemo memo;
    std::int64_t previousTime = 0;
    std::string_view line;
    while (reader.ReadLine(line)) {
      ParseMonitorLine(line, static_cast<std::int64_t>(++result.lines), memo, reading);
      const ScanLineVerdict verdict = JudgeScanLine(reading, true, previousTime);
      result.check += static_cast<std::uint64_t>(reading.Seconds) + verdict.invalid + verdict.newReading +
                      IsSaveLineValid(reading) + static_cast<std::uint64_t>(reading.Values[kColumnCount - 1]);
    }
    result.bytes += reader.BytesRead();
  }
  return result;
}

// Processor time of this thread (user and system), so that other jobs on a shared machine
// do not count against a pass.
double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Best of some runs, in MB (10^6 bytes) per second of processor time.
template <typename Pass>
double BestRate(Pass pass, const std::vector<fs::path>& files, int runs, PassResult& last) {
  double best = 0;
  for (int run = 0; run < runs; ++run) {
    const double start = ThreadSeconds();
    last = pass(files);
    const double seconds = ThreadSeconds() - start;
    best = std::max(best, static_cast<double>(last.bytes) / 1e6 / seconds);
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Parse rate against memchr line counting over a folder of monitor files.", "zfs-bench-parse"};
  fs::path folder;
  int runs = 3;
  std::string only;
  app.add_option("folder", folder, "Folder made by zfs-generate")->required();
  app.add_option("--runs", runs, "Runs of each measurement; the best counts")
      ->capture_default_str()
      ->check(CLI::Range(1, 100));
  app.add_option("--only", only, "Run one measurement alone, e.g. under perf stat")
      ->check(CLI::IsMember({"count", "reader", "parse"}));
  CLI11_PARSE(app, argc, argv);

  const std::vector<fs::path> files = MonitorFilesOf(folder, kMonitorCount);
  if (files.empty()) {
    std::cerr << "zfs-bench-parse: no Monitor files in " << folder << " (make them with zfs-generate)\n";
    return 1;
  }
  PassResult counted, split, parsed;
  if (!only.empty()) {
    const double rate = only == "count"    ? BestRate(CountLines, files, runs, counted)
                        : only == "reader" ? BestRate(ReadLinesOnly, files, runs, split)
                                           : BestRate(ParseLines, files, runs, parsed);
    std::printf("%s %.1f MB/s (check %llu)\n", only.c_str(), rate,
                static_cast<unsigned long long>(counted.check ^ split.check ^ parsed.check));
    return 0;
  }
  CountLines(files);  // brings the files into the page cache
  const double countRate = BestRate(CountLines, files, runs, counted);
  const double splitRate = BestRate(ReadLinesOnly, files, runs, split);
  const double parseRate = BestRate(ParseLines, files, runs, parsed);

  std::printf("files %zu, %.1f MB, %llu lines (memchr), %llu lines (reader)\n", files.size(), counted.bytes / 1e6,
              static_cast<unsigned long long>(counted.lines), static_cast<unsigned long long>(parsed.lines));
  PrintParseForm();
  std::printf("memchr line count      %9.1f MB/s\n", countRate);
  // The ratio is time over memchr's time for the same bytes: the rates' inverse ratio.
  std::printf("LineReader only        %9.1f MB/s  (%5.1f%% of memchr; time %5.2f x memchr's)\n", splitRate,
              100 * splitRate / countRate, countRate / splitRate);
  std::printf("read + parse + rules   %9.1f MB/s  (%5.1f%% of memchr, target 6%%; time %5.2f x memchr's)\n", parseRate,
              100 * parseRate / countRate, countRate / parseRate);
  std::printf("check %llu\n", static_cast<unsigned long long>(parsed.check ^ split.check));
  return 0;
}
