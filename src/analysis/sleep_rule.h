#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "analysis/minute_series.h"

// Sleep by the five-minute rule: a minute is asleep when it lies in a run of at least
// kSleepRunMinutes consecutive minutes with readings and a count of 0; a minute without
// readings ends a run, and a run open at either end of the series counts with the minutes
// it has.
inline constexpr std::int64_t kSleepRunMinutes = 5;

// How a monitor's readings are spaced, as the rule needs them.
struct ReadingSteps {
  std::int64_t readings = 0;        // readings of the drawn type (tube lines alone make none)
  std::int64_t steps = 0;           // steps forward in time from one reading to the next
  std::int64_t longSteps = 0;       // of those, steps longer than a minute
  std::int64_t medianStep = 0;      // seconds; kLongStep or more: over an hour; 0 without steps
  std::int64_t longestStretch = 0;  // most consecutive minutes of the report with readings
};

inline constexpr std::int64_t kLongStep = 3601;

enum class SleepSupport { kSupported, kNoReadings, kOneReading, kStepsTooLong, kNoStretch };

// Whether the readings support sleep by the five-minute rule: at least 90% of the steps
// between consecutive readings are at most 60 s long, and at least five consecutive minutes
// have readings. With fewer than two readings they do not.
SleepSupport JudgeSleepSupport(const ReadingSteps& steps);

// A run of minutes the rule calls asleep: its first minute and its length in minutes.
struct SleepBout {
  std::size_t first = 0;
  std::size_t length = 0;
};

// The bouts of a series in time order.
std::vector<SleepBout> FindSleepBouts(const MinuteSeries& series);
