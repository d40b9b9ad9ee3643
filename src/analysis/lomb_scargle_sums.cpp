/*
 * Accumulates Σ y e^{iωt}, Σ w e^{iωt} and Σ w e^{2iωt} for each tested period over a stream of
 * minutes, then turns them into floating-mean Lomb–Scargle powers. LombScargleBand, built once per
 * range, fixes the block length, each period's offset δ from the middle frequency, its rotation
 * per block and the two moment tables. LombScargleSums buffers one block in Add. SumBlock reduces
 * that block to moments shared by all periods, evaluates each period's polynomial and rotates it
 * by the centre phase from SetPhase. Finish flushes a partial block and solves each period's fit
 * in PowerOf.
 */
#include "analysis/lomb_scargle_sums.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// This is the starting block length: the constructor halves it while reach·B > 1, so the second
// table's Taylor argument stays at most 1.
constexpr std::size_t kLargestBlock = 512;
// Blocks between two exact phases; the rotation between them drifts by about 1e-16 a block.
constexpr std::int64_t kAnchorBlocks = 64;

// e^{2πi·k/period} with k reduced first, so that the angle is exact to its last bit.
void TurnOf(std::int64_t k, std::int64_t period, double& re, double& im) {
  // For example, k = 3000 and period 960 reduce to an angle of 2π·120/960, an eighth of a turn.
  const double angle = 2 * std::numbers::pi * static_cast<double>(k % period) / static_cast<double>(period);
  re = std::cos(angle);
  im = std::sin(angle);
}

// Terms of the Taylor series of e^{ix} for |x| ≤ reach until the rest is below kTaylorRest.
std::size_t TermsFor(double reach) {
  // Adds terms until the bound reach^terms/terms! on the rest falls to kTaylorRest, capped at 64.
  // For example, reach 0.419 (the default band's first table) stops at 14 terms, where
  // 0.419^14/14! ≈ 6e-17.
  std::size_t terms = 1;
  double rest = reach;  // reach^terms / terms!
  while (rest > kTaylorRest && terms < 64) {
    ++terms;
    rest *= reach / static_cast<double>(terms);
  }
  return terms;
}

// The fraction of variance a constant plus a sinusoid explains, from the sums over n samples
// (y about its mean; Σ w(c² + s²) = n).
double PowerOf(double n, double yy, double c, double s, double cc, double cs, double yc, double ys) {
  // Fits y by least squares on cos and sin, both centred. varC, varS and cov are their variances
  // and covariance divided by n, using Σ s² = n − Σ c², while yc and ys are plain sums.
  const double meanC = c / n;
  const double meanS = s / n;
  const double varC = cc / n - meanC * meanC;
  const double varS = (n - cc) / n - meanS * meanS;
  const double cov = cs / n - meanC * meanS;
  const double determinant = varC * varS - cov * cov;
  // A singular 2×2 system or a series without variance gives a power of 0, and the negated tests
  // send NaN to 0 as well.
  if (!(determinant > 0) || !(yy > 0)) return 0;
  // The explained sum of squares, v'(n·Cov)⁻¹v with v = (yc, ys), is divided by the total n·yy,
  // because yy arrives as a variance.
  const double power = (varS * yc * yc + varC * ys * ys - 2 * cov * yc * ys) / (n * n * yy * determinant);
  return std::clamp(power, 0.0, 1.0);
}

}  // namespace

LombScargleBand::LombScargleBand(const PeriodRange& range) : range_(range), periods_(TestedPeriods(range)) {
  if (periods_.empty()) return;
  const double low = 2 * std::numbers::pi / static_cast<double>(range.longestMinutes);
  const double high = 2 * std::numbers::pi / static_cast<double>(range.shortestMinutes);
  const double middle = (low + high) / 2;
  const double reach = (high - low) / 2;  // the largest |δ|
  // B is halved until reach·B ≤ 1 or B reaches 2. The default band has reach = π/1920 ≈ 0.00164,
  // so B stays 512 with 2·reach·256 ≈ 0.84.
  block_ = kLargestBlock;
  while (block_ > 2 && 2 * reach * static_cast<double>(block_ / 2) > 1) block_ /= 2;
  for (const std::int64_t period : periods_) {
    deltas_.push_back(2 * std::numbers::pi / static_cast<double>(period) - middle);
    double re = 0, im = 0;
    // e^{2πiB/P} is the turn of one block, by which SetPhase carries a centre's phase forward.
    TurnOf(static_cast<std::int64_t>(block_), period, re, im);
    stepRe_.push_back(re);
    stepIm_.push_back(im);
  }
  first_.terms = TermsFor(reach * static_cast<double>(block_ / 2));
  second_.terms = TermsFor(2 * reach * static_cast<double>(block_ / 2));
  BuildTable(first_, 1, middle);
  BuildTable(second_, 2, middle);
}

