#include "report/monitor_rhythm.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kMinute = 60;

std::int64_t DayStart(std::int64_t seconds) { return seconds - SecondOfDay(seconds); }

}  // namespace

RhythmCollector::RhythmCollector(const MinuteRange& range, std::int64_t cellSeconds, const LightPhases& phases)
    : range_(range), phases_(phases) {
  rhythm_.cellSeconds = cellSeconds;
  rhythm_.cellsPerDay = static_cast<int>(kDay / cellSeconds);
  // Cells start at the lights-on time as well as at whole multiples of their length, so that
  // the average day from lights-on is made of whole cells.
  const std::int64_t firstStart = range.firstEnd - kMinute;
  rhythm_.gridStart = DayStart(firstStart) + phases.LightsOn() % cellSeconds;
  if (rhythm_.gridStart > firstStart) rhythm_.gridStart -= kDay;
  const std::int64_t days = (range.lastEnd - rhythm_.gridStart + kDay - 1) / kDay;
  const std::size_t cells = static_cast<std::size_t>(days * rhythm_.cellsPerDay);
  rhythm_.cells.assign(cells, -1);
  cellMinutes_.assign(cells, 0);
  cellCounts_.assign(cells * kChannelCount, 0);
  dayBinMinutes_.assign(static_cast<std::size_t>(rhythm_.cellsPerDay), 0);
  dayBinAsleep_.assign(static_cast<std::size_t>(rhythm_.cellsPerDay) * kChannelCount, 0);
}

int RhythmCollector::CellOf(std::int64_t minuteEnd) const {
  return static_cast<int>((minuteEnd - kMinute - rhythm_.gridStart) / rhythm_.cellSeconds);
}

int RhythmCollector::DayBinOf(std::int64_t minuteEnd) const {
  return static_cast<int>(SecondOfDay(minuteEnd - kMinute - phases_.LightsOn()) / rhythm_.cellSeconds);
}

void RhythmCollector::Minute(std::int64_t minuteEnd, const ChannelCounts* counts) {
  if (counts == nullptr) {
    // A minute without readings is neither asleep nor awake: it ends every run.
    for (int channel = 0; channel < kChannelCount; ++channel) EndRun(channel);
    return;
  }
  ++rhythm_.minutesWithReadings;
  rhythm_.lastReading = minuteEnd;
  const std::size_t cell = static_cast<std::size_t>(CellOf(minuteEnd));
  ++cellMinutes_[cell];
  ++dayBinMinutes_[static_cast<std::size_t>(DayBinOf(minuteEnd))];
  // Counts of 0 come and go at random in active channels, so the steps of a channel are
  // chosen by masks (all bits set or none) rather than branches on the count; only a run
  // long enough for sleep ends through EndRun.
  std::int64_t* const cellCounts = cellCounts_.data() + cell * kChannelCount;
  for (int channel = 0; channel < kChannelCount; ++channel) {
    const std::int64_t count = (*counts)[channel];
    cellCounts[channel] += count;  // a channel's total is the sum of its cells, made at the end
    const std::int64_t run = runLength_[channel];
    const std::int64_t zero = -static_cast<std::int64_t>(count == 0);
    // A count after a run of at least kSleepRunMinutes zero minutes: below 0 only then, so
    // that the one branch is on a rare event.
    if (((kSleepRunMinutes - 1 - run) & ~zero) < 0) EndRun(channel);
    const std::int64_t outsideRun = -static_cast<std::int64_t>(run == 0);
    const std::int64_t positive = -static_cast<std::int64_t>(count > 0);
    // A run's start is set at every minute outside a run; only a zero minute then keeps it.
    runStart_[channel] = (minuteEnd & outsideRun) | (runStart_[channel] & ~outsideRun);
    runLength_[channel] = (run + 1) & zero;
    lastCount_[channel] = (minuteEnd & positive) | (lastCount_[channel] & ~positive);
  }
}

