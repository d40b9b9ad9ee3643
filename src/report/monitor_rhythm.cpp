/*
 * Turns one monitor's minutes, handed over in time order, into its rhythm figures. Each minute
 * with readings counts toward its actogram cell and its bin of the day, which FindBins caches for
 * a span. Its counts go through StepChannels, which adds them to the cell and reports which
 * channels' quiet runs ended. Ended runs of at least kSleepRunMinutes are spread over the day's
 * bins and split by light phase. Finish runs its steps in a fixed order because later steps read
 * earlier results: sleep share needs sleepShown and the live channels, and dead marking needs last
 * counts.
 */
#include "report/monitor_rhythm.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "model/checked_math.h"

namespace {

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kMinute = 60;

// The midnight at or before seconds; for -100 it is -86400, since SecondOfDay never goes negative.
std::int64_t DayStart(std::int64_t seconds) { return seconds - SecondOfDay(seconds); }

}  // namespace

RhythmCollector::RhythmCollector(const MinuteRange& range, std::int64_t cellSeconds, const LightPhases& phases)
    : range_(range), phases_(phases) {
  rhythm_.cellSeconds = cellSeconds;
  // cellSeconds must be above 0; 1800 gives 48 cells.
  rhythm_.cellsPerDay = static_cast<int>(kDay / cellSeconds);
  // Cells start at the lights-on time as well as at whole multiples of their length, so that
  // the average day from lights-on is made of whole cells.
  const std::int64_t firstStart = range.firstEnd - kMinute;
  // gridStart shares lights-on's offset within a cell. Lights-on at 25800 with 1800-second cells
  // gives 600, so gridStart is 600 s after midnight; a first minute starting at 300 s moves it
  // back one day.
  rhythm_.gridStart = DayStart(firstStart) + phases.LightsOn() % cellSeconds;
  if (rhythm_.gridStart > firstStart) rhythm_.gridStart -= kDay;
  // Rounding up makes the last minute's start fall inside the last cell.
  const std::int64_t days = (range.lastEnd - rhythm_.gridStart + kDay - 1) / kDay;
  const std::size_t cells = static_cast<std::size_t>(days * rhythm_.cellsPerDay);
  // -1 marks a cell without readings until FillCellsAndAverageDay.
  rhythm_.cells.assign(cells, -1);
  cellMinutes_.assign(cells, 0);
  cellCounts_.assign(cells * kChannelCount, 0);
  dayBinMinutes_.assign(static_cast<std::size_t>(rhythm_.cellsPerDay), 0);
  dayBinAsleep_.assign(static_cast<std::size_t>(rhythm_.cellsPerDay) * kChannelCount, 0);
}

std::int32_t RhythmCollector::MinuteOf(std::int64_t minuteEnd) const {
  return static_cast<std::int32_t>((minuteEnd - range_.firstEnd) / kMinute);
}

int RhythmCollector::CellOf(std::int64_t minuteEnd) const {
  // Cells are found by the minute's start: with gridStart 0 and 1800-second cells, the minute
  // ending at 1860 starts at 1800 and lies in cell 1.
  return static_cast<int>((minuteEnd - kMinute - rhythm_.gridStart) / rhythm_.cellSeconds);
}

int RhythmCollector::DayBinOf(std::int64_t minuteEnd) const {
  return static_cast<int>(SecondOfDay(minuteEnd - kMinute - phases_.LightsOn()) / rhythm_.cellSeconds);
}

void RhythmCollector::FindBins(std::int64_t minuteEnd) {
  const std::int64_t start = minuteEnd - kMinute;
  // The span starts empty at [0, 0), so the first minute always computes its bins.
  if (start >= binsFrom_ && start < binsTo_) return;
  const std::int64_t cellSeconds = rhythm_.cellSeconds;
  const int cell = CellOf(minuteEnd);
  const std::int64_t cellFrom = rhythm_.gridStart + cell * cellSeconds;
  // A bin of the day ends at its length or at the end of the day, whichever comes first.
  const std::int64_t intoDay = SecondOfDay(start - phases_.LightsOn());
  const std::int64_t dayBin = intoDay / cellSeconds;
  const std::int64_t dayBinFrom = start - (intoDay - dayBin * cellSeconds);
  // A bin that would run past the next lights-on is cut there.
  const std::int64_t dayBinTo = std::min(dayBinFrom + cellSeconds, start - intoDay + kDay);
  // A minute before the grid's start gets a span without it, so that it is never reused.
  binsFrom_ = std::max(cellFrom, dayBinFrom);
  // The span is the overlap of the cell and the day bin, so both stay fixed for every minute whose
  // start lies inside it.
  binsTo_ = std::min(cellFrom + cellSeconds, dayBinTo);
  cell_ = static_cast<std::size_t>(cell);
  dayBin_ = static_cast<std::size_t>(dayBin);
}

