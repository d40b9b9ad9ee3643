#pragma once

// The rhythm figures of one monitor compared field by field, so that a failure names the field.
#include <gtest/gtest.h>

#include <string>

#include "model/monitor_format.h"
#include "report/monitor_rhythm.h"

namespace reporttest {

inline void ExpectSameFigures(const MonitorRhythm& got, const MonitorRhythm& want) {
  EXPECT_EQ(got.minutesWithReadings, want.minutesWithReadings);
  EXPECT_EQ(got.lastReading, want.lastReading);
  EXPECT_EQ(got.sleepShown, want.sleepShown);
  EXPECT_EQ(got.steps.longestStretch, want.steps.longestStretch);
  EXPECT_EQ(got.gridStart, want.gridStart);
  EXPECT_EQ(got.cellsPerDay, want.cellsPerDay);
  for (int channel = 0; channel < kChannelCount; ++channel) {
    SCOPED_TRACE("channel " + std::to_string(channel + 1));
    const ChannelRhythm& a = got.channels[channel];
    const ChannelRhythm& b = want.channels[channel];
    EXPECT_EQ(a.counts, b.counts);
    EXPECT_EQ(a.asleep, b.asleep);
    EXPECT_EQ(a.asleepLight, b.asleepLight);
    EXPECT_EQ(a.asleepDark, b.asleepDark);
    EXPECT_EQ(a.lastCount, b.lastCount);
    EXPECT_EQ(a.dead, b.dead);
  }
  // Exact: the same sums in the same order.
  EXPECT_EQ(got.cells, want.cells);
  EXPECT_EQ(got.dayMean, want.dayMean);
  EXPECT_EQ(got.daySpread, want.daySpread);
  EXPECT_EQ(got.sleepShare, want.sleepShare);
}

}  // namespace reporttest
