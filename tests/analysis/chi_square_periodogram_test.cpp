// The chi-square periodogram on square waves of known period, on channels that have no
// period, and against the direct form on random series.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "analysis/chi_square.h"
#include "analysis/chi_square_folder.h"
#include "analysis/chi_square_periodogram.h"
#include "support/random.h"
#include "test_series.h"

namespace {

using zfstest::TestChannel;

// Minutes per bin as this test assumes the periodogram bins them; the expected bin counts below
// are derived from it, e.g. a 1440-minute period folds into 240 bins.
constexpr std::size_t kStep = 6;

// Active (count 10) for the first half of every period, quiet after it.
TestChannel SquareWave(std::size_t period, std::size_t minutes) {
  TestChannel channel(minutes);
  // With period 1410, minutes 0 to 704 of each cycle get 10 and minutes 705 to 1409 get 0; for an
  // odd period the integer half makes the active part one minute shorter than the quiet one.
  for (std::size_t minute = 0; minute < minutes; ++minute)
    channel.counts[minute] = minute % period < period / 2 ? 10 : 0;
  return channel;
}

// Each period here is a whole number of 6-minute bins, so every cycle repeats the same bin sums
// and each folded column is constant. The between-column sum of squares then equals the total, and
// Q = N × between / total comes out at exactly N, the number of folded bins.
TEST(ChiSquarePeriodogram, FindsTheSquareWavesPeriodWithQEqualToTheFoldedBins) {
  struct Case {
    const char* name;
    std::size_t period;   // minutes
    std::size_t minutes;  // of the span
    std::size_t gapFrom = 0;
    std::size_t gapMinutes = 0;
  };
  const Case cases[] = {
      {.name = "23.5 h, 10 whole cycles", .period = 1410, .minutes = 14100},
      {.name = "24 h, 10 whole cycles", .period = 1440, .minutes = 14400},
      {.name = "26 h, 10 whole cycles", .period = 1560, .minutes = 15600},
      {.name = "23.5 h, cut in a cycle and in a bin", .period = 1410, .minutes = 14100 + 500 + 3},
      {.name = "24 h, cut in a cycle", .period = 1440, .minutes = 14400 + 1439},
      {.name = "26 h, cut after four cycles", .period = 1560, .minutes = 4 * 1560 + 700},
      {.name = "24 h, a gap that misses bins", .period = 1440, .minutes = 10000, .gapFrom = 2003, .gapMinutes = 600},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    TestChannel channel = SquareWave(row.period, row.minutes);
    // Rows without a gap pass a length of 0 here.
    channel.Missing(row.gapFrom, row.gapMinutes);
    const ChiSquarePeriodogram figure = ChiSquarePeriodogramOf(channel.View());
    ASSERT_EQ(figure.reason, NoPeriod::kNone);
    // 161 is also the number of tests passed to SidakLevel for the threshold below.
    ASSERT_EQ(figure.points.size(), 161u);
    const ChiSquarePoint& peak = figure.points[figure.peak];
    EXPECT_EQ(peak.periodMinutes, static_cast<std::int64_t>(row.period));
    const std::size_t periodBins = row.period / kStep;
    // Only whole cycles are folded. For the 23.5 h row cut in a bin, 14603 minutes give 2433 bins;
    // at 235 bins a period that is 10 whole cycles, so 2350 folded bins.
    const std::size_t foldedBins = row.minutes / kStep / periodBins * periodBins;
    // Bins the gap touches are left out of N.
    const std::size_t gapBins = row.gapMinutes == 0
                                    ? 0
                                    : (row.gapFrom + row.gapMinutes - 1) / kStep - row.gapFrom / kStep + 1;
    // For the gap row, minutes 2003 to 2602 touch bins 333 to 433, which is 101 bins. N is then
    // 1666 bins cut to 6 × 240 = 1440 folded bins, less 101, giving 1339.
    EXPECT_EQ(peak.foldedBins, static_cast<std::int64_t>(foldedBins - gapBins));
    // Power is compared exactly with N, because the constant columns make between / total exactly
    // 1.
    EXPECT_EQ(peak.power, static_cast<double>(foldedBins - gapBins));
    EXPECT_EQ(figure.rhythmic, true);
    // The threshold is the chi-square upper quantile at the Šidák level for 161 tests, with one
    // degree fewer than the period's bins, e.g. 239 for 24 h.
    EXPECT_DOUBLE_EQ(peak.threshold,
                     ChiSquareUpperQuantile(SidakLevel(0.01, 161), static_cast<double>(periodBins - 1)));
  }
}

// Each row must come back with its reason, no points and no rhythmic verdict.
TEST(ChiSquarePeriodogram, GivesNoPeriodWithTheReason) {
  struct Case {
    const char* name;
    TestChannel channel;
    PeriodRange range = {};
    NoPeriod want;
  };
  TestChannel noReadings(14400);
  noReadings.Missing(0, 14400);
  TestChannel constant(14400);
  for (std::int64_t& count : constant.counts) count = 7;
  TestChannel constantBins = SquareWave(6, 14400);  // 30 counts in every bin
  TestChannel sparse = SquareWave(1440, 14400);
  // Every fifth minute lacks a reading, and any 6 consecutive minutes contain a multiple of 5, so
  // no bin is complete although most minutes are read.
  for (std::size_t minute = 0; minute < 14400; minute += 5) sparse.Missing(minute, 1);
  // Rows that set no range use an empty-initialised PeriodRange. The short row has 3839 minutes,
  // one short of twice 1920, and the check after the loop shows that 3840 is accepted. 965 is not
  // a whole number of 6-minute steps, and the upside-down row puts shortest above longest.
  const Case cases[] = {
      {.name = "no readings", .channel = noReadings, .want = NoPeriod::kNoReadings},
      {.name = "dead", .channel = TestChannel(14400), .want = NoPeriod::kNoActivity},
      {.name = "constant", .channel = constant, .want = NoPeriod::kConstant},
      {.name = "constant bins", .channel = constantBins, .want = NoPeriod::kConstant},
      {.name = "under two cycles of 32 h", .channel = SquareWave(1440, 2 * 1920 - 1), .want = NoPeriod::kTooShort},
      {.name = "no complete bin", .channel = sparse, .want = NoPeriod::kNoCompleteBins},
      {.name = "range not in steps",
       .channel = SquareWave(1440, 14400),
       .range = {.shortestMinutes = 965, .longestMinutes = 1920, .stepMinutes = 6},
       .want = NoPeriod::kBadRange},
      {.name = "range upside down",
       .channel = SquareWave(1440, 14400),
       .range = {.shortestMinutes = 1920, .longestMinutes = 960, .stepMinutes = 6},
       .want = NoPeriod::kBadRange},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    const ChiSquarePeriodogram figure = ChiSquarePeriodogramOf(row.channel.View(), row.range);
    EXPECT_EQ(figure.reason, row.want);
    EXPECT_TRUE(figure.points.empty());
    EXPECT_FALSE(figure.rhythmic.has_value());
  }
  // Exactly two cycles of the longest period are enough.
  EXPECT_EQ(ChiSquarePeriodogramOf(SquareWave(1440, 2 * 1920).View()).reason, NoPeriod::kNone);
}

TEST(ChiSquarePeriodogram, NoiseIsNotRhythmic) {
  zfstest::Random random(35);
  TestChannel channel(14400);
  // About a third of the minutes are 0 and the rest take 0 to 39 at random; the fixed seed makes
  // the series and this verdict repeat on every run.
  for (std::int64_t& count : channel.counts) count = random.Below<std::int64_t>(3) == 0 ? 0 : random.Below(40);
  const ChiSquarePeriodogram figure = ChiSquarePeriodogramOf(channel.View());
  ASSERT_EQ(figure.reason, NoPeriod::kNone);
  EXPECT_EQ(figure.rhythmic, false);
}

// The direct form: bins summed from the minutes, folded, and Q_P from its definition.
double DirectQ(const TestChannel& channel, std::size_t periodBins) {
  // Trailing minutes short of a whole bin are dropped, and the next line keeps only whole cycles
  // of periodBins.
  const std::size_t bins = channel.counts.size() / kStep;
  const std::size_t folded = bins / periodBins * periodBins;
  std::map<std::size_t, std::vector<long double>> columns;
  std::vector<long double> all;
  for (std::size_t bin = 0; bin < folded; ++bin) {
    long double sum = 0;
    bool complete = true;
    for (std::size_t minute = bin * kStep; minute < (bin + 1) * kStep; ++minute) {
      complete = complete && channel.hasReading[minute] != 0;
      sum += static_cast<long double>(channel.counts[minute]);
    }
    // A bin with any minute lacking a reading leaves both its column and the overall mean, which
    // matches the gap bins taken out of N in the square-wave test.
    if (!complete) continue;
    columns[bin % periodBins].push_back(sum);
    all.push_back(sum);
  }
  long double mean = 0;
  for (const long double x : all) mean += x;
  mean /= static_cast<long double>(all.size());
  long double between = 0;
  for (const auto& [column, values] : columns) {
    long double columnMean = 0;
    for (const long double x : values) columnMean += x;
    columnMean /= static_cast<long double>(values.size());
    // Each column mean's squared distance from the overall mean, weighted by how many bins the
    // column holds.
    between += static_cast<long double>(values.size()) * (columnMean - mean) * (columnMean - mean);
  }
  long double total = 0;
  for (const long double x : all) total += (x - mean) * (x - mean);
  // When every column is constant, between equals total and Q is exactly the number of complete
  // folded bins.
  return static_cast<double>(static_cast<long double>(all.size()) * between / total);
}

TEST(ChiSquarePeriodogram, AgreesWithTheDirectFormOnRandomSeries) {
  struct Case {
    const char* name;
    std::uint64_t seed;
    std::size_t minutes;
    bool gaps;
  };
  const Case cases[] = {
      {.name = "ten days, no gap", .seed = 1, .minutes = 14400, .gaps = false},
      {.name = "seven days and a bit, gaps", .seed = 2, .minutes = 10080 + 77, .gaps = true},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    zfstest::Random random(row.seed);
    TestChannel channel(row.minutes);
    for (std::size_t minute = 0; minute < row.minutes; ++minute) {
      // A weak daily rhythm under the noise, so that the powers spread.
      channel.counts[minute] = random.Below<std::int64_t>(30) + (minute % 1440 < 600 ? 3 : 0);
      // About one minute in 200 opens a gap of 0 to 39 minutes, so incomplete bins fall in random
      // columns.
      if (row.gaps && random.Below(200) == 0) channel.Missing(minute, random.Below<std::size_t>(40));
    }
    const ChiSquarePeriodogram figure = ChiSquarePeriodogramOf(channel.View());
    ASSERT_EQ(figure.reason, NoPeriod::kNone);
    // The peak is expected where power exceeds its threshold by the most per folded bin; the
    // strict comparison keeps the first period on a tie.
    double bestExcess = -1e300;
    std::int64_t bestPeriod = 0;
    for (const ChiSquarePoint& point : figure.points) {
      // periodMinutes over the 6-minute step gives the period in bins, e.g. 1440 gives 240.
      const double want = DirectQ(channel, static_cast<std::size_t>(point.periodMinutes) / kStep);
      // The tolerance is relative to the expected power.
      ASSERT_NEAR(point.power, want, want * 1e-10) << point.periodMinutes;
      const double excess = (want - point.threshold) / static_cast<double>(point.foldedBins);
      if (excess > bestExcess) {
        bestExcess = excess;
        bestPeriod = point.periodMinutes;
      }
    }
    EXPECT_EQ(figure.points[figure.peak].periodMinutes, bestPeriod);
  }
}

// One folder restarted for channel after channel (spans of other lengths, with and without
// gaps) gives what the span function gives for each.
TEST(ChiSquarePeriodogram, ARestartedFolderGivesEachChannelsFigure) {
  // 14603 minutes, cut inside a cycle and inside a bin, with a 700-minute hole from minute 3000.
  TestChannel cut = SquareWave(1410, 14100 + 503);
  cut.Missing(3000, 700);
  zfstest::Random random(9);
  TestChannel noise(9000);
  for (std::int64_t& count : noise.counts) count = random.Below<std::int64_t>(25);
  // A square wave, the cut one, 9000 minutes of noise and an all-zero channel, which gives
  // kNoActivity in the test above: three span lengths, one channel with no period.
  const TestChannel channels[] = {SquareWave(1440, 14400), cut, noise, TestChannel(14400)};
  // One band built from the default range serves the whole loop.
  const ChiSquareBand band(PeriodRange{});
  ChiSquareFolder folder(band, 1);
  for (const TestChannel& channel : channels) {
    // Restart gets the coming span's length before its first Add; the loop relies on it to
    // separate one channel from the next.
    folder.Restart(channel.counts.size());
    for (std::size_t minute = 0; minute < channel.counts.size(); ++minute) {
      // Minutes are fed one at a time in order, each with its reading flag.
      folder.Add(channel.counts[minute], channel.hasReading[minute] != 0);
    }
    const ChiSquarePeriodogram fed = folder.Finish();
    const ChiSquarePeriodogram whole = ChiSquarePeriodogramOf(channel.View());
    EXPECT_EQ(fed.reason, whole.reason);
    ASSERT_EQ(fed.points.size(), whole.points.size());
    for (std::size_t at = 0; at < fed.points.size(); ++at) {
      // Powers must match exactly, not within a tolerance.
      EXPECT_EQ(fed.points[at].power, whole.points[at].power);
      EXPECT_EQ(fed.points[at].foldedBins, whole.points[at].foldedBins);
    }
    EXPECT_EQ(fed.peak, whole.peak);
  }
}

}  // namespace
