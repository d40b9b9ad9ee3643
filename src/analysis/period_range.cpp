/*
 * Checks a period range and lists the periods it tests.
 */
#include "analysis/period_range.h"

bool ValidPeriodRange(const PeriodRange& range) {
  // stepMinutes >= 1 is tested first, so neither modulo ever divides by zero.
  return range.stepMinutes >= 1 && range.shortestMinutes % range.stepMinutes == 0 &&
         range.longestMinutes % range.stepMinutes == 0 && range.shortestMinutes >= 2 * range.stepMinutes &&
         range.shortestMinutes <= range.longestMinutes;
}

std::vector<std::int64_t> TestedPeriods(const PeriodRange& range) {
  std::vector<std::int64_t> periods;
  if (!ValidPeriodRange(range)) return periods;
  // For example, the default 960 to 1920 in steps of 6 gives (1920 − 960)/6 + 1 = 161 periods.
  for (std::int64_t period = range.shortestMinutes; period <= range.longestMinutes; period += range.stepMinutes) {
    periods.push_back(period);
  }
  return periods;
}
