#pragma once

#include <cstdint>
#include <optional>

#include "analysis/minute_series.h"

// The sleep bouts of one channel by the five-minute rule (analysis/sleep_rule.h), split by
// the phase each bout starts in, and the activity around them.
//
// A day is 1440 minutes with readings, as the report's per-day figures count them: "per
// day" divides by (minutes with readings) / 1440. A phase starts at a minute whose phase
// differs from the minute before it (the regime's litBefore for the first); a phase already
// running at the span's first minute has no start in the span and gives no latency.
struct PhaseSleep {
  std::optional<double> boutsPerDay;      // bouts that start in the phase per day; empty without readings
  std::optional<double> meanBoutMinutes;  // their mean length, every minute counted; empty without a bout
  // Minutes from a start of the phase to the first bout that starts in that stretch of the
  // phase, averaged over the stretches that have one; empty when none has one.
  std::optional<double> latencyMinutes;
};

struct SleepArchitecture {
  PhaseSleep all;    // every bout, whatever its phase (no latency)
  PhaseSleep light;  // empty figures without a regime
  PhaseSleep dark;
  // The counts of the span over the minutes with readings not asleep; empty without such a minute.
  std::optional<double> wakingActivity;
  // The counts of the 3 hours before lights-on (morning) or lights-off (evening) over those
  // of the 6 hours before it, summed over each such change whose 6 hours lie in the span with
  // readings in every minute (0.5 for a flat profile); empty without a regime, without such a
  // change, or without counts in those hours.
  std::optional<double> anticipationMorning;
  std::optional<double> anticipationEvening;
};

inline constexpr std::int64_t kAnticipationWindowMinutes = 6 * 60;
inline constexpr std::int64_t kAnticipationLateMinutes = 3 * 60;

// The architecture of series under regime (an empty regime: none known). A regime gives
// one phase per minute of the series; one of another length is taken as none.
SleepArchitecture SleepArchitectureOf(const MinuteSeries& series, const LightRegime& regime);
