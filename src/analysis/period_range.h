#pragma once

#include <cstdint>
#include <vector>

// The periods a periodogram tests: from shortest to longest minutes in steps of step
// minutes, both ends included. The chi-square periodogram also sums the counts into bins
// of step minutes, so that each tested period is a whole number of bins.
struct PeriodRange {
  std::int64_t shortestMinutes = 16 * 60;
  std::int64_t longestMinutes = 32 * 60;
  std::int64_t stepMinutes = 6;
};

// Whether a range can be tested: a step of at least one minute, both ends whole multiples of
// it, the shortest period at least two steps (a fold of at least two bins) and not above the
// longest.
bool ValidPeriodRange(const PeriodRange& range);

// The tested periods in minutes, shortest first; empty for a range that is not valid.
std::vector<std::int64_t> TestedPeriods(const PeriodRange& range);

// Why a channel has no period: its figures are empty and the page says why.
enum class NoPeriod {
  kNone,            // computed
  kBadRange,        // the period range is not valid (ValidPeriodRange)
  kNoReadings,      // no minute of the span has readings
  kNoActivity,      // no minute with readings has a count: a dead channel
  kConstant,        // every minute (for the chi-square form: every complete bin) holds the same count
  kTooShort,        // the span holds fewer than two cycles of the longest period
  kNoCompleteBins,  // chi-square form only: no bin has readings in each of its minutes
};
