/*
 * Folds a minute series into sleep-bout figures in one forward pass. SleepArchitectureOf checks
 * that the regime fits the series and feeds each minute to a tally. The tally's Add tracks the
 * still run in hand, the phase stretch in hand and a ring of the last six hours of counts. EndRun
 * closes a run into the bout sums once it has reached the five-minute rule. Finish closes the last
 * run and turns the sums into per-day rates and ratios. Minutes must reach Add in order, and
 * Finish is called once at the end.
 */
#include "analysis/sleep_architecture.h"

#include "analysis/sleep_rule.h"

namespace {

constexpr double kMinutesPerDay = 1440;

// Bouts per day and their mean length.
PhaseSleep CountBouts(std::int64_t bouts, std::int64_t minutes, double days) {
  PhaseSleep phase;
  // A zero day count leaves boutsPerDay empty; for example 2880 minutes with readings make 2 days,
  // so 6 bouts give 3 per day.
  if (days > 0) phase.boutsPerDay = static_cast<double>(bouts) / days;
  if (bouts > 0) phase.meanBoutMinutes = static_cast<double>(minutes) / static_cast<double>(bouts);
  return phase;
}

std::optional<double> Ratio(std::int64_t part, std::int64_t whole) {
  // A zero whole gives no figure instead of a division by zero.
  if (whole == 0) return std::nullopt;
  return static_cast<double>(part) / static_cast<double>(whole);
}

}  // namespace

SleepArchitectureTally::SleepArchitectureTally(bool regimeKnown, bool litBefore)
    : regimeKnown_(regimeKnown), litBefore_(litBefore) {}

void SleepArchitectureTally::Add(std::int64_t count, bool hasReading, bool lit) {
  const std::int64_t minute = minute_++;
  const std::size_t slot = static_cast<std::size_t>(minute % kAnticipationWindowMinutes);
  if (regimeKnown_ && lit != litBefore_) {
    // A phase starts here: a new stretch, and the hours before it anticipate it when every
    // one of them has readings.
    ++stretch_;
    stretchStart_ = minute;
    litBefore_ = lit;
    // The anticipation sums count a change only when a full six hours precede it and none of those
    // minutes lacked readings; recentMissing_ counts the ring slots without a reading.
    if (minute >= kAnticipationWindowMinutes && recentMissing_ == 0) {
      std::int64_t late = 0, window = 0;
      // back runs from 1 to 360, reading the ring from the minute before the change back six
      // hours; the first 180 steps also form the late sum.
      for (std::int64_t back = 1; back <= kAnticipationWindowMinutes; ++back) {
        const std::int64_t counts =
            recentCounts_[static_cast<std::size_t>((minute - back) % kAnticipationWindowMinutes)];
        window += counts;
        if (back <= kAnticipationLateMinutes) late += counts;
      }
      // Index 1 collects lights-on (morning) changes and index 0 collects lights-off (evening)
      // changes.
      lateCounts_[lit ? 1 : 0] += late;
      windowCounts_[lit ? 1 : 0] += window;
    }
  }
  if (hasReading && count == 0) {
    // The first zero minute of a run records where it began and in which stretch, so a bout
    // belongs to the phase it starts in even if the phase changes during the run.
    if (run_ == 0) {
      runFirst_ = minute;
      runLit_ = lit;
      runStretch_ = stretch_;
      runStretchStart_ = stretchStart_;
    }
    // The run becomes a bout: the first bout that starts in a stretch gives its latency.
    if (++run_ == kSleepRunMinutes && regimeKnown_ && runStretchStart_ >= 0 && takenStretch_ != runStretch_) {
      latencyMinutes_[runLit_ ? 1 : 0] += runFirst_ - runStretchStart_;
      ++latencyStretches_[runLit_ ? 1 : 0];
      takenStretch_ = runStretch_;
    }
  } else {
    EndRun();
  }
  if (hasReading) {
    ++withReadings_;
    counts_ += count;
  }
  // Before minute 360 the slot was never filled and never counted as missing, so only a real
  // departing minute without readings lowers recentMissing_.
  if (minute >= kAnticipationWindowMinutes && recentHas_[slot] == 0) --recentMissing_;
  recentCounts_[slot] = count;
  recentHas_[slot] = hasReading ? 1 : 0;
  if (!hasReading) ++recentMissing_;
}

void SleepArchitectureTally::EndRun() {
  // Runs shorter than the rule are dropped. Index 0 sums every bout, 1 sums the light bouts and 2
  // sums the dark bouts.
  if (run_ >= kSleepRunMinutes) {
    ++bouts_[0];
    boutMinutes_[0] += run_;
    asleep_ += run_;
    if (regimeKnown_) {
      const std::size_t phase = runLit_ ? 1 : 2;
      ++bouts_[phase];
      boutMinutes_[phase] += run_;
    }
  }
  run_ = 0;
}

SleepArchitecture SleepArchitectureTally::Finish() {
  EndRun();
  SleepArchitecture figures;
  const double days = static_cast<double>(withReadings_) / kMinutesPerDay;
  figures.all = CountBouts(bouts_[0], boutMinutes_[0], days);
  // Waking minutes are the minutes with readings minus the minutes asleep, clamped at 0 so that
  // Ratio gives no figure.
  figures.wakingActivity = Ratio(counts_, withReadings_ - asleep_ > 0 ? withReadings_ - asleep_ : 0);
  // Without a regime the light, dark and anticipation figures stay empty.
  if (!regimeKnown_) return figures;
  figures.light = CountBouts(bouts_[1], boutMinutes_[1], days);
  figures.dark = CountBouts(bouts_[2], boutMinutes_[2], days);
  // The latency arrays hold dark at index 0 and light at index 1, unlike the bout arrays.
  figures.light.latencyMinutes = Ratio(latencyMinutes_[1], latencyStretches_[1]);
  figures.dark.latencyMinutes = Ratio(latencyMinutes_[0], latencyStretches_[0]);
  figures.anticipationMorning = Ratio(lateCounts_[1], windowCounts_[1]);
  figures.anticipationEvening = Ratio(lateCounts_[0], windowCounts_[0]);
  return figures;
}

SleepArchitecture SleepArchitectureOf(const MinuteSeries& series, const LightRegime& regime) {
  // A regime whose phase list is not exactly as long as the series is treated as no regime.
  const bool known = regime.Known() && regime.lit.size() == series.Minutes();
  SleepArchitectureTally tally(known, known ? regime.litBefore : false);
  for (std::size_t minute = 0; minute < series.Minutes(); ++minute) {
    tally.Add(series.counts[minute], series.Has(minute), known && regime.lit[minute] != 0);
  }
  return tally.Finish();
}