// Row u holds e^{ihω₀u}·(u/(B/2))^m for u from −B/2 to B/2 − 1, so |u/(B/2)| ≤ 1 and no power
// grows. fullRe and fullIm sum the rows, giving the moments of a block with a reading in every
// minute.
void LombScargleBand::BuildTable(Table& table, int harmonic, double omegaMiddle) const {
  const std::size_t terms = table.terms;
  const double half = static_cast<double>(block_ / 2);
  table.re.assign(block_ * terms, 0);
  table.im.assign(block_ * terms, 0);
  table.fullRe.assign(terms, 0);
  table.fullIm.assign(terms, 0);
  for (std::size_t at = 0; at < block_; ++at) {
    const double u = static_cast<double>(at) - half;
    const double re = std::cos(harmonic * omegaMiddle * u);
    const double im = std::sin(harmonic * omegaMiddle * u);
    double power = 1;  // (u / half)^m
    for (std::size_t m = 0; m < terms; ++m) {
      table.re[at * terms + m] = re * power;
      table.im[at * terms + m] = im * power;
      table.fullRe[m] += re * power;
      table.fullIm[m] += im * power;
      power *= u / half;
    }
  }
  const std::size_t count = periods_.size();
  table.coefficients.assign(terms * count, 0);
  for (std::size_t f = 0; f < count; ++f) {
    // With x = hδB/2, (ihδu)^m/m! = i^m·(x^m/m!)·(u/(B/2))^m, so the coefficient stays real and
    // Evaluate applies the i^m to the moment.
    const double x = harmonic * deltas_[f] * half;
    double term = 1;  // x^m / m!
    for (std::size_t m = 0; m < terms; ++m) {
      table.coefficients[m * count + f] = term;
      term *= x / static_cast<double>(m + 1);
    }
  }
}

LombScargleSums::LombScargleSums(const LombScargleBand& band)
    : band_(band), values_(band.block_, 0), has_(band.block_, 0) {
  const std::size_t count = band.periods_.size();
  for (std::vector<double>* sums :
       {&yRe_, &yIm_, &wRe_, &wIm_, &w2Re_, &w2Im_, &phaseRe_, &phaseIm_, &polyRe_, &polyIm_}) {
    sums->assign(count, 0);
  }
}

// A minute without a reading is buffered as 0 so the count moments skip it. The exact integer sums
// feed the mean, both variances and the NoPeriod checks.
void LombScargleSums::Add(std::int64_t count, bool hasReading) {
  if (band_.periods_.empty()) return;
  const std::int64_t minute = minutes_++;
  has_[filled_] = hasReading ? 1 : 0;
  values_[filled_] = hasReading ? static_cast<double>(count) : 0;
  if (hasReading) {
    if (samples_ == 0) firstCount_ = count;
    ++samples_;
    sum_ += count;
    squares_ += static_cast<Wide>(count) * count;
    timeSum_ += minute;
    timeSquares_ += static_cast<Wide>(minute) * minute;
    anyCount_ = anyCount_ || count != 0;
    varies_ = varies_ || count != firstCount_;
  } else {
    ++missingInBlock_;
  }
  if (++filled_ == band_.block_) SumBlock();
}

