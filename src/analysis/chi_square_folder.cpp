/*
 * Builds a chi-square periodogram from a stream of per-minute counts. ChiSquareBand fixes the
 * tested periods and a Šidák-corrected threshold for each period. ChiSquareFolder sums the minutes
 * passed to Add into bins of stepMinutes and buffers up to 512 bins, then folds each buffer into
 * every period's columns, one column per bin of the period. Restart resets the folder for a new
 * span, and Finish folds what is still buffered and turns the column sums into each period's
 * power.
 */
#include "analysis/chi_square_folder.h"

#include <algorithm>

#include "analysis/chi_square.h"

namespace {

// Bins folded at once: each period then adds runs of consecutive bins to consecutive columns.
constexpr std::size_t kBlockBins = 512;

}  // namespace

ChiSquareBand::ChiSquareBand(const PeriodRange& range, double alpha) : range_(range) {
  // An alpha outside (0, 1) leaves periods_ empty, which Finish reports as a bad range.
  if (!(alpha > 0 && alpha < 1)) return;
  periods_ = TestedPeriods(range);
  // Each period counts as one test, so the level per period shrinks as more periods are tested.
  const double level = SidakLevel(alpha, periods_.size());
  for (const std::int64_t period : periods_) {
    // A period of B bins folds into B columns and has B - 1 degrees of freedom: with stepMinutes
    // 10, a 60-minute period uses 5.
    thresholds_.push_back(ChiSquareUpperQuantile(level, static_cast<double>(period / range.stepMinutes - 1)));
  }
}

ChiSquareFolder::ChiSquareFolder(const ChiSquareBand& band, std::size_t spanMinutes) : band_(band) {
  // With no periods no buffers are sized and Restart is skipped; Add then returns at once.
  if (band.Periods().empty()) return;
  step_ = static_cast<std::size_t>(band.Range().stepMinutes);
  // The periods' columns lie end to end in columnSum_: with step 10 and periods 60 and 90, the
  // offsets are 0 and 6, for 15 columns in all.
  std::size_t columns = 0;
  for (const std::int64_t period : band.Periods()) {
    const auto bins = static_cast<std::size_t>(period) / step_;
    periodBins_.push_back(bins);
    offsets_.push_back(columns);
    columns += bins;
  }
  columnSum_.resize(columns);
  columnMissing_.resize(columns);
  foldedBins_.resize(periodBins_.size());
  columnAt_.resize(periodBins_.size());
  foldedSum_.resize(periodBins_.size());
  foldedSquares_.resize(periodBins_.size());
  foldedPresent_.resize(periodBins_.size());
  blockSums_.reserve(kBlockBins);
  blockComplete_.reserve(kBlockBins);
  Restart(spanMinutes);
}

void ChiSquareFolder::Restart(std::size_t spanMinutes) {
  spanBins_ = spanMinutes / step_;
  for (std::size_t p = 0; p < periodBins_.size(); ++p) {
    // Only whole cycles are folded: with 100 bins in the span and a period of 6 bins, 96 bins are
    // folded and the last 4 are left out.
    foldedBins_[p] = spanBins_ / periodBins_[p] * periodBins_[p];
    columnAt_[p] = 0;
    foldedSum_[p] = 0;
    foldedSquares_[p] = 0;
    foldedPresent_[p] = 0;
  }
  std::fill(columnSum_.begin(), columnSum_.end(), 0);
  std::fill(columnMissing_.begin(), columnMissing_.end(), 0);
  binSum_ = 0;
  binMinutes_ = 0;
  binComplete_ = true;
  blockSums_.clear();
  blockComplete_.clear();
  blockStart_ = 0;
  spanSum_ = 0;
  spanSquares_ = 0;
  spanPresent_ = 0;
  anyReading_ = anyCount_ = anyComplete_ = varies_ = false;
  firstComplete_ = 0;
  bins_ = 0;
}

void ChiSquareFolder::Add(std::int64_t count, bool hasReading) {
  if (periodBins_.empty()) return;
  if (hasReading) {
    anyReading_ = true;
    anyCount_ = anyCount_ || count != 0;
    binSum_ += count;
  } else {
    binComplete_ = false;
  }
  // A bin closes after step_ minutes; the minutes of a last, partial bin are never stored.
  if (++binMinutes_ < step_) return;
  if (binComplete_) {
    if (!anyComplete_) firstComplete_ = binSum_;
    // varies_ turns true once any complete bin's sum differs from the first complete bin's.
    varies_ = varies_ || binSum_ != firstComplete_;
    anyComplete_ = true;
  }
  // An incomplete bin goes in as 0 and is counted later in columnMissing_, so it adds nothing to
  // the sums.
  blockSums_.push_back(binComplete_ ? binSum_ : 0);
  blockComplete_.push_back(binComplete_ ? 1 : 0);
  ++bins_;
  binSum_ = 0;
  binMinutes_ = 0;
  binComplete_ = true;
  if (blockSums_.size() == kBlockBins) FoldBlock();
}

