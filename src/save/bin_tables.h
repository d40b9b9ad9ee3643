#pragma once

#include <array>
#include <cstdint>

#include "model/monitor_format.h"
#include "model/monitor_line.h"

// The fixed tables of the binning: 100 rows by the 42 columns of an input line. Column c
// of a line (from 1) is index c - 1 (model/monitor_format.h names them). Indexes below
// kFirstChannelColumn keep the largest value of a bin, the channels are summed or averaged.
// Allocated once per pass and cleared per monitor.
inline constexpr int kTableRows = 100;

using TableRow = std::array<std::int64_t, kColumnCount>;
using BinTable = std::array<TableRow, kTableRows>;
using TubeSeen = std::array<bool, kTableRows>;

// The counters of one monitor, reported as R/E/S/X/I.
struct SaveTally {
  std::int64_t readings = 0;  // readings added into bins
  std::int64_t errors = 0;    // of those, readings with a status above 1 in an active row
  std::int64_t skips = 0;     // completed bins without a reading
  std::int64_t extras = 0;    // readings added into a bin that already held one
  std::int64_t ignored = 0;   // invalid lines read
  std::int64_t bins = 0;      // completed bins
};

struct BinTables {
  BinTable readingStage{};    // the reading being assembled, one line per row
  BinTable binAccumulator{};  // the bin being filled
  TubeSeen tubeSeen{};        // a line was staged into the row
};