// Sums value·row: for counts, over the minutes with a nonzero value; for weights, over whichever
// of the missing or present minutes are fewer. With at most B/2 missing it starts from the full
// block and subtracts each missing row, so 3 missing out of 512 costs 3 rows, not 509.
void LombScargleSums::Moments(const LombScargleBand::Table& table, bool counts, std::vector<double>& re,
                              std::vector<double>& im) const {
  const std::size_t terms = table.terms;
  const std::size_t block = band_.block_;
  re.assign(terms, 0);
  im.assign(terms, 0);
  // Σ v_u T[u][m] over the minutes where pick(u); the weights' moments are a full block's
  // less the minutes without readings when those are fewer.
  const auto add = [&](auto pick, auto value, double sign) {
    for (std::size_t at = 0; at < block; ++at) {
      if (!pick(at)) continue;
      const double v = sign * value(at);
      const double* rowRe = &table.re[at * terms];
      const double* rowIm = &table.im[at * terms];
      for (std::size_t m = 0; m < terms; ++m) {
        re[m] += v * rowRe[m];
        im[m] += v * rowIm[m];
      }
    }
  };
  if (counts) {
    add([&](std::size_t at) { return values_[at] != 0; }, [&](std::size_t at) { return values_[at]; }, 1);
  } else if (missingInBlock_ <= block / 2) {
    re = table.fullRe;
    im = table.fullIm;
    add([&](std::size_t at) { return has_[at] == 0; }, [](std::size_t) { return 1.0; }, -1);
  } else {
    add([&](std::size_t at) { return has_[at] != 0; }, [](std::size_t) { return 1.0; }, 1);
  }
}

// For each period f, Σ_m coefficient[m][f]·i^m·moment[m] gives the block's sum of v_u e^{ihωu}
// about its centre, at the cost of one polynomial per period.
void LombScargleSums::Evaluate(const LombScargleBand::Table& table, const std::vector<double>& re,
                               const std::vector<double>& im, std::vector<double>& outRe,
                               std::vector<double>& outIm) const {
  const std::size_t count = band_.periods_.size();
  std::fill(outRe.begin(), outRe.end(), 0);
  std::fill(outIm.begin(), outIm.end(), 0);
  for (std::size_t m = 0; m < table.terms; ++m) {
    // i^m times the moment: the coefficients of the series stay real.
    double a = re[m], b = im[m];
    // Each turn multiplies by i, so (a, b) becomes (−b, a).
    for (std::size_t turn = 0; turn < m % 4; ++turn) {
      const double next = -b;
      b = a;
      a = next;
    }
    const double* coefficients = &table.coefficients[m * count];
    for (std::size_t f = 0; f < count; ++f) {
      outRe[f] += coefficients[f] * a;
      outIm[f] += coefficients[f] * b;
    }
  }
}

// Computes the centre phase of block blockIndex_, so SumBlock must call it once per block before
// advancing the index. Every 64th block takes the exact angle (block 64 of 512 minutes centres on
// 32768 + 256 = 33024), and the others rotate the previous phase by one block.
void LombScargleSums::SetPhase() {
  const std::size_t count = band_.periods_.size();
  if (blockIndex_ % kAnchorBlocks == 0) {
    const std::int64_t centre = blockIndex_ * static_cast<std::int64_t>(band_.block_) +
                                static_cast<std::int64_t>(band_.block_ / 2);
    for (std::size_t f = 0; f < count; ++f) TurnOf(centre, band_.periods_[f], phaseRe_[f], phaseIm_[f]);
    return;
  }
  for (std::size_t f = 0; f < count; ++f) {
    const double re = phaseRe_[f] * band_.stepRe_[f] - phaseIm_[f] * band_.stepIm_[f];
    phaseIm_[f] = phaseIm_[f] * band_.stepRe_[f] + phaseRe_[f] * band_.stepIm_[f];
    phaseRe_[f] = re;
  }
}

