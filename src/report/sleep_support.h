#pragma once

#include <cstdint>
#include <string>

// How a monitor's readings are spaced, as the sleep figures need them.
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

// Why sleep is not shown, in a sentence for the page ("" when supported).
std::string SleepUnsupportedText(const ReadingSteps& steps);
