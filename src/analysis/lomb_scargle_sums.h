#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "analysis/lomb_scargle.h"
#include "analysis/period_range.h"

// The Lomb–Scargle periodogram of lomb_scargle.h fed minute by minute, in memory that does
// not grow with the span: one block of minutes and a few sums per tested period.
//
// Each period's sums Σ y e^{iωt}, Σ w e^{iωt} and Σ w e^{2iωt} (w = 1 where a minute has
// readings) are summed block by block. Within a block of B minutes centred on c,
// e^{iωt} = e^{iωc} · e^{iω₀u} · e^{iδu} with u = t − c, ω₀ the middle of the band and
// δ = ω − ω₀, and e^{iδu} is its Taylor series, cut where the rest is below kTaylorRest
// (|rest| ≤ |δu|^n / n! for real δu). The block's moments Σ v_u e^{iω₀u} (u / (B/2))^m are
// summed once per block whatever the number of periods, over the minutes with a count (a
// count of 0 adds nothing) and, for w, from a full block's moments less the minutes without
// readings; each period then costs one polynomial per block. B is the largest power of two
// from 2 to 512 with 2·|δ|·B/2 ≤ 1 over the band (512 for the default 16 to 32 hours, with
// 14 and 18 terms), so the series' terms stay below 1 and their rounding below about 1e-16
// of Σ |v| per block; the sums come out within about 1e-15 of Σ |v| per block of the direct
// sums (powers within 1e-11 of a least-squares fit in the tests). Bands reaching periods
// under about 6 minutes keep B = 2 with terms above 1, and lose a few more digits.

inline constexpr double kTaylorRest = 1e-16;

// The tables of one period range, shared by every channel's sums; build once per range.
class LombScargleBand {
 public:
  explicit LombScargleBand(const PeriodRange& range);

  const PeriodRange& Range() const { return range_; }
  // Empty for a range that is not valid.
  const std::vector<std::int64_t>& Periods() const { return periods_; }
  std::size_t BlockMinutes() const { return block_; }

 private:
  friend class LombScargleSums;
  // The moment table of one harmonic (e^{iω₀u} or e^{2iω₀u}): [u][m], real and imaginary.
  struct Table {
    std::size_t terms = 0;
    std::vector<double> re, im;          // block × terms
    std::vector<double> fullRe, fullIm;  // Σ over the whole block, per term
    std::vector<double> coefficients;    // terms × periods: (harmonic·δ·B/2)^m / m!
  };
  void BuildTable(Table& table, int harmonic, double omegaMiddle) const;

  PeriodRange range_;
  std::vector<std::int64_t> periods_;
  std::size_t block_ = 0;
  std::vector<double> deltas_;           // ω − ω₀ per period
  std::vector<double> stepRe_, stepIm_;  // e^{iωB} per period
  Table first_, second_;
};

// One channel's sums over the band. Add the span's minutes in order from its first; Finish
// gives the figure once (the sums are spent). band must outlive the sums.
class LombScargleSums {
 public:
  explicit LombScargleSums(const LombScargleBand& band);

  // The next minute: its count, read only where hasReading.
  void Add(std::int64_t count, bool hasReading);
  LombScarglePeriodogram Finish();

 private:
  void SumBlock();
  void Moments(const LombScargleBand::Table& table, bool counts, std::vector<double>& re,
               std::vector<double>& im) const;
  void Evaluate(const LombScargleBand::Table& table, const std::vector<double>& re, const std::vector<double>& im,
                std::vector<double>& outRe, std::vector<double>& outIm) const;
  void SetPhase();

  const LombScargleBand& band_;
  std::vector<double> values_;
  std::vector<std::uint8_t> has_;
  std::size_t filled_ = 0;
  std::size_t missingInBlock_ = 0;
  std::int64_t blockIndex_ = 0;
  std::int64_t minutes_ = 0;
  // Per period: Σ y e^{iωt}, Σ w e^{iωt}, Σ w e^{2iωt}, and e^{iωc} of the block's centre.
  std::vector<double> yRe_, yIm_, wRe_, wIm_, w2Re_, w2Im_, phaseRe_, phaseIm_;
  // Scratch per block.
  std::vector<double> momRe_, momIm_, polyRe_, polyIm_;
  // The samples' own sums: exact.
  __extension__ using Wide = __int128;
  std::int64_t samples_ = 0;
  Wide sum_ = 0, squares_ = 0, timeSum_ = 0, timeSquares_ = 0;
  std::int64_t firstCount_ = 0;
  bool anyCount_ = false;
  bool varies_ = false;
};
