#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "analysis/minute_series.h"
#include "analysis/period_range.h"

// The Lomb–Scargle periodogram over one channel's span, in its floating-mean form (the
// generalised periodogram of Zechmeister and Kürster, 2009, with equal weights): the minutes
// with readings alone are the samples, at their minute's place in the span (minutes without
// readings are left out, not filled), and the power at a period is the fraction of the
// samples' variance that the best fit of a constant plus a sinusoid of that period explains,
//   P = 1 − χ²(f) / χ²₀,
// from 0 to 1, where χ²₀ is the sum of squares about the samples' mean. The periods are the
// same as the chi-square periodogram's (the range's periods at its step); the peak is the
// period of the highest power (the first of equal ones).
//
// The false-alarm probability of the peak is Baluev's (2008) bound for the highest power over
// the tested band, 1 − (1 − FAP₁)·e^(−τ): FAP₁ = (1 − P)^((N − 3)/2) for one frequency of N
// samples, τ = γ·W·(1 − P)^((N − 4)/2)·√(P·(N − 1)/2) with γ = √(2/(N − 1))·Γ((N − 1)/2)/Γ((N − 2)/2),
// W = (f_max − f_min)·√(4π·var(t)) the band's width times the samples' effective span.
struct LombScarglePoint {
  std::int64_t periodMinutes = 0;
  double power = 0;
};

struct LombScarglePeriodogram {
  NoPeriod reason = NoPeriod::kNone;
  std::vector<LombScarglePoint> points;  // one per tested period, shortest first; empty without a figure
  std::size_t peak = 0;                  // index of the peak in points
  double falseAlarm = 1;                 // of the peak; 1 without a figure
};

// The periodogram of series over range. Not computed, with its reason, for a range that is
// not valid, a channel without readings, without counts or with the same count in every
// minute with readings, or a span shorter than two cycles of the longest period. Summed by
// LombScargleSums (lomb_scargle_sums.h), block by block.
LombScarglePeriodogram LombScarglePeriodogramOf(const MinuteSeries& series, const PeriodRange& range = {});

// Baluev's false-alarm probability (above) of a highest power over a band of frequencies
// (cycles per minute) on samples at times (minutes); 1 for fewer than 5 samples.
double BaluevFalseAlarm(double power, std::size_t samples, double timeVariance, double lowFrequency,
                        double highFrequency);