void RhythmCollector::Minute(std::int64_t minuteEnd, const ChannelCounts* counts) {
  // A run ended by this minute ends at the minute before it, so the previous end is kept before it
  // is overwritten.
  const std::int64_t lastEnd = previousEnd_;
  previousEnd_ = minuteEnd;
  if (counts == nullptr) {
    // A minute without readings is neither asleep nor awake: it ends every run.
    stretch_ = 0;
    EndAllRuns(lastEnd);
    return;
  }
  longestStretch_ = std::max(longestStretch_, ++stretch_);
  ++rhythm_.minutesWithReadings;
  rhythm_.lastReading = minuteEnd;
  FindBins(minuteEnd);
  ++cellMinutes_[cell_];
  ++dayBinMinutes_[dayBin_];
  // A channel's total is the sum of its cells, made at the end.
  EndedRuns ended;
  // The cell's count slots are passed so that this minute's counts are added to its cell.
  if (!StepChannels(MinuteOf(minuteEnd), static_cast<std::int32_t>(kSleepRunMinutes), counts->data(),
                    cellCounts_.data() + cell_ * kChannelCount, steps_, ended)) {
    // False means no channel's run ended at this minute.
    return;
  }
  EndRuns(ended, lastEnd);
}

void RhythmCollector::EndAllRuns(std::int64_t lastEnd) {
  EndedRuns ended;
  bool any = false;
  for (int channel = 0; channel < kChannelCount; ++channel) {
    const std::int32_t run = steps_.runLength[channel];
    // Runs shorter than kSleepRunMinutes are dropped, and every run restarts at 0.
    ended.length[channel] = run >= kSleepRunMinutes ? run : 0;
    any |= run >= kSleepRunMinutes;
    steps_.runLength[channel] = 0;
  }
  if (any) EndRuns(ended, lastEnd);
}

void RhythmCollector::EndRuns(const EndedRuns& ended, std::int64_t lastEnd) {
  // Only the rare runs long enough for sleep.
  for (int channel = 0; channel < kChannelCount; ++channel) {
    if (ended.length[channel] != 0) EndRun(channel, ended.length[channel], lastEnd);
  }
}

void RhythmCollector::EndRun(int channel, std::int64_t length, std::int64_t lastEnd) {
  ChannelRhythm& rhythm = rhythm_.channels[channel];
  rhythm.asleep += length;
  // For example, length 5 with lastEnd 600 gives firstEnd 360, covering the minutes ending at 360
  // through 600.
  const std::int64_t firstEnd = lastEnd - (length - 1) * kMinute;
  if (phases_.Known()) {
    const std::int64_t lit = phases_.LitMinutes(firstEnd, length);
    rhythm.asleepLight += lit;
    rhythm.asleepDark += length - lit;
  }
  // The run's minutes go to the bins of the day a stretch at a time: a stretch ends where
  // its bin ends, at its length or at the end of the day.
  std::int64_t* const bins = dayBinAsleep_.data() + static_cast<std::size_t>(channel * rhythm_.cellsPerDay);
  const std::int64_t cellSeconds = rhythm_.cellSeconds;
  // With 1800-second bins, a 3-minute run starting 1740 s into the day puts 1 minute in bin 0 and
  // 2 in bin 1.
  ForDayStretches(
      SecondOfDay(firstEnd - kMinute - phases_.LightsOn()), length,
      [&](std::int64_t intoDay) { return (intoDay / cellSeconds + 1) * cellSeconds; },
      [&](std::int64_t intoDay, std::int64_t minutes) { bins[intoDay / cellSeconds] += minutes; });
}

void RhythmCollector::SetLastCounts() {
  for (int channel = 0; channel < kChannelCount; ++channel) {
    const std::int32_t last = steps_.lastCount[channel];
    // A channel that never counted keeps lastCount empty, which MarkDeadChannels treats as dead.
    if (last != ChannelSteps::kNoMinute) rhythm_.channels[channel].lastCount = range_.firstEnd + last * kMinute;
  }
}

void RhythmCollector::SumChannelCounts() {
  for (std::size_t cell = 0; cell < cellMinutes_.size(); ++cell) {
    for (int channel = 0; channel < kChannelCount; ++channel) {
      std::int64_t& counts = rhythm_.channels[channel].counts;
      // Sums wrap, as the save's sums do.
      counts = WrappingAdd(counts, cellCounts_[cell * kChannelCount + static_cast<std::size_t>(channel)]);
    }
  }
}

