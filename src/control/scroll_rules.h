#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Scroll positions are bin numbers: position p is the bin that ends at second count
// p x bin length.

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

// The two-line label of a position: "Date: " + date + lineEnd + "Time: " + time + lineEnd,
// with nothing after "Date: " and "Time: " for position 0.
std::string ShowScrollDate(std::int64_t position, std::int64_t binLength, std::string_view lineEnd);

// One step of an arrow rectangle: 1, 10, 100 or 1000 bins for index 0..3 (1 for any other
// index), up or down, kept within [minimum, maximum].
std::int64_t BumpArrowPosition(std::int64_t position, std::int64_t minimum, std::int64_t maximum, bool up,
                               std::int64_t index);
