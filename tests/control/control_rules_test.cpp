/*
 * Tests the scroll-bar rules: the date label shown for a position and bin length, arrow bumps that
 * stay within their range and saturate at the int64 ends, and which run names are accepted.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "control/run_name.h"
#include "control/scroll_rules.h"

namespace {

TEST(ScrollRules, LabelShowsTheBinEnd) {
  EXPECT_EQ(ShowScrollDate(0, 60, "\r"), "Date: \rTime: \r");
  // Position 17 with 60-second bins gives 1020 seconds after 1 Jan 00, shown as 00:17:00.
  EXPECT_EQ(ShowScrollDate(17, 60, "\r"), "Date: 1 Jan 00\rTime: 00:17:00\r");
  EXPECT_EQ(ShowScrollDate(479437261, 1, "\n"), "Date: 12 Mar 15\nTime: 01:01:01\n");
}

// Positions that only corrupt settings could bring saturate instead of overflowing.
TEST(ScrollRules, ExtremeValuesSaturate) {
  EXPECT_EQ(BumpArrowPosition(INT64_MAX - 5, 0, INT64_MAX, true, 3), INT64_MAX);
  EXPECT_EQ(BumpArrowPosition(INT64_MIN + 5, INT64_MIN, 0, false, 3), INT64_MIN);
  EXPECT_EQ(ShowScrollDate(INT64_MAX, 3600, "\n"), ShowScrollDate(INT64_MAX, 1, "\n"));
}

TEST(ScrollRules, BumpStaysInRange) {
  EXPECT_EQ(BumpArrowPosition(100, 0, 1030, true, 3), 1030);
  EXPECT_EQ(BumpArrowPosition(50, 17, 84, false, 2), 17);
  // From 50 in the range 17 to 84, a last argument of 1 moves up by ten, while 9 and 0 move by
  // one.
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
