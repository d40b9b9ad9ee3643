#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "control/bin_lengths.h"
#include "control/run_name.h"
#include "control/scroll_rules.h"

namespace {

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

TEST(ScrollRules, LimitsAreTheBinsHoldingTheSpan) {
  EXPECT_EQ(ComputeScrollLimits(1000, 5000, 60).first, 17);
  EXPECT_EQ(ComputeScrollLimits(1000, 5000, 60).last, 84);
  EXPECT_EQ(ComputeScrollLimits(3600, 3600, 60).first, 60);
  EXPECT_EQ(ComputeScrollLimits(0, 0, 6).last, 0);
  EXPECT_EQ(ComputeScrollLimits(2177539199, 2177539199, 1).last, 2177539199);
}

TEST(ScrollRules, LabelShowsTheBinEnd) {
  EXPECT_EQ(ShowScrollDate(0, 60, "\r"), "Date: \rTime: \r");
  EXPECT_EQ(ShowScrollDate(17, 60, "\r"), "Date: 1 Jan 00\rTime: 00:17:00\r");
  EXPECT_EQ(ShowScrollDate(479437261, 1, "\n"), "Date: 12 Mar 15\nTime: 01:01:01\n");
}

// Positions and counts that only corrupt settings could bring saturate instead of overflowing.
TEST(ScrollRules, ExtremeValuesSaturate) {
  EXPECT_EQ(NearestBinLength(INT64_MIN), 1);
  EXPECT_EQ(NearestBinLength(INT64_MAX), 3600);
  EXPECT_EQ(ComputeScrollLimits(INT64_MIN, INT64_MAX, 1).first, INT64_MIN);
  EXPECT_EQ(ComputeScrollLimits(INT64_MIN, INT64_MAX, 1).last, INT64_MAX);
  EXPECT_EQ(BinEndSeconds(36288992, 60), 2177339520);
  EXPECT_EQ(BinEndSeconds(INT64_MAX / 2, 3), INT64_MAX);
  EXPECT_EQ(BinEndSeconds(INT64_MIN / 2, 3), INT64_MIN);
  EXPECT_EQ(BumpArrowPosition(INT64_MAX - 5, 0, INT64_MAX, true, 3), INT64_MAX);
  EXPECT_EQ(BumpArrowPosition(INT64_MIN + 5, INT64_MIN, 0, false, 3), INT64_MIN);
  EXPECT_EQ(ShowScrollDate(INT64_MAX, 3600, "\n"), ShowScrollDate(INT64_MAX, 1, "\n"));
}

TEST(ScrollRules, BumpStaysInRange) {
  EXPECT_EQ(BumpArrowPosition(100, 0, 1030, true, 3), 1030);
  EXPECT_EQ(BumpArrowPosition(50, 17, 84, false, 2), 17);
  EXPECT_EQ(BumpArrowPosition(50, 17, 84, true, 1), 60);
  EXPECT_EQ(BumpArrowPosition(50, 17, 84, true, 9), 51);
  EXPECT_EQ(BumpArrowPosition(50, 17, 84, false, 0), 49);
}

TEST(RunName, AcceptsTrimmedAsciiLettersAndDigits) {
  EXPECT_EQ(CheckRunName("  Run1 \t"), std::optional<std::string>("Run1"));
  for (const char* bad : {"", "   ", "My Run", "run_1", "Run-2", "\xC3\x89t\xC3\xA9", "a/b", ".."}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(CheckRunName(bad).has_value());
  }
}

}  // namespace
