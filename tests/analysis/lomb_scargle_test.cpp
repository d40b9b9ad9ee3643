// The Lomb–Scargle periodogram on irregularly sampled cosines of known period, against a
// least-squares fit at each period on random series, and its false-alarm probability.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "analysis/lomb_scargle.h"
#include "support/random.h"
#include "test_series.h"

namespace {

using zfstest::TestChannel;

// About a third of the minutes without readings, at random, and a two-day hole.
void LeaveOutMinutes(TestChannel& channel, std::uint64_t seed) {
  // The same seed always leaves out the same minutes.
  zfstest::Random random(seed);
  for (std::size_t minute = 0; minute < channel.counts.size(); ++minute) {
    // Each minute is dropped with a chance of one in three.
    if (random.Below(3) == 0) channel.Missing(minute, 1);
  }
  // For 14400 minutes the hole covers minutes 4800 to 7679.
  channel.Missing(channel.counts.size() / 3, 2 * 1440);
}

TEST(LombScargle, FindsTheExactPeriodOfAnIrregularlySampledCosine) {
  struct Case {
    const char* name;
    std::int64_t period;  // minutes
    double phase;
  };
  const Case cases[] = {
      {.name = "23.5 h", .period = 1410, .phase = 0.3},
      {.name = "25 h", .period = 1500, .phase = 2.0},
      {.name = "30.1 h", .period = 1806, .phase = -1.0},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    TestChannel channel(14400);
    for (std::size_t minute = 0; minute < channel.counts.size(); ++minute) {
      const double angle = 2 * std::numbers::pi * static_cast<double>(minute) / static_cast<double>(row.period);
      // Counts run from 1000 to 9000, so the cosine is never clipped at zero and only rounding
      // departs from it.
      channel.counts[minute] = std::llround(5000 + 4000 * std::cos(angle + row.phase));
    }
    // The period doubles as the seed, so each row gets its own pattern of gaps.
    LeaveOutMinutes(channel, static_cast<std::uint64_t>(row.period));
    const LombScarglePeriodogram figure = LombScarglePeriodogramOf(channel.View());
    ASSERT_EQ(figure.reason, NoPeriod::kNone);
    ASSERT_EQ(figure.points.size(), 161u);
    // Each period is a multiple of 6 minutes, e.g. 1806 = 301 × 6, so the peak can land on it
    // exactly.
    EXPECT_EQ(figure.points[figure.peak].periodMinutes, row.period);
    // Only the rounding to whole counts is left unexplained.
    EXPECT_GT(figure.points[figure.peak].power, 0.99999);
    // With thousands of readings and power near 1, the false-alarm probability is expected to fall
    // below 1e-300.
    EXPECT_LT(figure.falseAlarm, 1e-300);
  }
}

// The direct form: the least-squares fit of a + b cos + c sin at the period, by its normal
// equations, and 1 - (residual sum of squares) / (sum of squares about the mean).
double DirectPower(const TestChannel& channel, double period) {
  // Each row holds one equation of the 3×3 system for a, b and c, with its right side in column 3.
  std::array<std::array<long double, 4>, 3> normal{};  // [row][a, b, c | right side]
  long double sum = 0;
  long double count = 0;
  for (std::size_t minute = 0; minute < channel.counts.size(); ++minute) {
    if (channel.hasReading[minute] == 0) continue;
    const long double angle = 2 * std::numbers::pi_v<long double> * static_cast<long double>(minute) / period;
    const std::array<long double, 3> basis = {1, std::cos(angle), std::sin(angle)};
    const auto y = static_cast<long double>(channel.counts[minute]);
    for (std::size_t row = 0; row < 3; ++row) {
      // These are sums of basis products over the minutes with readings only; skipped minutes add
      // nothing.
      for (std::size_t column = 0; column < 3; ++column) normal[row][column] += basis[row] * basis[column];
      normal[row][3] += basis[row] * y;
    }
    sum += y;
    count += 1;
  }
  // Gauss-Jordan elimination; the matrix is well conditioned over days of minutes.
  for (std::size_t pivot = 0; pivot < 3; ++pivot) {
    // Each pivot row clears its column from the other two rows, so after three pivots only the
    // diagonal and the right side remain.
    for (std::size_t row = 0; row < 3; ++row) {
      if (row == pivot) continue;
      const long double factor = normal[row][pivot] / normal[pivot][pivot];
      for (std::size_t column = 0; column < 4; ++column) normal[row][column] -= factor * normal[pivot][column];
    }
  }
  // The system is now diagonal, so each coefficient is its right side over its diagonal entry.
  const std::array<long double, 3> fit = {normal[0][3] / normal[0][0], normal[1][3] / normal[1][1],
                                          normal[2][3] / normal[2][2]};
  const long double mean = sum / count;
  long double residual = 0;
  long double total = 0;
  for (std::size_t minute = 0; minute < channel.counts.size(); ++minute) {
    if (channel.hasReading[minute] == 0) continue;
    const long double angle = 2 * std::numbers::pi_v<long double> * static_cast<long double>(minute) / period;
    const auto y = static_cast<long double>(channel.counts[minute]);
    const long double model = fit[0] + fit[1] * std::cos(angle) + fit[2] * std::sin(angle);
    residual += (y - model) * (y - model);
    total += (y - mean) * (y - mean);
  }
  // The fraction of variance the fit explains: a series that is exactly a + b cos + c sin gives
  // residual 0 and power 1, and a fit no better than the mean gives 0.
  return static_cast<double>(1 - residual / total);
}

TEST(LombScargle, AgreesWithTheLeastSquaresFitOnRandomSeries) {
  struct Case {
    const char* name;
    std::uint64_t seed;
    std::size_t minutes;
  };
  const Case cases[] = {
      {.name = "ten days", .seed = 3, .minutes = 14400},
      {.name = "four days and a bit", .seed = 4, .minutes = 4 * 1440 + 333},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    zfstest::Random random(row.seed);
    TestChannel channel(row.minutes);
    for (std::size_t minute = 0; minute < row.minutes; ++minute) {
      // Uniform counts of 0 to 49, plus 5 in the first 700 minutes of every 1500, put a 25-hour
      // rhythm under the noise.
      channel.counts[minute] = random.Below<std::int64_t>(50) + (minute % 1500 < 700 ? 5 : 0);
    }
    // The seed is reused to choose the gaps.
    LeaveOutMinutes(channel, row.seed);
    const LombScarglePeriodogram figure = LombScarglePeriodogramOf(channel.View());
    ASSERT_EQ(figure.reason, NoPeriod::kNone);
    for (const LombScarglePoint& point : figure.points) {
      // An absolute tolerance suits powers, which lie between 0 and 1.
      ASSERT_NEAR(point.power, DirectPower(channel, static_cast<double>(point.periodMinutes)), 1e-10)
          << point.periodMinutes;
    }
  }
}

// The block sums on long spans, a high mean under little noise (the counts are summed raw
// and centred at the end), whole blocks without readings and bands wide enough to shorten the
// blocks, each against the least-squares fit.
TEST(LombScargle, BlockSumsKeepTheFitOverLongSpansAndWideBands) {
  struct Case {
    const char* name;
    PeriodRange range;
    std::size_t minutes;
    std::int64_t base;
  };
  const Case cases[] = {
      {.name = "30 days, mean 1000", .range = {}, .minutes = 30 * 1440 + 17, .base = 1000},
      {.name = "2 to 40 h, hourly",
       .range = {.shortestMinutes = 120, .longestMinutes = 2400, .stepMinutes = 60},
       .minutes = 12 * 1440,
       .base = 3},
      {.name = "10 to 100 min",
       .range = {.shortestMinutes = 10, .longestMinutes = 100, .stepMinutes = 5},
       .minutes = 3 * 1440 + 5,
       .base = 0},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    // The span length doubles as the seed of both the counts and the gaps.
    zfstest::Random random(row.minutes);
    TestChannel channel(row.minutes);
    for (std::size_t minute = 0; minute < row.minutes; ++minute) {
      // A 1450-minute rhythm of 2 counts over noise of 0 to 19, on top of a base of 1000, 3 or 0.
      channel.counts[minute] = row.base + random.Below<std::int64_t>(20) + (minute % 1450 < 600 ? 2 : 0);
    }
    LeaveOutMinutes(channel, row.minutes);
    const LombScarglePeriodogram figure = LombScarglePeriodogramOf(channel.View(), row.range);
    ASSERT_EQ(figure.reason, NoPeriod::kNone);
    // TestedPeriods gives the count for each range, e.g. (2400 − 120) / 60 + 1 = 39 periods for
    // the hourly band.
    ASSERT_EQ(figure.points.size(), TestedPeriods(row.range).size());
    for (const LombScarglePoint& point : figure.points) {
      ASSERT_NEAR(point.power, DirectPower(channel, static_cast<double>(point.periodMinutes)), 1e-11)
          << point.periodMinutes;
    }
  }
}

TEST(LombScargle, NoiseHasNoSignificantPeak) {
  zfstest::Random random(36);
  TestChannel channel(14400);
  for (std::int64_t& count : channel.counts) count = random.Below<std::int64_t>(40);
  const LombScarglePeriodogram figure = LombScarglePeriodogramOf(channel.View());
  ASSERT_EQ(figure.reason, NoPeriod::kNone);
  // For this seed no peak may reach the 0.05 level.
  EXPECT_GT(figure.falseAlarm, 0.05);
}

TEST(LombScargle, GivesNoPeriodWithTheReason) {
  TestChannel noReadings(14400);
  noReadings.Missing(0, 14400);
  TestChannel constant(14400);
  for (std::int64_t& count : constant.counts) count = 4;
  // 3839 minutes, one short of two 32-hour cycles.
  TestChannel shortSpan(2 * 1920 - 1);
  // A single count at minute 7 keeps the span from being dead or constant, so its length is the
  // only reason left.
  shortSpan.counts[7] = 1;
  struct Case {
    const char* name;
    // A reference member: the channels named above outlive the cases array.
    const TestChannel& channel;
    NoPeriod want;
  };
  const TestChannel dead(14400);
  const Case cases[] = {
      {.name = "no readings", .channel = noReadings, .want = NoPeriod::kNoReadings},
      {.name = "dead", .channel = dead, .want = NoPeriod::kNoActivity},
      {.name = "constant", .channel = constant, .want = NoPeriod::kConstant},
      {.name = "under two cycles of 32 h", .channel = shortSpan, .want = NoPeriod::kTooShort},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    const LombScarglePeriodogram figure = LombScarglePeriodogramOf(row.channel.View());
    EXPECT_EQ(figure.reason, row.want);
    EXPECT_TRUE(figure.points.empty());
    // Each no-period row must report a false-alarm probability of exactly 1.
    EXPECT_EQ(figure.falseAlarm, 1);
  }
}

// Arguments in the order used: power, number of readings, variance of the reading times, lowest
// and highest frequency per minute. With equal frequencies the single term is (1 − 0.01)^((1003 −
// 3)/2) = 0.99^500 ≈ 0.00657.
TEST(LombScargle, BaluevFalseAlarmMatchesItsFormula) {
  // One frequency: the single-test probability (1 - P)^((N - 3)/2) alone.
  EXPECT_NEAR(BaluevFalseAlarm(0.01, 1003, 1e6, 0.001, 0.001), 0.00657048304241463, 1e-15);
  // The default band over ten days of minutes; reference values at 40 digits.
  struct Case {
    double power;
    double want;
  };
  // A higher power gives a far smaller probability: 0.0015 gives about 5e-4 and 0.003 about
  // 1.5e-8.
  const Case cases[] = {
      {.power = 0.0015, .want = 0.000531999858221571},
      {.power = 0.002, .want = 1.66149847890604e-5},
      {.power = 0.003, .want = 1.48595389721366e-8},
  };
  // (N² − 1) / 12 is the variance of the whole minutes 0 to N − 1, ten days with every minute
  // read; 1/1920 and 1/960 per minute bound the band.
  const double variance = (14400.0 * 14400.0 - 1) / 12;
  for (const Case& row : cases) {
    SCOPED_TRACE(row.power);
    EXPECT_NEAR(BaluevFalseAlarm(row.power, 14400, variance, 1.0 / 1920, 1.0 / 960), row.want, row.want * 1e-9);
  }
  // Four readings make the exponent (N − 3) / 2 equal to 0.5, so the single-test term alone is
  // about 0.71; the whole figure must come out at exactly 1.
  EXPECT_EQ(BaluevFalseAlarm(0.5, 4, 1, 0.1, 0.2), 1);
}

}  // namespace
