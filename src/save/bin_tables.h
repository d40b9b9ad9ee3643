#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "base/worker_data_alignment.h"
#include "model/monitor_format.h"
#include "model/monitor_line.h"

// The fixed tables of the binning: 100 rows by the 42 columns of an input line. Column c
// of a line (from 1) is index c - 1 (model/monitor_format.h names them). Indexes below
// kFirstChannelColumn keep the largest value of a bin, the channels are summed or averaged.
// Allocated once per pass and cleared per monitor.
inline constexpr int kTableRows = 100;

using TableRow = std::array<std::int64_t, kColumnCount>;

// Copies and clears a row in moves of 48 bytes. A plain assignment or fill of the 336 bytes
// compiles to a string instruction (rep movs, rep stos) that is slow to start for a block
// this short, and the save copies a row for every line it reads.
inline constexpr std::size_t kRowChunkBytes = 48;
static_assert(sizeof(TableRow) % kRowChunkBytes == 0);

inline void CopyRow(TableRow& to, const TableRow& from) {
  for (std::size_t at = 0; at < sizeof(TableRow); at += kRowChunkBytes) {
    std::memcpy(reinterpret_cast<char*>(to.data()) + at, reinterpret_cast<const char*>(from.data()) + at,
                kRowChunkBytes);
  }
}

inline void ClearRow(TableRow& row) {
  for (std::size_t at = 0; at < sizeof(TableRow); at += kRowChunkBytes) {
    std::memset(reinterpret_cast<char*>(row.data()) + at, 0, kRowChunkBytes);
  }
}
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

  bool operator==(const SaveTally&) const = default;
};

// One per worker, rewritten at every line: on cache lines of its own.
struct alignas(kWorkerDataAlignment) BinTables {
  BinTable readingStage{};    // the reading being assembled, one line per row
  BinTable binAccumulator{};  // the bin being filled
  TubeSeen tubeSeen{};        // a line was staged into the row
};
