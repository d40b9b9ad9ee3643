#pragma once

#include <cstdint>

#include "save/bin_tables.h"

// What a reading assembly hands on as it goes.
struct TappedReading {
  std::int64_t seconds = 0;
  // Those of the reading's last line read; date, time and type columns 0. Null for a time
  // stamp of tube lines alone when only monitor-wide lines are read: no reading.
  const TableRow* values = nullptr;
  std::int64_t repeatedLines = 0;  // lines of the time stamp after its first, whatever their tube
  std::int64_t tubeLines = 0;      // lines of the time stamp left unread as tube lines
};

// Sees each reading that a reading assembly of one chosen type (a context of one key, rows by
// type) takes, and each time stamp of tube lines alone that it passes over, in file order, so that other work on the
// same readings needs no second reading of the file.
class ReadingTap {
 public:
  virtual ~ReadingTap() = default;
  // reading.values live until the assembly's next step.
  virtual void ReadingTaken(const TappedReading& reading) = 0;
};
