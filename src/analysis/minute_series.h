#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// One channel's one-minute series as the figures read it: minute k of the span is
// counts[k], and only where hasReading[k] is not 0; a minute without readings has no
// count (whatever counts[k] holds) and is neither asleep nor awake. Both spans have one
// entry per minute and must outlive every call given the series.
struct MinuteSeries {
  std::span<const std::int64_t> counts;
  std::span<const std::uint8_t> hasReading;

  std::size_t Minutes() const { return counts.size(); }
  bool Has(std::size_t minute) const { return hasReading[minute] != 0; }
};

// The light regime over the same minutes: lit[k] is 1 where minute k lies in the light
// (by the phase at its start), 0 in the dark, one entry per minute of the series.
// litBefore is the phase of the minute before the first, so that a change at the first
// minute is a phase start too; set it to lit[0] when it is not known. An empty lit means
// no regime is known.
struct LightRegime {
  std::span<const std::uint8_t> lit;
  bool litBefore = false;

  bool Known() const { return !lit.empty(); }
};
