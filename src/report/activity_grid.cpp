/*
 * Gathers the bins handed over by the save's bin loop into per-column totals. GridBinWriter turns
 * the loop's running tally into each bin's readings and errors and passes them, with the bin's row
 * 0, to AddBin. FindQuietChannels then reads the finished grid for channels without counts in the
 * last day. The counts of all channels share one vector, laid out channel by channel.
 */
#include "report/activity_grid.h"

#include <algorithm>

#include "model/checked_math.h"

ActivityGrid::ActivityGrid(int columns)
    : columns_(columns),
      counts_(static_cast<std::size_t>(columns) * kChannelCount, 0),
      readings_(columns, 0),
      errorReadings_(columns, 0),
      bins_(columns, 0),
      litBins_(columns, 0) {}

std::int64_t ActivityGrid::MaxCount() const {
  std::int64_t largest = 0;
  for (int channel = 0; channel < kChannelCount; ++channel) {
    for (int column = 0; column < columns_; ++column) largest = std::max(largest, Count(channel, column));
  }
  return largest;
}

void ActivityGrid::AddBin(int column, std::int64_t readings, std::int64_t errors, const TableRow& row) {
  // Bins without readings and columns out of range are dropped, so bins_ counts only bins with
  // readings, which the light band compares with litBins_.
  if (readings <= 0 || column < 0 || column >= columns_) return;
  // Counts are summed as the save's bin loop sums them: wrapping, never overflowing.
  readings_[column] = WrappingAdd(readings_[column], readings);
  errorReadings_[column] = WrappingAdd(errorReadings_[column], errors);
  ++bins_[column];
  bool lit = false;
  for (int channel = 0; channel < kChannelCount; ++channel) {
    const std::int64_t value = row[kFirstChannelColumn + channel];
    // A negative value lowers the sum but never lights the column.
    counts_[Index(channel, column)] = WrappingAdd(counts_[Index(channel, column)], value);
    if (channel < kLightChannels && value > 0) lit = true;  // a light on
  }
  if (lit) ++litBins_[column];
}

Status GridBinWriter::WriteBin(std::int64_t binEnd, const BinTable& bin) {
  // The tally is cumulative; the difference from the last bin seen is this bin's share: totals of
  // 1200 and then 1500 give 300 readings.
  const std::int64_t readings = tally_.readings - readingsSeen_;
  const std::int64_t errors = tally_.errors - errorsSeen_;
  readingsSeen_ = tally_.readings;
  errorsSeen_ = tally_.errors;
  // A binEnd whose column falls outside the grid adds nothing, yet the seen marks have already
  // advanced, so its readings are not carried into the next bin.
  grid_.AddBin(layout_.ColumnOfBinEnd(binEnd), readings, errors, bin[0]);
  return Status::Ok();
}

QuietChannels FindQuietChannels(const ActivityGrid& grid, const ReportLayout& layout) {
  constexpr std::int64_t kDay = 86400;
  // With a stop of 100000 the window starts at 13600: a column ending at 13600 is left out, one
  // ending at 13601 counts.
  const std::int64_t windowStart = layout.stopTime - kDay;
  std::vector<bool> counted(kChannelCount, false);
  QuietChannels quiet;
  for (int column = 0; column < grid.Columns(); ++column) {
    // Columns without readings are skipped, so a channel is not called quiet because of a gap.
    if (layout.ColumnEnd(column) <= windowStart || grid.Readings(column) == 0) continue;
    quiet.recentReadings = true;
    for (int channel = 0; channel < kChannelCount; ++channel) {
      if (grid.Count(channel, column) > 0) counted[channel] = true;
    }
  }
  // Without readings in the window no channel is listed, rather than all of them.
  if (!quiet.recentReadings) return quiet;
  for (int channel = 0; channel < kChannelCount; ++channel) {
    if (!counted[channel]) quiet.channels.push_back(channel);
  }
  return quiet;
}
