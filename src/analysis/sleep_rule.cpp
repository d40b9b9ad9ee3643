/*
 * Judges whether the spacing of the readings supports the five-minute sleep rule, and finds the
 * rule's bouts in a minute series.
 */
#include "analysis/sleep_rule.h"

SleepSupport JudgeSleepSupport(const ReadingSteps& steps) {
  if (steps.readings == 0) return SleepSupport::kNoReadings;
  if (steps.steps == 0) return SleepSupport::kOneReading;
  // At most 10% of the steps longer than a minute.
  if (steps.longSteps * 10 > steps.steps) return SleepSupport::kStepsTooLong;
  if (steps.longestStretch < kSleepRunMinutes) return SleepSupport::kNoStretch;
  return SleepSupport::kSupported;
}

std::vector<SleepBout> FindSleepBouts(const MinuteSeries& series) {
  std::vector<SleepBout> bouts;
  std::size_t run = 0;
  const auto endRun = [&](std::size_t next) {
    // next is the minute after the run, so a run of 7 that ends before minute 20 begins at 13.
    if (run >= static_cast<std::size_t>(kSleepRunMinutes)) bouts.push_back({.first = next - run, .length = run});
    run = 0;
  };
  for (std::size_t minute = 0; minute < series.Minutes(); ++minute) {
    if (series.Has(minute) && series.counts[minute] == 0) {
      ++run;
    } else {
      endRun(minute);
    }
  }
  // This closes a run that is still open at the end of the series.
  endRun(series.Minutes());
  return bouts;
}
