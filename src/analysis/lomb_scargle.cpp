#include "analysis/lomb_scargle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr std::size_t kRestartMinutes = 1024;

// The samples: each minute's count about the mean of the minutes with readings, 0 and a
// weight of 0 for a minute without readings.
struct Samples {
  std::vector<double> values;
  std::vector<double> weights;
  double count = 0;
  double squares = 0;       // Σ y² about the mean
  double timeVariance = 0;  // of the minutes with readings, in minutes²
};

Samples CentreSamples(const MinuteSeries& series) {
  Samples samples{.values = std::vector<double>(series.Minutes(), 0),
                  .weights = std::vector<double>(series.Minutes(), 0)};
  double sum = 0;
  double timeSum = 0;
  for (std::size_t minute = 0; minute < series.Minutes(); ++minute) {
    if (!series.Has(minute)) continue;
    samples.count += 1;
    sum += static_cast<double>(series.counts[minute]);
    timeSum += static_cast<double>(minute);
  }
  const double mean = sum / samples.count;
  const double timeMean = timeSum / samples.count;
  for (std::size_t minute = 0; minute < series.Minutes(); ++minute) {
    if (!series.Has(minute)) continue;
    const double value = static_cast<double>(series.counts[minute]) - mean;
    const double time = static_cast<double>(minute) - timeMean;
    samples.values[minute] = value;
    samples.weights[minute] = 1;
    samples.squares += value * value;
    samples.timeVariance += time * time;
  }
  samples.timeVariance /= samples.count;
  return samples;
}

NoPeriod JudgeSeries(const MinuteSeries& series, std::int64_t longest) {
  bool anyReading = false;
  bool anyCount = false;
  bool varies = false;
  std::int64_t first = 0;
  for (std::size_t minute = 0; minute < series.Minutes(); ++minute) {
    if (!series.Has(minute)) continue;
    if (!anyReading) first = series.counts[minute];
    anyReading = true;
    anyCount = anyCount || series.counts[minute] != 0;
    varies = varies || series.counts[minute] != first;
  }
  if (!anyReading) return NoPeriod::kNoReadings;
  if (!anyCount) return NoPeriod::kNoActivity;
  if (series.Minutes() < static_cast<std::size_t>(2 * longest)) return NoPeriod::kTooShort;
  return varies ? NoPeriod::kNone : NoPeriod::kConstant;
}

// The sums over the samples that the power at one frequency needs.
struct PowerSums {
  double c = 0, s = 0, cc = 0, cs = 0, yc = 0, ys = 0;
};

// The fraction of variance a constant plus a sinusoid explains, from its sums.
double PowerOf(const Samples& samples, const PowerSums& sums) {
  const double n = samples.count;
  const double meanC = sums.c / n;
  const double meanS = sums.s / n;
  // Σ w(c² + s²) = N.
  const double cc = sums.cc / n - meanC * meanC;
  const double ss = (n - sums.cc) / n - meanS * meanS;
  const double cs = sums.cs / n - meanC * meanS;
  const double yc = sums.yc / n;
  const double ys = sums.ys / n;
  const double yy = samples.squares / n;
  const double determinant = cc * ss - cs * cs;
  if (!(determinant > 0) || !(yy > 0)) return 0;
  const double power = (ss * yc * yc + cc * ys * ys - 2 * cs * yc * ys) / (yy * determinant);
  return std::clamp(power, 0.0, 1.0);
}

// The sums at kLanes frequencies at once (omegas in radians per minute): each frequency's
// cosine and sine turn from minute to minute, and the lanes' rotations, which do not wait on
// each other, keep the processor busy where one alone would wait on its last step.
constexpr std::size_t kLanes = 4;

