#pragma once

#include <cstdint>

// Scroll positions are bin numbers: position p is the bin that ends at second count
// p x bin length. The window's scroll bars, the save's bin range and the report's columns
// all count bins this way, and all take their range from here.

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

// The last bin a save uses: a last bin before the first becomes the first.
std::int64_t SavedLastBin(std::int64_t firstBin, std::int64_t lastBin);

// The bins of a save or a report: from the one ending at startTime to the last one ending
// at or before stopTime, binLength apart (at least 1).
struct BinRange {
  std::int64_t binLength = 1;
  std::int64_t startTime = 0;
  std::int64_t stopTime = 0;

  // The bins from scroll position firstBin to lastBin, a last before the first settled to it.
  static BinRange OfPositions(std::int64_t firstBin, std::int64_t lastBin, std::int64_t binLength);
  // The bins that hold the time span [earliest, latest], as the scroll limits give them.
  static BinRange OfSpan(std::int64_t earliest, std::int64_t latest, std::int64_t binLength);

  // The larger of 1 and the whole part of (stop - start) / binLength + 1, computed in double
  // precision.
  std::int64_t Count() const;
};
