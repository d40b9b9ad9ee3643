// zfs-generate: writes folders of monitor data files, the small examples/ folder or large
// sets for benchmarks. The same seed always gives the same files.
#include <CLI/CLI.hpp>

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <vector>

#include "model/time_texts.h"
#include "monitor_data_writer.h"

namespace {

// The examples: two days of 5-minute readings of three monitors (one with 32 tubes at
// 30-minute readings), a comma-separated Monitor5.csv, a light controller, and a few
// bad lines in Monitor2.
std::vector<GeneratedMonitor> ExampleMonitors(std::uint64_t seed) {
  const std::int64_t start = CivilSeconds(2023, 6, 1, 12, 0, 0);
  // 288 readings a day at 300 seconds each (86400 / 300), so 576 readings in all.
  const std::int64_t readings = 2 * 288;
  std::vector<GeneratedMonitor> monitors;
  // Aggregate order is fileName, monitor, separator, tubes, light, badLines, start, interval,
  // readings, maxBytes, seed. Every later plan copies this one, so all five share its start and
  // seed and change only a few fields.
  GeneratedMonitor plain{"Monitor1.txt", 1, '\t', false, false, false, start, 300, readings, 0, seed};
  monitors.push_back(plain);
  GeneratedMonitor faulty = plain;
  faulty.fileName = "Monitor2.txt";
  faulty.monitor = 2;
  faulty.badLines = true;
  monitors.push_back(faulty);
  GeneratedMonitor tubes = plain;
  tubes.fileName = "Monitor3.txt";
  tubes.monitor = 3;
  tubes.tubes = true;
  tubes.interval = 1800;
  // At 1800 seconds there are 48 readings a day, so 96 over the same two days.
  tubes.readings = 2 * 48;
  monitors.push_back(tubes);
  GeneratedMonitor csv = plain;
  csv.fileName = "Monitor5.csv";
  csv.monitor = 5;
  csv.separator = ',';
  monitors.push_back(csv);
  GeneratedMonitor light = plain;
  light.fileName = "MonitorLC.txt";
  // The light controller file is written with 0 in its monitor column.
  light.monitor = 0;
  light.light = true;
  monitors.push_back(light);
  return monitors;
}

// A benchmark set: monitors 1..count, one-minute Ct and Pn readings, of about totalBytes.
std::vector<GeneratedMonitor> BenchMonitors(std::uint64_t seed, int count, std::uint64_t totalBytes,
                                            std::int64_t interval) {
  std::vector<GeneratedMonitor> monitors;
  for (int monitor = 1; monitor <= count; ++monitor) {
    // Defaults apply to the rest: tab separator, no tubes, light or bad lines, and readings 0, so
    // the writer stops on maxBytes instead of a count.
    GeneratedMonitor plan;
    plan.fileName = "Monitor" + std::to_string(monitor) + ".txt";
    plan.monitor = monitor;
    plan.start = CivilSeconds(2020, 1, 1, 0, 0, 0);
    plan.interval = interval;
    // Integer division drops any remainder. For example, 1024 MiB over 8 monitors gives 134217728
    // bytes each. A file may run slightly over, since the writer checks its size only between
    // readings.
    plan.maxBytes = totalBytes / static_cast<std::uint64_t>(count);
    // Every monitor gets the same seed; the writer mixes the monitor number into it, so the files
    // still differ.
    plan.seed = seed;
    monitors.push_back(plan);
  }
  return monitors;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Writes a folder of generated monitor data files (CR LF, 42 columns).", "zfs-generate"};
  std::filesystem::path folder;
  bool examples = false;
  std::uint64_t seed = 1;
  std::uint64_t sizeMb = 1024;
  int count = 8;
  std::int64_t interval = 60;
  app.add_option("folder", folder, "Output folder (created when missing)")->required();
  app.add_flag("--examples", examples, "Write the small examples set instead of a benchmark set");
  app.add_option("--seed", seed, "Seed of the generated counts")->capture_default_str();
  app.add_option("--size-mb", sizeMb, "Benchmark set: total size in MiB")
      ->capture_default_str()
      ->check(CLI::Range(1, 1 << 20));
  app.add_option("--monitors", count, "Benchmark set: number of monitors")
      ->capture_default_str()
      ->check(CLI::Range(1, 120));
  app.add_option("--interval", interval, "Benchmark set: seconds between readings")
      ->capture_default_str()
      ->check(CLI::Range(1, 86400));
  CLI11_PARSE(app, argc, argv);

  std::error_code error;
  // The error_code overload reports a failure here instead of throwing; a folder that already
  // exists is not an error.
  std::filesystem::create_directories(folder, error);
  if (error) {
    std::cerr << "zfs-generate: cannot create " << folder << ": " << error.message() << "\n";
    return 1;
  }
  // The shift turns MiB into bytes; with sizeMb at most 1 << 20 the total is at most 2^40. In
  // examples mode the size, count and interval options are ignored.
  const auto monitors = examples ? ExampleMonitors(seed) : BenchMonitors(seed, count, sizeMb << 20, interval);
  std::uint64_t total = 0;
  for (const GeneratedMonitor& plan : monitors) {
    // A negative result ends the run at the first failing file, leaving the files already written
    // in place.
    const std::int64_t bytes = WriteGeneratedMonitor(folder, plan);
    if (bytes < 0) {
      std::cerr << "zfs-generate: cannot write " << (folder / plan.fileName) << "\n";
      return 1;
    }
    total += static_cast<std::uint64_t>(bytes);
    std::cout << plan.fileName << "  " << bytes << " bytes\n";
  }
  std::cout << "total " << total << " bytes in " << folder.string() << "\n";
  return 0;
}
