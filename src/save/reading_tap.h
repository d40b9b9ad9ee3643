#pragma once

#include <cstdint>

#include "save/bin_tables.h"

// What a reading assembly hands on as it goes.
struct TappedReading {
  std::int64_t seconds = 0;
  const TableRow* values = nullptr;  // those of the reading's last line; date, time and type columns 0
  std::int64_t repeatedLines = 0;    // lines of the reading whose tube is that of the line before
};

// Sees each reading that a reading assembly of one chosen type (a context of one key, rows by
// type) takes, in file order, so that other work on the same readings needs no second
// reading of the file.
class ReadingTap {
 public:
  virtual ~ReadingTap() = default;
  // reading.values live until the assembly's next step.
  virtual void ReadingTaken(const TappedReading& reading) = 0;
};
