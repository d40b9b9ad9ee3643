#pragma once

#include <array>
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

// The same figures fed minute by minute, in memory that does not grow with the span (the
// bout in hand, the sums, and the last kAnticipationWindowMinutes minutes). Add the span's
// minutes in order from its first; lit is read only when the regime is known. Finish gives
// the figures once.
class SleepArchitectureTally {
 public:
  explicit SleepArchitectureTally(bool regimeKnown = false, bool litBefore = false);

  void Add(std::int64_t count, bool hasReading, bool lit = false);
  SleepArchitecture Finish();

 private:
  void EndRun();

  bool regimeKnown_;
  bool litBefore_;
  std::int64_t minute_ = 0;
  std::int64_t withReadings_ = 0;
  std::int64_t counts_ = 0;
  std::int64_t asleep_ = 0;
  // Bouts and their minutes: every bout, the light's, the dark's.
  std::array<std::int64_t, 3> bouts_{}, boutMinutes_{};
  // The still run in hand, and the stretch of its phase it started in.
  std::int64_t run_ = 0, runFirst_ = 0, runStretch_ = 0, runStretchStart_ = -1;
  bool runLit_ = false;
  // The stretch of one phase in hand (its start; -1 when it began before the span), and the
  // last stretch whose latency is taken.
  std::int64_t stretch_ = 0, stretchStart_ = -1, takenStretch_ = -1;
  std::array<std::int64_t, 2> latencyMinutes_{}, latencyStretches_{};  // dark, light
  // The last kAnticipationWindowMinutes minutes, and the anticipation sums per phase.
  std::array<std::int64_t, kAnticipationWindowMinutes> recentCounts_{};
  std::array<std::uint8_t, kAnticipationWindowMinutes> recentHas_{};
  std::int64_t recentMissing_ = 0;
  std::array<std::int64_t, 2> lateCounts_{}, windowCounts_{};  // dark, light
};
