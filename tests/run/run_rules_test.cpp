// The rules the passes share: the bin lengths offered, the scroll limits of a span and the
// monitors a pass takes.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "run/bin_lengths.h"
#include "run/bin_range.h"
#include "run/monitor_range.h"

namespace {

// Numbered monitors are held within 1..120, and the light controller, 121, comes last only when
// asked for. A last below the first yields no numbered monitor, so 5, 4 with light gives {121}
// alone.
TEST(PassMonitors, NumberedMonitorsWithinTheRangeThenTheLightController) {
  const struct {
    const char* name;
    std::int64_t first, last;
    bool light;
    std::vector<int> monitors;
  } cases[] = {
      {.name = "a range and the light controller", .first = 3, .last = 5, .light = true, .monitors = {3, 4, 5, 121}},
      {.name = "a mode without the light controller", .first = 3, .last = 5, .light = false, .monitors = {3, 4, 5}},
      {.name = "one monitor", .first = 120, .last = 120, .light = false, .monitors = {120}},
      {.name = "a last below the first takes none", .first = 5, .last = 4, .light = true, .monitors = {121}},
      {.name = "held within 1..120 below", .first = -2, .last = 2, .light = false, .monitors = {1, 2}},
      {.name = "held within 1..120 above", .first = 119, .last = 500, .light = true, .monitors = {119, 120, 121}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PassMonitors(c.first, c.last, c.light), c.monitors);
  }
}

// Each listed length maps to its row and back, and the row's text names it. The separator row has
// length 0 and no text. A length not offered, such as 7, has row -1.
TEST(BinLengths, RowsSkipTheSeparator) {
  const struct {
    std::int64_t length;
    int row;
    const char* text;
  } cases[] = {{1, 0, "1 second"},     {6, 5, "6 seconds"},      {30, 10, "30 seconds"},  {60, 12, "1 minute"},
               {300, 16, "5 minutes"}, {1800, 22, "30 minutes"}, {3600, 23, "60 minutes"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IntervalRowOfLength(c.length), c.row);
    EXPECT_EQ(LengthOfIntervalRow(c.row), c.length);
    EXPECT_EQ(IntervalRowText(c.row), c.text);
  }
  EXPECT_EQ(LengthOfIntervalRow(kIntervalSeparatorRow), 0);
  EXPECT_EQ(IntervalRowText(kIntervalSeparatorRow), "");
  EXPECT_EQ(IntervalRowOfLength(7), -1);
}

// An average snaps to the nearest offered length, taking the shorter on a tie. For example, 8 lies
// 2 from both 6 and 10 and gives 6, and 45 lies 15 from 30 and 60 and gives 30. Zero or less gives
// 1, and anything past the longest gives 3600.
TEST(BinLengths, NearestLengthPrefersTheShorterOnTies) {
  const struct {
    std::int64_t average;
    std::int64_t length;
  } cases[] = {{60, 60}, {300, 300}, {8, 6}, {45, 30}, {9000, 3600}, {0, 1}, {-5, 1}, {11, 10}, {90, 60}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.average);
    EXPECT_EQ(NearestBinLength(c.average), c.length);
  }
}

// The limits are the bins whose ends hold the earliest and latest second, rounding up. For
// example, 1000 / 60 = 16.7 gives bin 17, which ends at 1020, and 5000 / 60 = 83.3 gives 84. A
// time exactly on a bin end, such as 3600, is that bin, 60.
TEST(ScrollLimits, LimitsAreTheBinsHoldingTheSpan) {
  EXPECT_EQ(ComputeScrollLimits(1000, 5000, 60).first, 17);
  EXPECT_EQ(ComputeScrollLimits(1000, 5000, 60).last, 84);
  EXPECT_EQ(ComputeScrollLimits(3600, 3600, 60).first, 60);
  EXPECT_EQ(ComputeScrollLimits(0, 0, 6).last, 0);
  EXPECT_EQ(ComputeScrollLimits(2177539199, 2177539199, 1).last, 2177539199);
}

