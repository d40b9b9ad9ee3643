#include "analysis/chi_square_periodogram.h"

#include <algorithm>
#include <limits>

#include "analysis/chi_square.h"

namespace {

// The step bins of the span: their sums, and whether each has readings in every minute.
struct StepBins {
  std::vector<double> sums;
  std::vector<std::uint8_t> complete;
};

StepBins SumBins(const MinuteSeries& series, std::int64_t step) {
  const std::size_t width = static_cast<std::size_t>(step);
  const std::size_t count = series.Minutes() / width;
  StepBins bins{.sums = std::vector<double>(count, 0), .complete = std::vector<std::uint8_t>(count, 1)};
  for (std::size_t bin = 0; bin < count; ++bin) {
    std::int64_t sum = 0;
    for (std::size_t minute = bin * width; minute < (bin + 1) * width; ++minute) {
      if (!series.Has(minute)) {
        bins.complete[bin] = 0;
        break;
      }
      sum += series.counts[minute];
    }
    if (bins.complete[bin] != 0) bins.sums[bin] = static_cast<double>(sum);
  }
  return bins;
}

// Why the series gives no periodogram, by the minutes and the complete bins.
NoPeriod JudgeSeries(const MinuteSeries& series, const StepBins& bins, std::size_t longestBins) {
  bool anyReading = false;
  bool anyCount = false;
  for (std::size_t minute = 0; minute < series.Minutes(); ++minute) {
    if (!series.Has(minute)) continue;
    anyReading = true;
    anyCount = anyCount || series.counts[minute] != 0;
  }
  if (!anyReading) return NoPeriod::kNoReadings;
  if (!anyCount) return NoPeriod::kNoActivity;
  if (bins.sums.size() < 2 * longestBins) return NoPeriod::kTooShort;
  const auto first = std::find(bins.complete.begin(), bins.complete.end(), 1);
  if (first == bins.complete.end()) return NoPeriod::kNoCompleteBins;
  const double value = bins.sums[static_cast<std::size_t>(first - bins.complete.begin())];
  for (std::size_t bin = 0; bin < bins.sums.size(); ++bin) {
    if (bins.complete[bin] != 0 && bins.sums[bin] != value) return NoPeriod::kNone;
  }
  return NoPeriod::kConstant;
}

// Q_P and N for a period of P bins.
ChiSquarePoint FoldPeriod(const StepBins& bins, std::size_t period) {
  const std::size_t folded = bins.sums.size() / period * period;
  std::vector<double> columnSum(period, 0);
  std::vector<std::int64_t> columnBins(period, 0);
  double total = 0;
  std::int64_t present = 0;
  // The column is counted along rather than taken as bin % period: a division per bin was
  // most of the fold's time.
  for (std::size_t bin = 0, column = 0; bin < folded; ++bin, column = column + 1 == period ? 0 : column + 1) {
    if (bins.complete[bin] == 0) continue;
    columnSum[column] += bins.sums[bin];
    ++columnBins[column];
    total += bins.sums[bin];
    ++present;
  }
  ChiSquarePoint point{.foldedBins = present};
  if (present == 0) return point;
  const double mean = total / static_cast<double>(present);
  std::vector<double> columnMean(period, 0);
  double between = 0;
  for (std::size_t column = 0; column < period; ++column) {
    if (columnBins[column] == 0) continue;
    columnMean[column] = columnSum[column] / static_cast<double>(columnBins[column]);
    const double deviation = columnMean[column] - mean;
    between += static_cast<double>(columnBins[column]) * deviation * deviation;
  }
  double within = 0;
  for (std::size_t bin = 0, column = 0; bin < folded; ++bin, column = column + 1 == period ? 0 : column + 1) {
    if (bins.complete[bin] == 0) continue;
    const double deviation = bins.sums[bin] - columnMean[column];
    within += deviation * deviation;
  }
  if (between + within > 0) point.power = static_cast<double>(present) * between / (between + within);
  return point;
}

}  // namespace

double ChiSquarePoint::Excess() const {
  if (foldedBins == 0) return std::numeric_limits<double>::lowest();
  return (power - threshold) / static_cast<double>(foldedBins);
}

ChiSquarePeriodogram ChiSquarePeriodogramOf(const MinuteSeries& series, const PeriodRange& range, double alpha) {
  ChiSquarePeriodogram result;
  const std::vector<std::int64_t> periods = TestedPeriods(range);
  if (periods.empty() || !(alpha > 0 && alpha < 1)) {
    result.reason = NoPeriod::kBadRange;
    return result;
  }
  const StepBins bins = SumBins(series, range.stepMinutes);
  result.reason = JudgeSeries(series, bins, static_cast<std::size_t>(range.longestMinutes / range.stepMinutes));
  if (result.reason != NoPeriod::kNone) return result;
  const double level = SidakLevel(alpha, periods.size());
  for (const std::int64_t period : periods) {
    const std::int64_t periodBins = period / range.stepMinutes;
    ChiSquarePoint point = FoldPeriod(bins, static_cast<std::size_t>(periodBins));
    point.periodMinutes = period;
    point.threshold = ChiSquareUpperQuantile(level, static_cast<double>(periodBins - 1));
    if (result.points.empty() || point.Excess() > result.points[result.peak].Excess()) {
      result.peak = result.points.size();
    }
    result.points.push_back(point);
  }
  const ChiSquarePoint& peak = result.points[result.peak];
  result.rhythmic = peak.power > peak.threshold;
  return result;
}
