/*
 * Converts second counts to bin positions, rounding up, and positions back to bin end seconds.
 */
#include "run/scroll_limits.h"

#include <cmath>

#include "model/checked_math.h"

ScrollLimits ComputeScrollLimits(std::int64_t earliest, std::int64_t latest, std::int64_t binLength) {
  const double length = static_cast<double>(binLength);
  // Example: earliest 125, length 60 gives ceil(2.083) = 3, the bin ending at 180.
  return {SaturatingWholePart(std::ceil(static_cast<double>(earliest) / length)),
          SaturatingWholePart(std::ceil(static_cast<double>(latest) / length))};
}

std::int64_t BinEndSeconds(std::int64_t position, std::int64_t binLength) {
  return SaturatingMultiply(position, binLength);
}