void ChiSquareFolder::FoldBlock() {
  const std::size_t count = blockSums_.size();
  // The running sums of X, X² and complete bins up to each bin of the block, so that each
  // period takes its folded bins' totals where its complete cycles end.
  Wide sums[kBlockBins + 1], squares[kBlockBins + 1];
  std::int64_t present[kBlockBins + 1];
  std::size_t missing[kBlockBins];
  std::size_t missingCount = 0;
  // The prefix sums start from the span totals so far, so index i holds the totals from the span's
  // first bin through bin blockStart_ + i.
  sums[0] = spanSum_;
  squares[0] = spanSquares_;
  present[0] = spanPresent_;
  for (std::size_t at = 0; at < count; ++at) {
    const std::int64_t x = blockSums_[at];
    sums[at + 1] = sums[at] + x;
    squares[at + 1] = squares[at] + static_cast<Wide>(x) * x;
    present[at + 1] = present[at] + blockComplete_[at];
    if (blockComplete_[at] == 0) missing[missingCount++] = at;
  }
  for (std::size_t p = 0; p < periodBins_.size(); ++p) {
    // A period whose whole cycles ended in an earlier block takes nothing more.
    if (blockStart_ >= foldedBins_[p]) continue;
    const std::size_t folded = std::min(count, foldedBins_[p] - blockStart_);
    // When this block holds the end of the period's whole cycles, the prefix sums at that point
    // are the totals of the folded bins alone.
    if (blockStart_ + folded == foldedBins_[p]) {
      foldedSum_[p] = sums[folded];
      foldedSquares_[p] = squares[folded];
      foldedPresent_[p] = present[folded];
    }
    const std::size_t bins = periodBins_[p];
    std::int64_t* columns = &columnSum_[offsets_[p]];
    const std::size_t start = columnAt_[p];
    std::size_t column = start;
    // A run to the end of the row (or of the block) at a time: no division and no wrap test
    // per bin.
    for (std::size_t at = 0; at < folded;) {
      // Each run stops at the row's end. With 6 columns, the column at 4 and 10 bins left, it
      // copies 2 and wraps to 0, then copies 6, then 2.
      const std::size_t run = std::min(folded - at, bins - column);
      const std::int64_t* from = &blockSums_[at];
      std::int64_t* to = &columns[column];
      for (std::size_t k = 0; k < run; ++k) to[k] += from[k];
      at += run;
      column += run;
      if (column == bins) column = 0;
    }
    columnAt_[p] = column;
    // Missing bins are few: a division each is cheap.
    for (std::size_t k = 0; k < missingCount && missing[k] < folded; ++k) {
      // start is the column that took the block's first bin, so block bin k lands in column (start
      // + k) mod bins.
      ++columnMissing_[offsets_[p] + (start + missing[k]) % bins];
    }
  }
  spanSum_ = sums[count];
  spanSquares_ = squares[count];
  spanPresent_ = present[count];
  blockStart_ += count;
  blockSums_.clear();
  blockComplete_.clear();
}

ChiSquarePeriodogram ChiSquareFolder::Finish() {
  ChiSquarePeriodogram result;
  const std::vector<std::int64_t>& periods = band_.Periods();
  if (periods.empty()) {
    result.reason = NoPeriod::kBadRange;
    return result;
  }
  const std::size_t longestBins = static_cast<std::size_t>(band_.Range().longestMinutes) / step_;
  // The reasons are tested in this order, and only the first that holds is reported.
  if (!anyReading_) {
    result.reason = NoPeriod::kNoReadings;
  } else if (!anyCount_) {
    result.reason = NoPeriod::kNoActivity;
  } else if (bins_ < 2 * longestBins) {
    result.reason = NoPeriod::kTooShort;
  } else if (!anyComplete_) {
    result.reason = NoPeriod::kNoCompleteBins;
  } else if (!varies_) {
    result.reason = NoPeriod::kConstant;
  }
  if (result.reason != NoPeriod::kNone) return result;
  FoldBlock();
  for (std::size_t p = 0; p < periods.size(); ++p) {
    const std::size_t bins = periodBins_[p];
    const auto cycles = static_cast<std::int64_t>(foldedBins_[p] / bins);
    // Σ_h S_h² / K_h as a whole part and a fraction that a perfect fold leaves at 0.
    Wide fullColumns = 0;  // Σ S_h² over the columns with all K bins
    Wide whole = 0;
    double fraction = 0;
    for (std::size_t column = offsets_[p]; column < offsets_[p] + bins; ++column) {
      const Wide columnSum = columnSum_[column];
      if (columnMissing_[column] == 0) {
        fullColumns += columnSum * columnSum;
        continue;
      }
      // A column missing m bins holds cycles - m of them; a column with none present adds nothing.
      const std::int64_t inColumn = cycles - columnMissing_[column];
      if (inColumn == 0) continue;
      // Quotient and remainder keep the integer part exact: a column sum of 7 over 3 bins adds 16
      // to whole and 1/3 to fraction.
      whole += columnSum * columnSum / inColumn;
      fraction += static_cast<double>(columnSum * columnSum % inColumn) / static_cast<double>(inColumn);
    }
    whole += fullColumns / cycles;
    fraction += static_cast<double>(fullColumns % cycles) / static_cast<double>(cycles);
    const std::int64_t present = foldedPresent_[p];
    const Wide sum = foldedSum_[p];
    ChiSquarePoint point{.periodMinutes = periods[p], .threshold = band_.Thresholds()[p], .foldedBins = present};
    // Q_P = N · between / total, both times N: N·Σ_h S_h²/K_h − S² over N·ΣX² − S².
    const Wide total = foldedSquares_[p] * present - sum * sum;
    // With a constant fold (total 0) or no complete folded bin, no power is set here.
    if (present > 0 && total > 0) {
      const double between = static_cast<double>(whole * present - sum * sum) + static_cast<double>(present) * fraction;
      // Rounding can push the ratio just below 0, so the power is clamped at 0.
      point.power = std::max(0.0, static_cast<double>(present) * (between / static_cast<double>(total)));
    }
    if (result.points.empty() || point.Excess() > result.points[result.peak].Excess()) {
      result.peak = result.points.size();
    }
    result.points.push_back(point);
  }
  const ChiSquarePoint& peak = result.points[result.peak];
  // A rhythm is reported only when the peak's power passes that period's corrected threshold.
  result.rhythmic = peak.power > peak.threshold;
  return result;
}
