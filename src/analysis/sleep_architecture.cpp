#include "analysis/sleep_architecture.h"

#include <vector>

#include "analysis/sleep_rule.h"

namespace {

constexpr double kMinutesPerDay = 1440;

bool LitAt(const LightRegime& regime, std::size_t minute) { return regime.lit[minute] != 0; }

bool PhaseStartsAt(const LightRegime& regime, std::size_t minute) {
  const bool before = minute == 0 ? regime.litBefore : LitAt(regime, minute - 1);
  return LitAt(regime, minute) != before;
}

// Bouts per day and their mean length, of the bouts that keep(bout) takes.
template <typename Keep>
PhaseSleep CountBouts(const std::vector<SleepBout>& bouts, double days, Keep keep) {
  PhaseSleep phase;
  std::int64_t count = 0;
  std::int64_t minutes = 0;
  for (const SleepBout& bout : bouts) {
    if (!keep(bout)) continue;
    ++count;
    minutes += static_cast<std::int64_t>(bout.length);
  }
  if (days > 0) phase.boutsPerDay = static_cast<double>(count) / days;
  if (count > 0) phase.meanBoutMinutes = static_cast<double>(minutes) / static_cast<double>(count);
  return phase;
}

// The mean latency of the phase lit: over each start of it in the span, the minutes to the
// first bout that starts before the phase ends.
std::optional<double> MeanLatency(const std::vector<SleepBout>& bouts, const LightRegime& regime, bool lit) {
  const std::size_t minutes = regime.lit.size();
  std::int64_t total = 0;
  std::int64_t stretches = 0;
  std::size_t next = 0;  // the first bout not before the stretch in hand
  for (std::size_t start = 0; start < minutes; ++start) {
    if (LitAt(regime, start) != lit || !PhaseStartsAt(regime, start)) continue;
    while (next < bouts.size() && bouts[next].first < start) ++next;
    if (next == bouts.size()) break;
    const std::size_t first = bouts[next].first;
    bool samePhase = true;
    for (std::size_t minute = start + 1; minute <= first && samePhase; ++minute) {
      samePhase = LitAt(regime, minute) == lit;
    }
    if (!samePhase) continue;
    total += static_cast<std::int64_t>(first - start);
    ++stretches;
  }
  if (stretches == 0) return std::nullopt;
  return static_cast<double>(total) / static_cast<double>(stretches);
}

std::optional<double> WakingActivity(const MinuteSeries& series, const std::vector<SleepBout>& bouts) {
  std::int64_t counts = 0;
  std::int64_t withReadings = 0;
  for (std::size_t minute = 0; minute < series.Minutes(); ++minute) {
    if (!series.Has(minute)) continue;
    counts += series.counts[minute];
    ++withReadings;
  }
  std::int64_t asleep = 0;
  for (const SleepBout& bout : bouts) asleep += static_cast<std::int64_t>(bout.length);
  if (withReadings - asleep <= 0) return std::nullopt;
  return static_cast<double>(counts) / static_cast<double>(withReadings - asleep);
}

// The anticipation before each change into the phase lit (lights-on for the light).
std::optional<double> Anticipation(const MinuteSeries& series, const LightRegime& regime, bool lit) {
  const auto window = static_cast<std::size_t>(kAnticipationWindowMinutes);
  const auto late = static_cast<std::size_t>(kAnticipationLateMinutes);
  std::int64_t lateCounts = 0;
  std::int64_t windowCounts = 0;
  for (std::size_t change = window; change < series.Minutes(); ++change) {
    if (LitAt(regime, change) != lit || !PhaseStartsAt(regime, change)) continue;
    std::int64_t lateSum = 0;
    std::int64_t windowSum = 0;
    bool whole = true;
    for (std::size_t minute = change - window; minute < change && whole; ++minute) {
      whole = series.Has(minute);
      windowSum += series.counts[minute];
      if (minute >= change - late) lateSum += series.counts[minute];
    }
    if (!whole) continue;
    lateCounts += lateSum;
    windowCounts += windowSum;
  }
  if (windowCounts == 0) return std::nullopt;
  return static_cast<double>(lateCounts) / static_cast<double>(windowCounts);
}

}  // namespace

SleepArchitecture SleepArchitectureOf(const MinuteSeries& series, const LightRegime& regime) {
  SleepArchitecture figures;
  const std::vector<SleepBout> bouts = FindSleepBouts(series);
  std::int64_t withReadings = 0;
  for (std::size_t minute = 0; minute < series.Minutes(); ++minute) withReadings += series.Has(minute) ? 1 : 0;
  const double days = static_cast<double>(withReadings) / kMinutesPerDay;
  figures.all = CountBouts(bouts, days, [](const SleepBout&) { return true; });
  figures.wakingActivity = WakingActivity(series, bouts);
  if (!regime.Known() || regime.lit.size() != series.Minutes()) return figures;
  for (const bool lit : {true, false}) {
    PhaseSleep& phase = lit ? figures.light : figures.dark;
    phase = CountBouts(bouts, days, [&](const SleepBout& bout) { return LitAt(regime, bout.first) == lit; });
    phase.latencyMinutes = MeanLatency(bouts, regime, lit);
  }
  figures.anticipationMorning = Anticipation(series, regime, true);
  figures.anticipationEvening = Anticipation(series, regime, false);
  return figures;
}