void RhythmCollector::EndRun(int channel) {
  const std::int64_t length = runLength_[channel];
  runLength_[channel] = 0;
  if (length < kSleepRunMinutes) return;
  ChannelRhythm& rhythm = rhythm_.channels[channel];
  rhythm.asleep += length;
  for (std::int64_t minute = 0; minute < length; ++minute) {
    const std::int64_t end = runStart_[channel] + minute * kMinute;
    if (phases_.Known()) ++(phases_.IsLightMinute(end) ? rhythm.asleepLight : rhythm.asleepDark);
    ++dayBinAsleep_[static_cast<std::size_t>(channel * rhythm_.cellsPerDay + DayBinOf(end))];
  }
}

MonitorRhythm RhythmCollector::Finish(bool sleepShown) {
  for (int channel = 0; channel < kChannelCount; ++channel) {
    EndRun(channel);
    if (lastCount_[channel] != kNoCount) rhythm_.channels[channel].lastCount = lastCount_[channel];
  }
  for (std::size_t cell = 0; cell < cellMinutes_.size(); ++cell) {
    for (int channel = 0; channel < kChannelCount; ++channel) {
      rhythm_.channels[channel].counts += cellCounts_[cell * kChannelCount + static_cast<std::size_t>(channel)];
    }
  }
  rhythm_.sleepShown = sleepShown;
  std::vector<int> live;
  for (int channel = 0; channel < kChannelCount; ++channel) {
    ChannelRhythm& rhythm = rhythm_.channels[channel];
    rhythm.dead = !rhythm.lastCount || !rhythm_.lastReading || *rhythm.lastCount <= *rhythm_.lastReading - kDay;
    if (!sleepShown) rhythm.asleep = rhythm.asleepLight = rhythm.asleepDark = 0;
    if (!rhythm.dead) live.push_back(channel);
  }
  const std::size_t cells = cellMinutes_.size();
  const auto perDay = static_cast<std::size_t>(rhythm_.cellsPerDay);
  std::vector<double> sum(perDay, 0), squares(perDay, 0), days(perDay, 0);
  for (std::size_t cell = 0; cell < cells; ++cell) {
    if (cellMinutes_[cell] == 0 || live.empty()) continue;
    double total = 0;
    for (const int channel : live) total += static_cast<double>(cellCounts_[cell * kChannelCount + channel]);
    const double mean = total / static_cast<double>(live.size());
    rhythm_.cells[cell] = mean;
    const std::int64_t start = rhythm_.gridStart + static_cast<std::int64_t>(cell) * rhythm_.cellSeconds;
    const std::size_t bin = static_cast<std::size_t>(DayBinOf(start + kMinute));
    sum[bin] += mean;
    squares[bin] += mean * mean;
    days[bin] += 1;
  }
  rhythm_.dayMean.assign(perDay, -1);
  rhythm_.daySpread.assign(perDay, -1);
  rhythm_.sleepShare.assign(perDay, -1);
  for (std::size_t bin = 0; bin < perDay; ++bin) {
    if (days[bin] > 0) {
      const double mean = sum[bin] / days[bin];
      rhythm_.dayMean[bin] = mean;
      rhythm_.daySpread[bin] = std::sqrt(std::max(0.0, squares[bin] / days[bin] - mean * mean));
    }
    if (!sleepShown || live.empty() || dayBinMinutes_[bin] == 0) continue;
    std::int64_t asleep = 0;
    for (const int channel : live) asleep += dayBinAsleep_[channel * perDay + bin];
    rhythm_.sleepShare[bin] = static_cast<double>(asleep) /
                              static_cast<double>(dayBinMinutes_[bin] * static_cast<std::int64_t>(live.size()));
  }
  return std::move(rhythm_);
}

bool ReadingsCloseEnoughForSleep(const MinuteFindings& findings) {
  return findings.nearGaps > 0 && findings.nearGaps >= findings.farGaps;
}
