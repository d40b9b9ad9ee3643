#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "save/input_sample.h"
#include "save/save_context.h"

// An estimate of the bytes a save writes, to refuse a save that cannot fit before it writes
// anything, and to let every save through that does. It follows the data at hand: each
// monitor file's sample (InputSample) tells which bins get readings (its time span and
// spacing against the bin range), how many readings a bin sums, and how wide the numbers of
// its lines are; bins without readings are lines of zeros, whose length is known. A save
// whose disk still fills ends with "Save error" and leaves every file whole.

// The settings that shape the output besides the context's mode, types and bin count.
struct EstimateSettings {
  std::int64_t startTime = 0;  // end of the first bin
  std::int64_t updateInt = 60;
  bool extraSum = true;
  bool typeInColumn8 = true;
  // Monitors whose files are written at the same time: tube files of tubes without lines
  // take room until their monitor ends.
  std::size_t workers = 1;
};

// One monitor with an input file, 1..120 or the light controller.
struct MonitorInput {
  int monitor = 1;
  InputSample sample;
};

// The bytes the whole save writes, with a margin of a tenth; saturates at the largest
// value instead of overflowing.
std::uint64_t EstimateOutputBytes(const SaveContext& context, const EstimateSettings& settings,
                                  const std::vector<MonitorInput>& inputs);

// The estimate of each mode, which the table of modes names; in bytes, unrounded.
double EstimateMonitorFileBytes(const SaveContext& context, const EstimateSettings& settings,
                                const std::vector<MonitorInput>& inputs);
double EstimateTubeFileBytes(const SaveContext& context, const EstimateSettings& settings,
                             const std::vector<MonitorInput>& inputs);
double EstimateChannelFileBytes(const SaveContext& context, const EstimateSettings& settings,
                                const std::vector<MonitorInput>& inputs);