// Count is the number of bin ends from startTime that do not pass stopTime. For example, (840 -
// 600) / 60 = 4 steps plus the first bin gives 5, and 899 still gives 5.
TEST(BinRange, CountsBinsEndingUpToStop) {
  EXPECT_EQ((BinRange{60, 600, 600}.Count()), 1);
  EXPECT_EQ((BinRange{60, 600, 840}.Count()), 5);
  EXPECT_EQ((BinRange{60, 600, 899}.Count()), 5);
  EXPECT_EQ((BinRange{60, 600, 540}.Count()), 1);  // never below one
  EXPECT_EQ((BinRange{1, 0, 2177539199}.Count()), 2177539200);
  // Counts beyond any bin range saturate instead of overflowing.
  EXPECT_EQ((BinRange{1, INT64_MIN, INT64_MAX}.Count()), INT64_MAX);
  EXPECT_EQ((BinRange{1, INT64_MAX, INT64_MIN}.Count()), 1);
  // (2^64 - 1) / 3600 rounds down to 5124095576030431, and adding the first bin gives this count,
  // so the full span is measured without wrapping.
  EXPECT_EQ((BinRange{3600, INT64_MIN, INT64_MAX}.Count()), 5124095576030432);
}

// The save's range from the scroll positions and the report's from a time span agree with
// the scroll limits: a time names the bin that holds it; a last bin before the first is the first.
TEST(BinRange, FromPositionsAndSpans) {
  // Each case holds the built range, the fields it must have and its count. OfSpan(1000, 5000, 60)
  // must equal OfPositions(17, 84, 60), matching the scroll limits. A last position before the
  // first collapses to the one bin at the first, 84 * 60 = 5040.
  const struct {
    const char* name;
    BinRange range;
    BinRange expected;
    std::int64_t count;
  } cases[] = {
      {"positions", BinRange::OfPositions(17, 84, 60), {60, 1020, 5040}, 68},
      {"last before first", BinRange::OfPositions(84, 17, 60), {60, 5040, 5040}, 1},
      {"span", BinRange::OfSpan(1000, 5000, 60), {60, 1020, 5040}, 68},
      {"span on bin ends", BinRange::OfSpan(3600, 7200, 3600), {3600, 3600, 7200}, 2},
      {"latest before earliest", BinRange::OfSpan(5000, 1000, 60), {60, 5040, 5040}, 1},
      {"beyond 64 bits", BinRange::OfPositions(INT64_MAX / 2, INT64_MAX, 3), {3, INT64_MAX, INT64_MAX}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.range.binLength, c.expected.binLength);
    EXPECT_EQ(c.range.startTime, c.expected.startTime);
    EXPECT_EQ(c.range.stopTime, c.expected.stopTime);
    EXPECT_EQ(c.range.Count(), c.count);
  }
}

// Positions and counts that only corrupt settings could bring saturate instead of overflowing.
TEST(RunRules, ExtremeValuesSaturate) {
  // A position times a bin length that leaves 64 bits is clamped to INT64_MAX or INT64_MIN. By
  // contrast, 36288992 * 60 = 2177339520 fits and comes out exact.
  EXPECT_EQ(NearestBinLength(INT64_MIN), 1);
  EXPECT_EQ(NearestBinLength(INT64_MAX), 3600);
  EXPECT_EQ(ComputeScrollLimits(INT64_MIN, INT64_MAX, 1).first, INT64_MIN);
  EXPECT_EQ(ComputeScrollLimits(INT64_MIN, INT64_MAX, 1).last, INT64_MAX);
  EXPECT_EQ(BinEndSeconds(36288992, 60), 2177339520);
  EXPECT_EQ(BinEndSeconds(INT64_MAX / 2, 3), INT64_MAX);
  EXPECT_EQ(BinEndSeconds(INT64_MIN / 2, 3), INT64_MIN);
}

}  // namespace
