/*
 * Tests how the text of an interval popup row becomes a bin length in seconds, and how a held bump
 * arrow repeats.
 */
#include "control/interval_choice.h"

#include <gtest/gtest.h>

#include "run/bin_lengths.h"

TEST(IntervalChoice, EveryRowGivesItsLength) {
  for (int row = 0; row < kIntervalRowCount; ++row) {
    SCOPED_TRACE(row);
    // The separator row has no length of its own and gives 60, the same fallback as unmatched
    // text.
    const std::int64_t expected = row == kIntervalSeparatorRow ? 60 : LengthOfIntervalRow(row);
    EXPECT_EQ(UpdateIntOfRowText(IntervalRowText(row)), expected);
  }
}

TEST(IntervalChoice, OtherTextsFallBackToOneMinute) {
  const struct {
    const char* name;
    const char* text;
    std::int64_t expected;
  } rows[] = {
      {"no row", "", 60},
      {"neither word", "Monitor Counts", 60},
      {"fraction truncated", "1.5 minutes", 60},
      {"no number", "minute", 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(UpdateIntOfRowText(row.text), row.expected);
  }
}

TEST(BumpArrowRepeat, StepsOnTheSixthTickAfterThePressThenEveryTick) {
  std::int64_t repeat = -1;  // just pressed
  std::string steps;
  for (int tick = 1; tick <= 9; ++tick) {
    steps += BumpArrowRepeatTick(repeat) ? 'x' : '.';
  }
  // Over nine ticks after a press, ticks 1 to 5 do nothing and ticks 6 to 9 each step.
  EXPECT_EQ(steps, ".....xxxx");
  repeat = 0;  // released
  // A released arrow (0) does not step on a tick, and its counter stays 0.
  EXPECT_FALSE(BumpArrowRepeatTick(repeat));
  EXPECT_EQ(repeat, 0);
}
