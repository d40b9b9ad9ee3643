#pragma once

#include <cstdint>
#include <vector>

#include "report/report_layout.h"
#include "save/bin_tables.h"
#include "save/bin_writer.h"

// What one monitor file put into the columns of a report: per column the summed counts of
// each channel (row 0 of the save's bins, so a column of one bin equals that bin's line in
// a saved monitor file), the readings and error readings added, and for the light
// controller how many bins with readings had a light on. Memory is per column, never per
// reading or per bin.
class ActivityGrid {
 public:
  explicit ActivityGrid(int columns = 0);

  int Columns() const { return columns_; }
  std::int64_t Count(int channel, int column) const { return counts_[Index(channel, column)]; }
  std::int64_t Readings(int column) const { return readings_[column]; }
  std::int64_t ErrorReadings(int column) const { return errorReadings_[column]; }
  std::int64_t Bins(int column) const { return bins_[column]; }  // bins with readings
  std::int64_t LitBins(int column) const { return litBins_[column]; }
  // The largest count of any cell with readings; 0 when there is none.
  std::int64_t MaxCount() const;

  // Adds one completed bin: n readings of which errors were error readings, and the bin's
  // row (channels at indexes 10..41). A bin without readings adds nothing.
  void AddBin(int column, std::int64_t readings, std::int64_t errors, const TableRow& row);

 private:
  std::size_t Index(int channel, int column) const {
    return static_cast<std::size_t>(channel) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column);
  }

  int columns_;
  std::vector<std::int64_t> counts_;  // kChannelCount rows of columns_
  std::vector<std::int64_t> readings_;
  std::vector<std::int64_t> errorReadings_;
  std::vector<std::int64_t> bins_;
  std::vector<std::int64_t> litBins_;
};

// Receives the bins of the save's bin loop into a grid. It learns each bin's readings and
// error readings from the tally that the loop counts them in, which must be the tally given
// to the same BinMonitorFile call (it counts a bin's readings before handing the bin over).
class GridBinWriter final : public BinWriter {
 public:
  GridBinWriter(const ReportLayout& layout, const SaveTally& tally, ActivityGrid& grid)
      : layout_(layout), tally_(tally), grid_(grid) {}
  Status WriteBin(std::int64_t binEnd, const BinTable& bin) override;

 private:
  const ReportLayout& layout_;
  const SaveTally& tally_;
  ActivityGrid& grid_;
  std::int64_t readingsSeen_ = 0;
  std::int64_t errorsSeen_ = 0;
};

// The channels (0-based) without a count over the columns that end within the last 24
// hours of the layout (all of them when it is shorter): none of their cells with readings
// holds a count above 0. recentReadings tells whether any of those columns had readings;
// without them no channel is listed.
struct QuietChannels {
  std::vector<int> channels;
  bool recentReadings = false;
};
QuietChannels FindQuietChannels(const ActivityGrid& grid, const ReportLayout& layout);
