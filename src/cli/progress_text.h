#pragma once

#include <cstdint>
#include <string>

// What one drawing of the progress line shows.
struct ProgressFigures {
  std::string pass;  // "Scan", "Save" or "Preview"
  std::string unit;  // what is counted: "readings" or "bins"
  int rangeMin = 0;  // the monitor range of the pass
  int rangeMax = 0;
  int monitor = 0;            // the monitor in hand; 0 before the first
  std::int64_t done = 0;      // readings or bins done so far
  double elapsedSeconds = 0;  // since the pass started
};

// One line, for instance "Scan Monitor7 of 1-32: 120000 readings, 40000 readings/s"; the
// monitor is left out before the first, the rate while too little time has passed to tell.
// Cut to width characters (width 0: no limit).
std::string ProgressText(const ProgressFigures& figures, std::size_t width);
