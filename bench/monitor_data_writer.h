#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

// What one generated monitor file holds. Every time stamp gets a "Ct" and a "Pn" line
// (tube 0); with tubes, 32 further "Ct" lines with tube numbers 1 to 32 in column 7. A light
// controller file has one "Ct" line per time stamp with light states in channels 1 to 6.
struct GeneratedMonitor {
  std::string fileName;  // "Monitor1.txt", "Monitor5.csv", "MonitorLC.txt"
  int monitor = 1;       // written into column 6
  char separator = '\t';
  bool tubes = false;
  bool light = false;
  bool badLines = false;       // a few lines that the passes must reject or count
  std::int64_t start = 0;      // second count of the first reading
  std::int64_t interval = 60;  // seconds between readings
  std::int64_t readings = 0;   // number of time stamps; 0 = until maxBytes is reached
  std::uint64_t maxBytes = 0;  // stop after the reading that reaches this size
  std::uint64_t seed = 1;
};

// Writes the file into folder (CR LF line ends). Returns the bytes written, or -1 when the
// file cannot be created or written.
std::int64_t WriteGeneratedMonitor(const std::filesystem::path& folder, const GeneratedMonitor& plan);
