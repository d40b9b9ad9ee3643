#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "analysis/chi_square_periodogram.h"
#include "analysis/period_range.h"

// The chi-square periodogram of chi_square_periodogram.h fed minute by minute, in memory
// that does not grow with the span: a block of step bins and each period's column sums.

// The periods and thresholds of one range and level, shared by every channel's folder.
class ChiSquareBand {
 public:
  ChiSquareBand(const PeriodRange& range, double alpha = kPeriodAlpha);

  const PeriodRange& Range() const { return range_; }
  // Empty for a range that is not valid or a level outside 0 < alpha < 1.
  const std::vector<std::int64_t>& Periods() const { return periods_; }
  const std::vector<double>& Thresholds() const { return thresholds_; }

 private:
  PeriodRange range_;
  std::vector<std::int64_t> periods_;
  std::vector<double> thresholds_;
};

// One channel's fold over a span of spanMinutes minutes, which tells each period its
// complete cycles before the first minute. Add the span's minutes in order from its first;
// Finish gives the figure once. band must outlive the folder.
//
// Each bin's count is an integer, and so are the column sums, their squares' sums and the
// number of bins in each column: Q_P's within-column sum Σ_h (K_h·ΣX² − (ΣX)²) / K_h and
// the total (N·ΣX² − (ΣX)²) / N take exact integer numerators (a perfect fold leaves a
// within-column sum of exactly 0, so Q_P = N exactly), and Q_P = N · (1 − within / total).
// The counts' bin sums and their squares' column sums must fit 63 bits.
class ChiSquareFolder {
 public:
  ChiSquareFolder(const ChiSquareBand& band, std::size_t spanMinutes);

  void Add(std::int64_t count, bool hasReading);
  ChiSquarePeriodogram Finish();

 private:
  void FoldBlock();

  const ChiSquareBand& band_;
  std::size_t step_ = 1;
  std::size_t spanBins_ = 0;
  // The bin being summed.
  std::int64_t binSum_ = 0;
  std::size_t binMinutes_ = 0;
  bool binComplete_ = true;
  // Complete bins not yet folded, and where the block starts.
  std::vector<std::int64_t> blockSums_;
  std::vector<std::uint8_t> blockComplete_;
  std::size_t blockStart_ = 0;
  // Per period p: its bins, complete cycles' bins, and per column (from offsets_[p]):
  // Σ X, Σ X², and bins missing.
  std::vector<std::size_t> periodBins_, foldedBins_, offsets_, columnAt_;
  std::vector<std::int64_t> columnSum_, columnSquares_, columnMissing_;
  // The series' own judgement.
  bool anyReading_ = false;
  bool anyCount_ = false;
  bool anyComplete_ = false;
  bool varies_ = false;
  std::int64_t firstComplete_ = 0;
  std::size_t bins_ = 0;
};
