#pragma once

#include <cstdint>

// Scroll positions are bin numbers: position p is the bin that ends at second count
// p x bin length. The window's scroll bars, the save's bin range and the report's columns
// all count bins this way.

struct ScrollLimits {
  std::int64_t first = 0;  // ceiling(earliest / bin length)
  std::int64_t last = 0;   // ceiling(latest / bin length)
};

// The range that both scroll bars span after a scan, computed in double precision as the
// window does. binLength must be at least 1.
ScrollLimits ComputeScrollLimits(std::int64_t earliest, std::int64_t latest, std::int64_t binLength);

// The second count at which the bin of a position ends: position x bin length, held within
// 64 bits.
std::int64_t BinEndSeconds(std::int64_t position, std::int64_t binLength);
