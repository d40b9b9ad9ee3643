// The rhythm collector against a plain reference: random minute streams, with counts often 0,
// runs of quiet minutes, minutes without readings and every kind of light phases, give the
// same figures both ways.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "report/light_phases.h"
#include "report/minute_reader.h"
#include "report/monitor_rhythm.h"
#include "report/rhythm_checks.h"
#include "support/random.h"

namespace {

constexpr std::int64_t kMinute = 60;
constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kJan1 = 757382400;  // 1 Jan 24 00:00:00

using Minutes = std::vector<std::optional<ChannelCounts>>;

std::int64_t WrappingSum(std::int64_t a, std::int64_t b) {
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}

// The figures worked out minute by minute and channel by channel, in the plainest way.
MonitorRhythm PlainRhythm(const MinuteRange& range, std::int64_t cellSeconds, const LightPhases& phases,
                          const Minutes& minutes, ReadingSteps steps) {
  MonitorRhythm rhythm;
  rhythm.cellSeconds = cellSeconds;
  rhythm.cellsPerDay = static_cast<int>(kDay / cellSeconds);
  const std::int64_t firstStart = range.firstEnd - kMinute;
  rhythm.gridStart = firstStart - SecondOfDay(firstStart) + phases.LightsOn() % cellSeconds;
  if (rhythm.gridStart > firstStart) rhythm.gridStart -= kDay;
  const std::int64_t days = (range.lastEnd - rhythm.gridStart + kDay - 1) / kDay;
  const std::size_t cells = static_cast<std::size_t>(days * rhythm.cellsPerDay);
  const auto perDay = static_cast<std::size_t>(rhythm.cellsPerDay);
  const auto endOf = [&](std::size_t at) { return range.firstEnd + static_cast<std::int64_t>(at) * kMinute; };
  const auto dayBinOf = [&](std::int64_t end) {
    return static_cast<std::size_t>(SecondOfDay(end - kMinute - phases.LightsOn()) / cellSeconds);
  };

  std::vector<int> cellMinutes(cells, 0);
  std::vector<std::array<std::int64_t, kChannelCount>> cellCounts(cells, ChannelCounts{});
  std::vector<int> dayBinMinutes(perDay, 0);
  std::vector<std::vector<int>> dayBinAsleep(kChannelCount, std::vector<int>(perDay, 0));
  for (std::size_t at = 0; at < minutes.size(); ++at) {
    if (!minutes[at]) continue;
    const std::int64_t end = endOf(at);
    ++rhythm.minutesWithReadings;
    rhythm.lastReading = end;
    const auto cell = static_cast<std::size_t>((end - kMinute - rhythm.gridStart) / cellSeconds);
    ++cellMinutes[cell];
    ++dayBinMinutes[dayBinOf(end)];
    for (int channel = 0; channel < kChannelCount; ++channel) {
      const std::int64_t count = (*minutes[at])[channel];
      cellCounts[cell][channel] = WrappingSum(cellCounts[cell][channel], count);
      if (count > 0) rhythm.channels[channel].lastCount = end;
    }
  }

  // Sleep: every minute of a run of at least five quiet minutes with readings.
  for (int channel = 0; channel < kChannelCount; ++channel) {
    ChannelRhythm& figures = rhythm.channels[channel];
    std::size_t at = 0;
    while (at < minutes.size()) {
      std::size_t runEnd = at;
      while (runEnd < minutes.size() && minutes[runEnd] && (*minutes[runEnd])[channel] == 0) ++runEnd;
      if (runEnd - at >= kSleepRunMinutes) {
        for (std::size_t minute = at; minute < runEnd; ++minute) {
          ++figures.asleep;
          if (phases.Known()) ++(phases.IsLightMinute(endOf(minute)) ? figures.asleepLight : figures.asleepDark);
          ++dayBinAsleep[channel][dayBinOf(endOf(minute))];
        }
      }
      at = runEnd == at ? at + 1 : runEnd;
    }
  }

  std::int64_t stretch = 0;
  for (const std::optional<ChannelCounts>& minute : minutes) {
    stretch = minute ? stretch + 1 : 0;
    steps.longestStretch = std::max(steps.longestStretch, stretch);
  }
  const bool sleepShown = JudgeSleepSupport(steps) == SleepSupport::kSupported;
  rhythm.steps = steps;
  rhythm.sleepShown = sleepShown;
  std::vector<int> live;
  for (int channel = 0; channel < kChannelCount; ++channel) {
    ChannelRhythm& figures = rhythm.channels[channel];
    for (const ChannelCounts& cell : cellCounts) figures.counts = WrappingSum(figures.counts, cell[channel]);
    figures.dead = !figures.lastCount || !rhythm.lastReading || *figures.lastCount <= *rhythm.lastReading - kDay;
    if (!sleepShown) figures.asleep = figures.asleepLight = figures.asleepDark = 0;
    if (!figures.dead) live.push_back(channel);
  }
  rhythm.cells.assign(cells, -1);
  std::vector<double> sum(perDay, 0), squares(perDay, 0), dayCount(perDay, 0);
  for (std::size_t cell = 0; cell < cells; ++cell) {
    if (cellMinutes[cell] == 0 || live.empty()) continue;
    double total = 0;
    for (const int channel : live) total += static_cast<double>(cellCounts[cell][channel]);
    const double mean = total / static_cast<double>(live.size());
    rhythm.cells[cell] = mean;
    const std::size_t bin = dayBinOf(rhythm.gridStart + static_cast<std::int64_t>(cell) * cellSeconds + kMinute);
    // The cell's rate over its whole length, weighed by its share of minutes with readings.
    const int cellMinutesWhole = static_cast<int>(cellSeconds / kMinute);
    const double weight = cellMinutes[cell] >= cellMinutesWhole ? 1.0 : double(cellMinutes[cell]) / cellMinutesWhole;
    const double value = cellMinutes[cell] >= cellMinutesWhole ? mean : mean / weight;
    sum[bin] += weight * value;
    squares[bin] += weight * value * value;
    dayCount[bin] += weight;
  }
  rhythm.dayMean.assign(perDay, -1);
  rhythm.daySpread.assign(perDay, -1);
  rhythm.sleepShare.assign(perDay, -1);
  for (std::size_t bin = 0; bin < perDay; ++bin) {
    if (dayCount[bin] > 0) {
      rhythm.dayMean[bin] = sum[bin] / dayCount[bin];
      rhythm.daySpread[bin] = std::sqrt(
          std::max(0.0, squares[bin] / dayCount[bin] - rhythm.dayMean[bin] * rhythm.dayMean[bin]));
    }
    if (!sleepShown || live.empty() || dayBinMinutes[bin] == 0) continue;
    std::int64_t asleep = 0;
    for (const int channel : live) asleep += dayBinAsleep[channel][bin];
    rhythm.sleepShare[bin] = static_cast<double>(asleep) /
                             static_cast<double>(static_cast<std::int64_t>(dayBinMinutes[bin]) *
                                                 static_cast<std::int64_t>(live.size()));
  }
  return rhythm;
}

// How a channel behaves over a stream.
enum class Habit { kDead, kSparse, kBusy, kSleepy, kLowestOnce };

// A random stream: minutes without readings come in bursts, and each channel keeps a habit,
// with the odd negative or lowest count (where the channel's sums stay in range).
Minutes RandomMinutes(zfstest::Random& random, std::size_t count) {
  std::array<Habit, kChannelCount> habits{};
  for (Habit& habit : habits) habit = static_cast<Habit>(random.Below(4));
  // A channel quiet but for the lowest count, which is no count above 0.
  if (random.Below(2) == 0) habits[random.Below(kChannelCount)] = Habit::kLowestOnce;
  const std::size_t lowestAt = random.Below(count);
  std::array<std::int64_t, kChannelCount> quietLeft{};
  bool lowestUsed = false;
  Minutes minutes(count);
  for (std::size_t at = 0; at < count;) {
    if (random.Below(30) == 0) {
      at += 1 + random.Below<std::size_t>(random.Below(4) == 0 ? 200 : 4);  // a gap in the readings
      continue;
    }
    ChannelCounts counts{};
    for (int channel = 0; channel < kChannelCount; ++channel) {
      std::int64_t& quiet = quietLeft[channel];
      if (quiet == 0 && habits[channel] == Habit::kSleepy && random.Below(8) == 0) {
        quiet = 1 + random.Below<std::int64_t>(random.Below(3) == 0 ? 400 : 9);
      }
      if (quiet > 0) {
        --quiet;
        continue;
      }
      switch (habits[channel]) {
        case Habit::kDead:
          break;
        case Habit::kLowestOnce:
          if (at >= lowestAt && !lowestUsed) {
            counts[channel] = std::numeric_limits<std::int64_t>::min();
            lowestUsed = true;
          }
          continue;
        case Habit::kSparse:
          counts[channel] = random.Below(40) == 0 ? 1 + random.Below<std::int64_t>(5) : 0;
          break;
        case Habit::kBusy:
        case Habit::kSleepy:
          counts[channel] = random.Below(3) == 0 ? 0 : random.Below<std::int64_t>(50);
          break;
      }
      // The lowest count once, in a busy channel, whose later counts keep its sums in range.
      if (habits[channel] == Habit::kBusy && !lowestUsed && random.Below(20000) == 0) {
        counts[channel] = std::numeric_limits<std::int64_t>::min();
        lowestUsed = true;
      } else if (habits[channel] != Habit::kBusy && random.Below(500) == 0) {
        counts[channel] = -1 - random.Below<std::int64_t>(3);
      }
    }
    minutes[at++] = counts;
  }
  return minutes;
}

// Phases of every source: none, declared at any second (a whole day of light or none
// included), or the light controller's minutes, which may start before or after the range,
// cover only part of it, or lie off the minute grid.
LightPhases RandomPhases(zfstest::Random& random, const MinuteRange& range, std::string& name) {
  switch (random.Below(3)) {
    case 0:
      name = "no phases";
      return LightPhases{};
    case 1: {
      const std::int64_t lightsOn = random.Below(2) == 0 ? random.Below<std::int64_t>(24) * 3600 : random.Below(kDay);
      const std::int64_t choices[] = {0, kDay, 12 * 3600, random.Below(kDay + 1)};
      const std::int64_t light = choices[random.Below(4)];
      name = "declared " + std::to_string(lightsOn) + " for " + std::to_string(light);
      return LightPhases::Declared(lightsOn, light);
    }
    default: {
      std::int64_t first = range.firstEnd + (random.Below<std::int64_t>(600) - 300) * kMinute;
      if (random.Below(5) == 0) first += 1 + random.Below<std::int64_t>(59);
      std::vector<signed char> states(1 + random.Below<std::size_t>(6000));
      signed char state = 0;
      for (signed char& minute : states) {
        if (random.Below(300) == 0) state = static_cast<signed char>(1 - state);
        minute = random.Below(10) == 0 ? -1 : state;
      }
      name = "light controller from " + std::to_string(first) + ", " + std::to_string(states.size()) + " minutes";
      return LightPhases::FromMinutes(first, std::move(states));
    }
  }
}

TEST(RhythmReference, RandomMinuteStreamsGiveThePlainFigures) {
  zfstest::Random random(21);
  const std::int64_t cellLengths[] = {300, 600, 1800, 3600};
  for (int round = 0; round < 300; ++round) {
    // Ranges start at any minute of the day and last from a few minutes to four days.
    const std::int64_t firstEnd = kJan1 + (1 + random.Below<std::int64_t>(3 * 1440)) * kMinute;
    const std::size_t count = 1 + random.Below<std::size_t>(random.Below(4) == 0 ? 30 : 4 * 1440);
    const MinuteRange range{firstEnd, firstEnd + static_cast<std::int64_t>(count - 1) * kMinute};
    const std::int64_t cellSeconds = cellLengths[random.Below(4)];
    std::string phasesName;
    const LightPhases phases = RandomPhases(random, range, phasesName);
    const Minutes minutes = RandomMinutes(random, count);
    // Steps a minute apart but for some (over one in ten in a fifth of the rounds).
    ReadingSteps steps{.readings = 1 + random.Below<std::int64_t>(2000), .medianStep = 60};
    steps.steps = steps.readings - 1;
    steps.longSteps = random.Below(5) == 0 ? steps.steps / 2 : steps.steps / 20;
    SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(count) + " minutes, cells of " +
                 std::to_string(cellSeconds) + " s, " + phasesName);

    RhythmCollector collector(range, cellSeconds, phases);
    for (std::size_t at = 0; at < minutes.size(); ++at) {
      collector.Minute(range.firstEnd + static_cast<std::int64_t>(at) * kMinute, minutes[at] ? &*minutes[at] : nullptr);
    }
    reporttest::ExpectSameFigures(collector.Finish(steps), PlainRhythm(range, cellSeconds, phases, minutes, steps));
    if (HasFailure()) return;
  }
}

// Runs of quiet minutes across the bins of the day and the phases, counted a stretch at a
// time, against the minutes asked one by one.
TEST(RhythmReference, LitMinutesOfARunAreThoseAskedOneByOne) {
  zfstest::Random random(7);
  for (int round = 0; round < 2000; ++round) {
    const MinuteRange range{kJan1 + kMinute, kJan1 + 2 * kDay};
    std::string name;
    const LightPhases phases = RandomPhases(random, range, name);
    const std::int64_t firstEnd = kJan1 + random.Below<std::int64_t>(3 * 1440) * kMinute;
    const std::int64_t count = random.Below<std::int64_t>(random.Below(2) == 0 ? 20 : 5000);
    std::int64_t lit = 0;
    for (std::int64_t minute = 0; minute < count; ++minute) lit += phases.IsLightMinute(firstEnd + minute * kMinute);
    ASSERT_EQ(phases.LitMinutes(firstEnd, count), lit) << name << ", from " << firstEnd << " for " << count;
  }
}

}  // namespace