void RhythmCollector::JudgeSleep(ReadingSteps steps) {
  steps.longestStretch = longestStretch_;
  rhythm_.steps = steps;
  rhythm_.sleepShown = JudgeSleepSupport(steps) == SleepSupport::kSupported;
  if (rhythm_.sleepShown) return;
  // FillSleepShare reads sleepShown too, so the sleep share is left at -1 as well.
  for (ChannelRhythm& rhythm : rhythm_.channels) rhythm.asleep = rhythm.asleepLight = rhythm.asleepDark = 0;
}

std::vector<int> RhythmCollector::MarkDeadChannels() {
  std::vector<int> live;
  for (int channel = 0; channel < kChannelCount; ++channel) {
    ChannelRhythm& rhythm = rhythm_.channels[channel];
    // A last reading at 100000 with a last count at 13600 is exactly a day apart and so dead.
    rhythm.dead = !rhythm.lastCount || !rhythm_.lastReading || *rhythm.lastCount <= *rhythm_.lastReading - kDay;
    if (!rhythm.dead) live.push_back(channel);
  }
  return live;
}

void RhythmCollector::FillCellsAndAverageDay(const std::vector<int>& live) {
  const auto perDay = static_cast<std::size_t>(rhythm_.cellsPerDay);
  // Weights in whole cells: a cell with readings in every minute weighs 1 and counts as it is.
  const std::int64_t cellMinutes = rhythm_.cellSeconds / kMinute;
  std::vector<double> sum(perDay, 0), squares(perDay, 0), days(perDay, 0);
  for (std::size_t cell = 0; cell < cellMinutes_.size(); ++cell) {
    // With no live channel every cell stays -1.
    if (cellMinutes_[cell] == 0 || live.empty()) continue;
    double total = 0;
    for (const int channel : live) total += static_cast<double>(cellCounts_[cell * kChannelCount + channel]);
    const double mean = total / static_cast<double>(live.size());
    rhythm_.cells[cell] = mean;
    const std::int64_t start = rhythm_.gridStart + static_cast<std::int64_t>(cell) * rhythm_.cellSeconds;
    const std::size_t bin = static_cast<std::size_t>(DayBinOf(start + kMinute));
    const bool whole = cellMinutes_[cell] >= cellMinutes;
    const double weight = whole ? 1.0 : static_cast<double>(cellMinutes_[cell]) / static_cast<double>(cellMinutes);
    // A 30-minute cell with readings in 15 minutes and a mean of 40 weighs 0.5 with value 80, so
    // it adds 40 to sum and 0.5 to days.
    const double value = whole ? mean : mean / weight;
    sum[bin] += weight * value;
    squares[bin] += weight * value * value;
    days[bin] += weight;
  }
  rhythm_.dayMean.assign(perDay, -1);
  rhythm_.daySpread.assign(perDay, -1);
  for (std::size_t bin = 0; bin < perDay; ++bin) {
    if (days[bin] <= 0) continue;
    const double mean = sum[bin] / days[bin];
    rhythm_.dayMean[bin] = mean;
    // This is the variance as the mean of squares less the squared mean, clamped at 0 against
    // rounding.
    rhythm_.daySpread[bin] = std::sqrt(std::max(0.0, squares[bin] / days[bin] - mean * mean));
  }
}

void RhythmCollector::FillSleepShare(const std::vector<int>& live) {
  const auto perDay = static_cast<std::size_t>(rhythm_.cellsPerDay);
  rhythm_.sleepShare.assign(perDay, -1);
  if (!rhythm_.sleepShown || live.empty()) return;
  for (std::size_t bin = 0; bin < perDay; ++bin) {
    if (dayBinMinutes_[bin] == 0) continue;
    std::int64_t asleep = 0;
    for (const int channel : live) asleep += dayBinAsleep_[channel * perDay + bin];
    // The denominator is the bin's minutes with readings times the number of live channels.
    rhythm_.sleepShare[bin] = static_cast<double>(asleep) /
                              static_cast<double>(dayBinMinutes_[bin] * static_cast<std::int64_t>(live.size()));
  }
}

MonitorRhythm RhythmCollector::Finish(ReadingSteps steps) {
  // Runs still open at the last minute are closed there.
  EndAllRuns(previousEnd_);
  SetLastCounts();
  SumChannelCounts();
  JudgeSleep(steps);
  const std::vector<int> live = MarkDeadChannels();
  FillCellsAndAverageDay(live);
  FillSleepShare(live);
  // rhythm_ is moved out, so Finish is meant to be called once.
  return std::move(rhythm_);
}
