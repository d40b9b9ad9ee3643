#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "analysis/channel_step.h"
#include "analysis/sleep_rule.h"
#include "model/monitor_format.h"
#include "report/light_phases.h"
#include "report/minute_reader.h"
#include "report/sleep_support.h"

// The rhythm and sleep of one channel over a report's minutes.
struct ChannelRhythm {
  std::int64_t counts = 0;                // summed over every minute
  std::int64_t asleep = 0;                // minutes asleep by the five-minute rule
  std::int64_t asleepLight = 0;           // of those, in the light phase
  std::int64_t asleepDark = 0;            // and in the dark phase
  std::optional<std::int64_t> lastCount;  // end of the last minute with a count above 0
  bool dead = false;                      // no count in the 24 hours up to the monitor's last minute with a reading
};

// The rhythm figures of one monitor. Cells are the actogram's bins: cellSeconds long, the
// first one starting at gridStart (a day's start shifted so that cells also start at the
// lights-on time), cellsPerDay to a day.
struct MonitorRhythm {
  std::int64_t minutesWithReadings = 0;
  std::optional<std::int64_t> lastReading;  // end of the last minute with a reading
  ReadingSteps steps;                       // the spacing of its readings, as the sleep rule reads it
  bool sleepShown = false;                  // the readings support sleep (JudgeSleepSupport): the sleep figures hold
  std::array<ChannelRhythm, kChannelCount> channels{};
  std::int64_t gridStart = 0;
  std::int64_t cellSeconds = 1800;
  int cellsPerDay = 48;
  // Per cell: the mean count of the channels not dead; below 0 for a cell without readings
  // (or a monitor whose channels are all dead).
  std::vector<double> cells;
  // Per bin of the day from lights-on (cellsPerDay of them): the mean and the standard
  // deviation over the days of the cells' values, each cell's value taken for its whole
  // length (its mean per minute with readings) and weighed by its minutes with readings;
  // and the share of the live channels'
  // minutes with readings that were asleep; below 0 where there is nothing to show.
  std::vector<double> dayMean;
  std::vector<double> daySpread;
  std::vector<double> sleepShare;
  int Days() const { return cellsPerDay > 0 ? static_cast<int>(cells.size()) / cellsPerDay : 0; }
};

// Collects the minutes of one monitor into its rhythm figures. Memory is per cell and per
// channel, never per minute or per reading.
class RhythmCollector final : public MinuteSink {
 public:
  // range: the report's minutes, fewer than 2^31 of them; phases must outlive the collector.
  RhythmCollector(const MinuteRange& range, std::int64_t cellSeconds, const LightPhases& phases);
  // Every minute of the range in time order, from the first on, as a MinuteSink is given them.
  void Minute(std::int64_t minuteEnd, const ChannelCounts* counts) override;
  // Ends the open sleep runs and makes the figures. steps: the spacing of the readings
  // (its longestStretch is the collector's own); where it does not support sleep
  // (JudgeSleepSupport) the sleep figures are left at 0.
  MonitorRhythm Finish(ReadingSteps steps);

 private:
  // Counts a run of length quiet minutes (at least kSleepRunMinutes) whose last one ends at lastEnd.
  void EndRun(int channel, std::int64_t length, std::int64_t lastEnd);
  // EndRun for each channel whose run in ended is not 0.
  void EndRuns(const EndedRuns& ended, std::int64_t lastEnd);
  // Ends every channel's run after the minute ending at lastEnd: at a minute without
  // readings, and at the end.
  void EndAllRuns(std::int64_t lastEnd);
  // The steps of Finish, in its order.
  // Sets each channel's last minute with a count.
  void SetLastCounts();
  // Sums each channel's counts over the cells.
  void SumChannelCounts();
  // Records the readings' spacing with the longest stretch, whether it supports sleep, and
  // clears the sleep figures where it does not.
  void JudgeSleep(ReadingSteps steps);
  // Marks the channels dead without a count in the last 24 hours with readings; returns the others.
  std::vector<int> MarkDeadChannels();
  // The cells' means over the live channels, and the average day's mean and spread.
  void FillCellsAndAverageDay(const std::vector<int>& live);
  // The share of the live channels' minutes asleep per bin of the day, where sleep is shown.
  void FillSleepShare(const std::vector<int>& live);
  // Points cell_ and dayBin_ at the minute ending at minuteEnd.
  void FindBins(std::int64_t minuteEnd);
  // The minute ending at minuteEnd counted from the range's first.
  std::int32_t MinuteOf(std::int64_t minuteEnd) const;
  int CellOf(std::int64_t minuteEnd) const;
  int DayBinOf(std::int64_t minuteEnd) const;

  const MinuteRange range_;
  const LightPhases& phases_;
  MonitorRhythm rhythm_;
  std::vector<std::int64_t> cellMinutes_;  // minutes with readings per cell
  std::vector<std::int64_t> cellCounts_;   // per cell, per channel (a minute's counts lie together)
  std::vector<std::int64_t> dayBinMinutes_;
  std::vector<std::int64_t> dayBinAsleep_;  // per channel, per bin of the day
  // The cell and the bin of the day of the minutes whose start lies in [binsFrom_, binsTo_):
  // minutes come in order, so both are found again only when a minute leaves that span.
  std::int64_t binsFrom_ = 0;
  std::int64_t binsTo_ = 0;
  std::size_t cell_ = 0;
  std::size_t dayBin_ = 0;
  // A run's minutes are those before the minute in hand, which come one after another.
  ChannelSteps steps_;
  std::int64_t previousEnd_ = 0;  // end of the minute handed over before the one in hand
  std::int64_t stretch_ = 0;      // consecutive minutes with readings up to the one in hand
  std::int64_t longestStretch_ = 0;
};
