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
// Finish gives the figure once; Restart begins the next. band must outlive the folder.
//
// Each bin's count is an integer, and so are the column sums S_h, the sums of X and X² over
// the folded bins and the bins in each column K_h: Q_P = N·(N·Σ_h S_h²/K_h − S²) /
// (N·ΣX² − S²) takes exact integer numerators, with only the remainders of S_h² / K_h as a
// fraction, which a perfect fold leaves at 0 (so Q_P = N exactly). The bin sums must fit 63
// bits.
class ChiSquareFolder {
 public:
  ChiSquareFolder(const ChiSquareBand& band, std::size_t spanMinutes);

  // Starts the fold anew over a span of spanMinutes, keeping the columns' memory: one folder
  // can serve channel after channel.
  void Restart(std::size_t spanMinutes);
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
  // Per period p: its bins, complete cycles' bins, its columns (from offsets_[p]) with their
  // Σ X and bins missing, and Σ X, Σ X² and complete bins over its complete cycles.
  __extension__ using Wide = __int128;
  std::vector<std::size_t> periodBins_, foldedBins_, offsets_, columnAt_;
  std::vector<std::int64_t> columnSum_, columnMissing_;
  std::vector<Wide> foldedSum_, foldedSquares_;
  std::vector<std::int64_t> foldedPresent_;
  // The same sums over the bins folded so far.
  Wide spanSum_ = 0, spanSquares_ = 0;
  std::int64_t spanPresent_ = 0;
  // The series' own judgement.
  bool anyReading_ = false;
  bool anyCount_ = false;
  bool anyComplete_ = false;
  bool varies_ = false;
  std::int64_t firstComplete_ = 0;
  std::size_t bins_ = 0;
};