void LombScargleSums::SumBlock() {
  // Minutes past the span's end in its last block have no readings.
  for (; filled_ < band_.block_; ++filled_) {
    has_[filled_] = 0;
    values_[filled_] = 0;
    ++missingInBlock_;
  }
  SetPhase();
  const std::size_t count = band_.periods_.size();
  // Σ y e^{iωt}: the phase of the centre times the block's series.
  Moments(band_.first_, true, momRe_, momIm_);
  Evaluate(band_.first_, momRe_, momIm_, polyRe_, polyIm_);
  for (std::size_t f = 0; f < count; ++f) {
    yRe_[f] += phaseRe_[f] * polyRe_[f] - phaseIm_[f] * polyIm_[f];
    yIm_[f] += phaseRe_[f] * polyIm_[f] + phaseIm_[f] * polyRe_[f];
  }
  // A block without any reading adds nothing to the weight sums, so both weight passes are
  // skipped.
  if (missingInBlock_ < band_.block_) {
    Moments(band_.first_, false, momRe_, momIm_);
    Evaluate(band_.first_, momRe_, momIm_, polyRe_, polyIm_);
    for (std::size_t f = 0; f < count; ++f) {
      wRe_[f] += phaseRe_[f] * polyRe_[f] - phaseIm_[f] * polyIm_[f];
      wIm_[f] += phaseRe_[f] * polyIm_[f] + phaseIm_[f] * polyRe_[f];
    }
    Moments(band_.second_, false, momRe_, momIm_);
    Evaluate(band_.second_, momRe_, momIm_, polyRe_, polyIm_);
    for (std::size_t f = 0; f < count; ++f) {
      const double re = phaseRe_[f] * phaseRe_[f] - phaseIm_[f] * phaseIm_[f];
      const double im = 2 * phaseRe_[f] * phaseIm_[f];
      w2Re_[f] += re * polyRe_[f] - im * polyIm_[f];
      w2Im_[f] += re * polyIm_[f] + im * polyRe_[f];
    }
  }
  filled_ = 0;
  missingInBlock_ = 0;
  ++blockIndex_;
}

LombScarglePeriodogram LombScargleSums::Finish() {
  LombScarglePeriodogram result;
  const PeriodRange& range = band_.range_;
  if (band_.periods_.empty()) {
    result.reason = NoPeriod::kBadRange;
    return result;
  }
  // The checks run in this order, so a constant span that is also too short reports kTooShort.
  if (samples_ == 0) {
    result.reason = NoPeriod::kNoReadings;
  } else if (!anyCount_) {
    result.reason = NoPeriod::kNoActivity;
  } else if (minutes_ < 2 * range.longestMinutes) {
    result.reason = NoPeriod::kTooShort;
  } else if (!varies_) {
    result.reason = NoPeriod::kConstant;
  }
  if (result.reason != NoPeriod::kNone) return result;
  if (filled_ > 0) SumBlock();
  const auto n = static_cast<double>(samples_);
  const double mean = static_cast<double>(sum_) / n;
  // Σ (y − mean)² and Σ (t − mean t)² from exact integer sums.
  const double yy = static_cast<double>(squares_ * samples_ - sum_ * sum_) / (n * n);
  const double timeVariance = static_cast<double>(timeSquares_ * samples_ - timeSum_ * timeSum_) / (n * n);
  for (std::size_t f = 0; f < band_.periods_.size(); ++f) {
    const double c = wRe_[f];
    const double s = wIm_[f];
    // Uses cos² = (1 + cos 2ωt)/2 and cos·sin = sin 2ωt / 2, summed with Σ w = n.
    const double cc = (n + w2Re_[f]) / 2;
    const double cs = w2Im_[f] / 2;
    // Centres y, using Σ (y − mean)·cos ωt = Σ y cos ωt − mean·Σ w cos ωt.
    const double yc = yRe_[f] - mean * c;
    const double ys = yIm_[f] - mean * s;
    const double power = PowerOf(n, yy, c, s, cc, cs, yc, ys);
    // The strict > keeps the first of equal powers as the peak.
    if (result.points.empty() || power > result.points[result.peak].power) result.peak = result.points.size();
    result.points.push_back({.periodMinutes = band_.periods_[f], .power = power});
  }
  // Frequencies are in cycles per minute, the lowest from the longest period. N and var(t) count
  // only the minutes with readings.
  result.falseAlarm = BaluevFalseAlarm(result.points[result.peak].power, static_cast<std::size_t>(samples_),
                                       timeVariance, 1 / static_cast<double>(range.longestMinutes),
                                       1 / static_cast<double>(range.shortestMinutes));
  return result;
}