std::array<PowerSums, kLanes> SumsAt(const Samples& samples, const std::array<double, kLanes>& omegas) {
  std::array<double, kLanes> turnCos{}, turnSin{};
  for (std::size_t lane = 0; lane < kLanes; ++lane) {
    turnCos[lane] = std::cos(omegas[lane]);
    turnSin[lane] = std::sin(omegas[lane]);
  }
  std::array<PowerSums, kLanes> sums{};
  const std::size_t minutes = samples.values.size();
  for (std::size_t from = 0; from < minutes; from += kRestartMinutes) {
    std::array<double, kLanes> c{}, s{};
    for (std::size_t lane = 0; lane < kLanes; ++lane) {
      c[lane] = std::cos(omegas[lane] * static_cast<double>(from));
      s[lane] = std::sin(omegas[lane] * static_cast<double>(from));
    }
    const std::size_t to = std::min(minutes, from + kRestartMinutes);
    for (std::size_t minute = from; minute < to; ++minute) {
      const double w = samples.weights[minute];
      const double y = samples.values[minute];
      for (std::size_t lane = 0; lane < kLanes; ++lane) {
        PowerSums& sum = sums[lane];
        const double wc = w * c[lane];
        sum.c += wc;
        sum.s += w * s[lane];
        sum.cc += wc * c[lane];
        sum.cs += wc * s[lane];
        sum.yc += y * c[lane];
        sum.ys += y * s[lane];
        const double next = c[lane] * turnCos[lane] - s[lane] * turnSin[lane];
        s[lane] = s[lane] * turnCos[lane] + c[lane] * turnSin[lane];
        c[lane] = next;
      }
    }
  }
  return sums;
}

}  // namespace

double BaluevFalseAlarm(double power, std::size_t samples, double timeVariance, double lowFrequency,
                        double highFrequency) {
  if (samples < 5) return 1;
  const double n = static_cast<double>(samples);
  const double rest = std::clamp(1 - power, 0.0, 1.0);
  const double single = std::pow(rest, (n - 3) / 2);
  const double width = (highFrequency - lowFrequency) * std::sqrt(4 * std::numbers::pi * timeVariance);
  const double gamma = std::sqrt(2 / (n - 1)) * std::exp(std::lgamma((n - 1) / 2) - std::lgamma((n - 2) / 2));
  const double tau = gamma * width * std::pow(rest, (n - 4) / 2) * std::sqrt(std::max(power, 0.0) * (n - 1) / 2);
  return std::clamp(-std::expm1(-tau) + single * std::exp(-tau), 0.0, 1.0);
}

LombScarglePeriodogram LombScarglePeriodogramOf(const MinuteSeries& series, const PeriodRange& range) {
  LombScarglePeriodogram result;
  const std::vector<std::int64_t> periods = TestedPeriods(range);
  if (periods.empty()) {
    result.reason = NoPeriod::kBadRange;
    return result;
  }
  result.reason = JudgeSeries(series, range.longestMinutes);
  if (result.reason != NoPeriod::kNone) return result;
  const Samples samples = CentreSamples(series);
  for (std::size_t first = 0; first < periods.size(); first += kLanes) {
    // A last group short of kLanes repeats its last period in the lanes left over.
    std::array<double, kLanes> omegas{};
    for (std::size_t lane = 0; lane < kLanes; ++lane) {
      omegas[lane] = 2 * std::numbers::pi / static_cast<double>(periods[std::min(first + lane, periods.size() - 1)]);
    }
    const std::array<PowerSums, kLanes> sums = SumsAt(samples, omegas);
    for (std::size_t lane = 0; lane < kLanes && first + lane < periods.size(); ++lane) {
      const double power = PowerOf(samples, sums[lane]);
      if (result.points.empty() || power > result.points[result.peak].power) result.peak = result.points.size();
      result.points.push_back({.periodMinutes = periods[first + lane], .power = power});
    }
  }
  result.falseAlarm = BaluevFalseAlarm(result.points[result.peak].power, static_cast<std::size_t>(samples.count),
                                       samples.timeVariance, 1 / static_cast<double>(range.longestMinutes),
                                       1 / static_cast<double>(range.shortestMinutes));
  return result;
}
