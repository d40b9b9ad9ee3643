#pragma once

#include <cstdint>

#include "base/status.h"
#include "save/bin_tables.h"

// Receives every completed bin of a monitor in a save: the bin's end (a second count) and
// the bin accumulator, whose active rows hold the bin's values.
class BinWriter {
 public:
  virtual ~BinWriter() = default;
  virtual Status WriteBin(std::int64_t binEnd, const BinTable& bin) = 0;
};
