#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "analysis/minute_series.h"
#include "analysis/period_range.h"

// The chi-square periodogram of Sokolove and Bushell (1978) over one channel's span.
//
// The counts are summed into bins of the range's step from the span's first minute (a last
// bin shorter than the step is left out). A bin with any minute without readings is missing:
// it is left out of its column's mean, of the mean of all and of N. A period of P bins folds
// only the K = (bins in the span) / P complete cycles from the first bin, and
//   Q_P = N · Σ_h K_h (M_h − M)² / Σ_i (X_i − M)²
// over the N folded bins X_i that are not missing, where column h holds K_h of them with mean
// M_h and M is their mean; with no bin missing K_h = K, the standard form. It is taken as
// N · (1 − Σ_i (X_i − M_h(i))² / Σ_i (X_i − M)²) from exact integer sums (ChiSquareFolder,
// chi_square_folder.h), so that a perfectly periodic series gives exactly Q_P = N. A period
// whose folded bins all hold the same count (or none is left) gets Q_P = 0.
//
// The threshold of a period is the chi-square quantile with P − 1 degrees of freedom that Q_P
// exceeds by chance with probability alpha', alpha Šidák-corrected over the periods tested.
// The peak is the period whose Q_P stands highest above its threshold per folded bin,
// (Q_P − threshold) / N (the first of equal ones): Q_P / N is the fraction of the variance
// the folded profile explains, which does not grow with the number of folded bins, while
// Q_P itself, and so both Q_P − threshold and Q_P / threshold, jumps by a cycle's bins where
// a period fits one more complete cycle into the span, enough to put the peak of a perfectly
// periodic series beside its true period when the span is cut in a cycle.
struct ChiSquarePoint {
  std::int64_t periodMinutes = 0;
  double power = 0;             // Q_P
  double threshold = 0;         // the corrected chi-square quantile with P − 1 degrees of freedom
  std::int64_t foldedBins = 0;  // N
  // (Q_P − threshold) / N, what the peak is chosen by; the lowest double without a folded bin.
  double Excess() const;
};

struct ChiSquarePeriodogram {
  NoPeriod reason = NoPeriod::kNone;
  std::vector<ChiSquarePoint> points;  // one per tested period, shortest first; empty without a figure
  std::size_t peak = 0;                // index of the peak in points
  // The peak's Q_P lies above its threshold; empty without a figure.
  std::optional<bool> rhythmic;
};

inline constexpr double kPeriodAlpha = 0.01;

// The periodogram of series over range at level alpha. Not computed, with its reason, for a
// range that is not valid or a level outside 0 < alpha < 1 (kBadRange), a channel without readings, without counts or
// with the same count in every complete bin, a span shorter than two cycles of the longest
// period, or one without a complete bin.
ChiSquarePeriodogram ChiSquarePeriodogramOf(const MinuteSeries& series, const PeriodRange& range = {},
                                            double alpha = kPeriodAlpha);
