/*
 * Runs the chi-square periodogram in one pass: it builds a band for this call, feeds a folder
 * every minute in order, then finishes it once.
 */
#include "analysis/chi_square_periodogram.h"

#include <limits>

#include "analysis/chi_square_folder.h"

double ChiSquarePoint::Excess() const {
  // With no folded bin the excess is the lowest double, so such a point ranks at or below every
  // other.
  if (foldedBins == 0) return std::numeric_limits<double>::lowest();
  return (power - threshold) / static_cast<double>(foldedBins);
}

ChiSquarePeriodogram ChiSquarePeriodogramOf(const MinuteSeries& series, const PeriodRange& range, double alpha) {
  const ChiSquareBand band(range, alpha);
  ChiSquareFolder folder(band, series.Minutes());
  for (std::size_t minute = 0; minute < series.Minutes(); ++minute)
    folder.Add(series.counts[minute], series.Has(minute));
  return folder.Finish();
}
