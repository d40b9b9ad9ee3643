// Sleep bouts, latencies, waking activity and anticipation on a day of hand-placed still
// runs, against a slow direct form on random series and regimes, and the bouts against the
// report's channel step on random minutes.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <tuple>
#include <vector>

#include "analysis/channel_step.h"
#include "analysis/sleep_architecture.h"
#include "analysis/sleep_rule.h"
#include "support/random.h"
#include "test_series.h"

namespace {

using zfstest::TestChannel;

constexpr std::size_t kDay = 1440;
constexpr double kDaysOfHandDay = 1437.0 / 1440.0;  // the hand-placed day lacks 3 minutes

// Dark up to 06:00, light up to 18:00, dark after, from a dark night before.
std::vector<std::uint8_t> TwelveHoursLight(std::size_t days) {
  std::vector<std::uint8_t> lit(days * kDay, 0);
  for (std::size_t minute = 0; minute < lit.size(); ++minute)
    lit[minute] = minute % kDay >= 360 && minute % kDay < 1080;
  return lit;
}

// A day with 2 counts a minute but for still runs of 3, 4, 5, 7 and 60 minutes in each
// phase, bouts at both edges of the day, a bout that starts in the light and ends in the
// dark, and a still run of 10 split by three minutes without readings into 4 and 3.
TestChannel HandPlacedDay() {
  TestChannel channel(kDay);
  for (std::int64_t& count : channel.counts) count = 2;
  const auto still = [&](std::size_t from, std::size_t length) {
    for (std::size_t minute = from; minute < from + length; ++minute) channel.counts[minute] = 0;
  };
  still(0, 10);  // dark, at the start: the phase began before the span
  for (const std::size_t base : {400u, 1100u}) {
    still(base, 3);
    still(base + 10, 4);
    still(base + 20, 5);
    still(base + 30, 7);
    still(base + 100, 60);
  }
  still(1070, 20);  // starts in the light, ends in the dark
  still(596, 10);
  channel.Missing(600, 3);
  still(1430, 10);  // dark, open at the end
  return channel;
}

struct Want {
  std::optional<double> boutsPerDay = std::nullopt;
  std::optional<double> meanBoutMinutes = std::nullopt;
  std::optional<double> latencyMinutes = std::nullopt;
};

void ExpectPhase(const PhaseSleep& got, const Want& want) {
  EXPECT_EQ(got.boutsPerDay.has_value(), want.boutsPerDay.has_value());
  if (got.boutsPerDay && want.boutsPerDay) {
    EXPECT_DOUBLE_EQ(*got.boutsPerDay, *want.boutsPerDay);
  }
  EXPECT_EQ(got.meanBoutMinutes, want.meanBoutMinutes);
  EXPECT_EQ(got.latencyMinutes, want.latencyMinutes);
}

TEST(SleepArchitecture, HandPlacedStillRunsGiveTheirFigures) {
  const TestChannel day = HandPlacedDay();
  const std::vector<std::uint8_t> lit = TwelveHoursLight(1);
  const SleepArchitecture figures = SleepArchitectureOf(day.View(), {.lit = lit, .litBefore = false});
  SCOPED_TRACE("light bouts: 5, 7, 60 and 20 minutes from 07:00; dark: 10, 5, 7, 60, 10 from 18:40");
  ExpectPhase(figures.all, {.boutsPerDay = 9 / kDaysOfHandDay, .meanBoutMinutes = 184.0 / 9});
  ExpectPhase(figures.light, {.boutsPerDay = 4 / kDaysOfHandDay, .meanBoutMinutes = 23.0, .latencyMinutes = 60.0});
  ExpectPhase(figures.dark, {.boutsPerDay = 5 / kDaysOfHandDay, .meanBoutMinutes = 18.4, .latencyMinutes = 40.0});
  // 1437 minutes with readings, 205 of them still (184 asleep), 2 counts in each of the others.
  ASSERT_TRUE(figures.wakingActivity.has_value());
  EXPECT_DOUBLE_EQ(*figures.wakingActivity, 2.0 * (1437 - 205) / (1437 - 184));
  // Before lights-on the first 10 minutes are still; before lights-off the last 10.
  EXPECT_EQ(figures.anticipationMorning, 360.0 / 700.0);
  EXPECT_EQ(figures.anticipationEvening, 340.0 / 700.0);
}

TEST(SleepArchitecture, WithoutRegimeOrBoutsTheFiguresAreEmpty) {
  struct Case {
    const char* name;
    TestChannel channel;
    bool regime;
    Want all = {};
    Want light = {};
    std::optional<double> anticipation = std::nullopt;
  };
  TestChannel flat(2 * kDay);
  for (std::int64_t& count : flat.counts) count = 3;
  TestChannel dead(2 * kDay);
  TestChannel noReadings(kDay);
  noReadings.Missing(0, kDay);
  const Case cases[] = {
      {.name = "no regime",
       .channel = HandPlacedDay(),
       .regime = false,
       .all = {.boutsPerDay = 9 / kDaysOfHandDay, .meanBoutMinutes = 184.0 / 9}},
      {.name = "flat, no bout",
       .channel = flat,
       .regime = true,
       .all = {.boutsPerDay = 0},
       .light = {.boutsPerDay = 0},
       .anticipation = 0.5},
      {.name = "dead: one bout of two days, no counts before a change",
       .channel = dead,
       .regime = true,
       .all = {.boutsPerDay = 0.5, .meanBoutMinutes = 2880},
       .light = {.boutsPerDay = 0}},
      {.name = "no readings", .channel = noReadings, .regime = true},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    const std::vector<std::uint8_t> lit = row.regime ? TwelveHoursLight(row.channel.counts.size() / kDay)
                                                     : std::vector<std::uint8_t>{};
    const SleepArchitecture figures = SleepArchitectureOf(row.channel.View(), {.lit = lit});
    ExpectPhase(figures.all, row.all);
    ExpectPhase(figures.light, row.light);
    EXPECT_EQ(figures.anticipationMorning, row.anticipation);
    EXPECT_EQ(figures.anticipationEvening, row.anticipation);
  }
}

TEST(SleepArchitecture, LatencyAveragesOverThePhasesThatHaveABout) {
  // Three days: the first dark phase's bout 30 minutes in, the second none, the third 90.
  TestChannel channel(3 * kDay);
  for (std::int64_t& count : channel.counts) count = 1;
  for (std::size_t minute = 1080 + 30; minute < 1080 + 36; ++minute) channel.counts[minute] = 0;
  for (std::size_t minute = 2 * kDay + 1080 + 90; minute < 2 * kDay + 1080 + 95; ++minute) channel.counts[minute] = 0;
  const std::vector<std::uint8_t> lit = TwelveHoursLight(3);
  const SleepArchitecture figures = SleepArchitectureOf(channel.View(), {.lit = lit});
  EXPECT_EQ(figures.dark.latencyMinutes, 60.0);
  EXPECT_EQ(figures.light.latencyMinutes, std::nullopt);
}

TEST(SleepRule, BoutsAreTheRunsTheChannelStepEnds) {
  // Random minutes of 32 channels, mostly still, some without readings; the runs the
  // report's step ends (and the open ones at a minute without readings and at the end)
  // are the bouts of each channel's series.
  zfstest::Random random(37);
  constexpr std::size_t kMinutes = 5000;
  std::vector<std::vector<std::int64_t>> counts(kChannelCount, std::vector<std::int64_t>(kMinutes));
  std::vector<std::uint8_t> hasReading(kMinutes);
  for (std::size_t minute = 0; minute < kMinutes; ++minute) {
    hasReading[minute] = random.Below(50) != 0;
    for (auto& channel : counts) channel[minute] = random.Below(8) == 0 ? random.Below<std::int64_t>(5) : 0;
  }
  std::vector<std::vector<SleepBout>> stepped(kChannelCount);
  ChannelSteps steps;
  std::vector<std::int64_t> cells(kChannelCount, 0);
  const auto endRuns = [&](std::size_t next) {
    for (int channel = 0; channel < kChannelCount; ++channel) {
      const auto run = static_cast<std::size_t>(steps.runLength[channel]);
      if (run >= kSleepRunMinutes) stepped[channel].push_back({.first = next - run, .length = run});
      steps.runLength[channel] = 0;
    }
  };
  for (std::size_t minute = 0; minute < kMinutes; ++minute) {
    if (hasReading[minute] == 0) {
      endRuns(minute);
      continue;
    }
    std::int64_t minuteCounts[kChannelCount];
    for (int channel = 0; channel < kChannelCount; ++channel) minuteCounts[channel] = counts[channel][minute];
    EndedRuns ended;
    StepChannels(static_cast<std::int32_t>(minute), kSleepRunMinutes, minuteCounts, cells.data(), steps, ended);
    for (int channel = 0; channel < kChannelCount; ++channel) {
      const auto run = static_cast<std::size_t>(ended.length[channel]);
      if (run != 0) stepped[channel].push_back({.first = minute - run, .length = run});
    }
  }
  endRuns(kMinutes);
  for (int channel = 0; channel < kChannelCount; ++channel) {
    SCOPED_TRACE(channel);
    const std::vector<SleepBout> bouts = FindSleepBouts({.counts = counts[channel], .hasReading = hasReading});
    ASSERT_EQ(bouts.size(), stepped[channel].size());
    ASSERT_FALSE(bouts.empty());
    for (std::size_t at = 0; at < bouts.size(); ++at) {
      EXPECT_EQ(bouts[at].first, stepped[channel][at].first);
      EXPECT_EQ(bouts[at].length, stepped[channel][at].length);
    }
  }
}

// The slow direct form of the figures: the bouts found whole, then each definition read off
// the series and the regime.
SleepArchitecture DirectArchitecture(const TestChannel& channel, const std::vector<std::uint8_t>& lit, bool litBefore) {
  const std::vector<SleepBout> bouts = FindSleepBouts(channel.View());
  const std::size_t minutes = channel.counts.size();
  const auto phaseStarts = [&](std::size_t minute) {
    return (lit[minute] != 0) != (minute == 0 ? litBefore : lit[minute - 1] != 0);
  };
  std::int64_t withReadings = 0, counts = 0, asleep = 0;
  for (std::size_t minute = 0; minute < minutes; ++minute) {
    if (channel.hasReading[minute] == 0) continue;
    ++withReadings;
    counts += channel.counts[minute];
  }
  for (const SleepBout& bout : bouts) asleep += static_cast<std::int64_t>(bout.length);
  SleepArchitecture figures;
  const double days = static_cast<double>(withReadings) / 1440;
  if (withReadings > asleep)
    figures.wakingActivity = static_cast<double>(counts) / static_cast<double>(withReadings - asleep);
  for (const bool phaseLit : {true, false}) {
    PhaseSleep& phase = phaseLit ? figures.light : figures.dark;
    std::int64_t count = 0, length = 0, latency = 0, stretches = 0, late = 0, window = 0;
    for (const SleepBout& bout : bouts) {
      if ((lit[bout.first] != 0) != phaseLit) continue;
      ++count;
      length += static_cast<std::int64_t>(bout.length);
    }
    for (std::size_t start = 0; start < minutes; ++start) {
      if ((lit[start] != 0) != phaseLit || !phaseStarts(start)) continue;
      std::size_t end = start + 1;  // the stretch's end
      while (end < minutes && (lit[end] != 0) == phaseLit) ++end;
      for (const SleepBout& bout : bouts) {
        if (bout.first < start) continue;
        if (bout.first < end) {
          latency += static_cast<std::int64_t>(bout.first - start);
          ++stretches;
        }
        break;
      }
      bool whole = start >= 360;
      for (std::size_t minute = start >= 360 ? start - 360 : 0; minute < start && whole; ++minute) {
        whole = channel.hasReading[minute] != 0;
      }
      if (!whole) continue;
      for (std::size_t minute = start - 360; minute < start; ++minute) {
        window += channel.counts[minute];
        if (minute >= start - 180) late += channel.counts[minute];
      }
    }
    if (days > 0) phase.boutsPerDay = static_cast<double>(count) / days;
    if (count > 0) phase.meanBoutMinutes = static_cast<double>(length) / static_cast<double>(count);
    if (stretches > 0) phase.latencyMinutes = static_cast<double>(latency) / static_cast<double>(stretches);
    (phaseLit ? figures.anticipationMorning : figures.anticipationEvening) =
        window == 0 ? std::nullopt : std::optional<double>(static_cast<double>(late) / static_cast<double>(window));
  }
  return figures;
}

TEST(SleepArchitecture, AgreesWithTheDirectFormOnRandomSeriesAndRegimes) {
  // Phases of 1 to 600 minutes (bouts that begin just before a change and become bouts
  // after it), still runs around the sleep rule's length, and minutes without readings.
  for (const std::uint64_t seed : {11u, 12u, 13u}) {
    SCOPED_TRACE(seed);
    zfstest::Random random(seed);
    TestChannel channel(6 * kDay + 77);
    std::vector<std::uint8_t> lit(channel.counts.size());
    bool phase = random.Below(2) == 0;
    const bool litBefore = random.Below(2) == 0;
    for (std::size_t minute = 0, left = 0, still = 0; minute < lit.size(); ++minute) {
      if (left == 0) {
        phase = !phase;
        left = random.Below(3) == 0 ? random.Below<std::size_t>(6) + 1 : random.Below<std::size_t>(600) + 1;
      }
      --left;
      lit[minute] = phase ? 1 : 0;
      if (still == 0 && random.Below(12) == 0) still = random.Below<std::size_t>(9) + 1;
      channel.counts[minute] = still > 0 ? 0 : random.Below<std::int64_t>(6) + 1;
      if (still > 0) --still;
      if (random.Below(500) == 0) channel.Missing(minute, random.Below<std::size_t>(3) + 1);
    }
    const SleepArchitecture want = DirectArchitecture(channel, lit, litBefore);
    const SleepArchitecture got = SleepArchitectureOf(channel.View(), {.lit = lit, .litBefore = litBefore});
    for (const auto& [name, gotPhase, wantPhase] :
         {std::tuple{"light", got.light, want.light}, std::tuple{"dark", got.dark, want.dark}}) {
      SCOPED_TRACE(name);
      ASSERT_TRUE(wantPhase.latencyMinutes.has_value());
      EXPECT_EQ(gotPhase.boutsPerDay, wantPhase.boutsPerDay);
      EXPECT_EQ(gotPhase.meanBoutMinutes, wantPhase.meanBoutMinutes);
      EXPECT_EQ(gotPhase.latencyMinutes, wantPhase.latencyMinutes);
    }
    EXPECT_EQ(got.wakingActivity, want.wakingActivity);
    ASSERT_TRUE(want.anticipationMorning.has_value());
    EXPECT_EQ(got.anticipationMorning, want.anticipationMorning);
    EXPECT_EQ(got.anticipationEvening, want.anticipationEvening);
  }
}

}  // namespace
