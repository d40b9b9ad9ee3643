#pragma once

#include <cstdint>

#include "save/bin_tables.h"
#include "save/save_status.h"

// Receives every completed bin of a monitor in a save: the bin's end (a second count) and
// the bin accumulator, whose active rows hold the bin's values.
class BinWriter {
 public:
  virtual ~BinWriter() = default;
  virtual SaveStatus WriteBin(std::int64_t binEnd, const BinTable& bin) = 0;
};
