/*
 * Converts a time span or a pair of scroll positions into bin ranges, using the rule that position
 * p is the bin ending at p × bin length. Positions are rounded up; for example, earliest 125 with
 * length 60 gives position 3, the bin ending at 180.
 */
#include "run/bin_range.h"

#include <algorithm>
#include <cmath>

#include "model/checked_math.h"

ScrollLimits ComputeScrollLimits(std::int64_t earliest, std::int64_t latest, std::int64_t binLength) {
  const double length = static_cast<double>(binLength);
  return {SaturatingWholePart(std::ceil(static_cast<double>(earliest) / length)),
          SaturatingWholePart(std::ceil(static_cast<double>(latest) / length))};
}

std::int64_t BinEndSeconds(std::int64_t position, std::int64_t binLength) {
  return SaturatingMultiply(position, binLength);
}

// A reversed pair collapses to the first bin, so a saved range holds at least one bin.
std::int64_t SavedLastBin(std::int64_t firstBin, std::int64_t lastBin) { return std::max(firstBin, lastBin); }

BinRange BinRange::OfPositions(std::int64_t firstBin, std::int64_t lastBin, std::int64_t binLength) {
  return {binLength, BinEndSeconds(firstBin, binLength), BinEndSeconds(SavedLastBin(firstBin, lastBin), binLength)};
}

BinRange BinRange::OfSpan(std::int64_t earliest, std::int64_t latest, std::int64_t binLength) {
  const ScrollLimits limits = ComputeScrollLimits(earliest, latest, binLength);
  return OfPositions(limits.first, limits.last, binLength);
}

std::int64_t BinRange::Count() const {
  // The difference is taken in double precision too, where it cannot overflow; it is exact
  // for every count a bin range can hold.
  const double span = static_cast<double>(stopTime) - static_cast<double>(startTime);
  // For example, start 180, stop 600 and length 60 give 420 / 60 + 1 = 8 bins; the max keeps a
  // reversed range at one.
  return std::max<std::int64_t>(1, SaturatingWholePart(span / static_cast<double>(binLength) + 1.0));
}
