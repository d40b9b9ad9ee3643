/*
 * Streams a series through LombScargleSums, then bounds the chance that noise alone reaches the
 * peak power anywhere in the band.
 */
#include "analysis/lomb_scargle.h"

#include "analysis/lomb_scargle_sums.h"

#include <algorithm>
#include <cmath>
#include <numbers>

double BaluevFalseAlarm(double power, std::size_t samples, double timeVariance, double lowFrequency,
                        double highFrequency) {
  if (samples < 5) return 1;
  const double n = static_cast<double>(samples);
  // 1 − P is kept in [0, 1] so that pow stays real when rounding pushes the power just outside
  // that range.
  const double rest = std::clamp(1 - power, 0.0, 1.0);
  const double single = std::pow(rest, (n - 3) / 2);
  const double width = (highFrequency - lowFrequency) * std::sqrt(4 * std::numbers::pi * timeVariance);
  const double gamma = std::sqrt(2 / (n - 1)) * std::exp(std::lgamma((n - 1) / 2) - std::lgamma((n - 2) / 2));
  const double tau = gamma * width * std::pow(rest, (n - 4) / 2) * std::sqrt(std::max(power, 0.0) * (n - 1) / 2);
  // This is 1 − (1 − FAP₁)·e^(−τ) rewritten with expm1, which keeps its digits when τ is small.
  return std::clamp(-std::expm1(-tau) + single * std::exp(-tau), 0.0, 1.0);
}

LombScarglePeriodogram LombScarglePeriodogramOf(const MinuteSeries& series, const PeriodRange& range) {
  const LombScargleBand band(range);
  LombScargleSums sums(band);
  // No minute is added for an invalid range, and Finish then reports kBadRange.
  if (!band.Periods().empty()) {
    for (std::size_t minute = 0; minute < series.Minutes(); ++minute)
      sums.Add(series.counts[minute], series.Has(minute));
  }
  return sums.Finish();
}
