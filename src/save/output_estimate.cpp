/*
 * Estimates the bytes a save writes in each output mode. EstimateOutputBytes clamps a negative
 * monitor count to zero and passes the work to the estimate named in the mode's row. Each mode
 * multiplies its file count, bin count and per-line byte figure using saturating arithmetic, so a
 * huge product stays at the largest value instead of wrapping.
 */
#include "save/output_estimate.h"

#include <algorithm>

#include "model/checked_math.h"
#include "model/monitor_format.h"
#include "save/output_modes.h"

namespace {

constexpr std::uint64_t kFilesPerMonitor = kTubeCount;  // tube files, or as many channel files
// kFilesPerMonitor stands for both tube and channel files, which is only right while the two
// counts are equal.
static_assert(kTubeCount == kChannelCount);

// Estimates saturate at the largest value instead of overflowing.
std::uint64_t Times(std::uint64_t a, std::uint64_t b) { return SaturatingUnsignedMultiply(a, b); }
std::uint64_t Plus(std::uint64_t a, std::uint64_t b) { return SaturatingUnsignedAdd(a, b); }

std::uint64_t Bins(const SaveContext& context) {
  // A bin count of zero or below counts as one bin, so an estimate never drops to zero because of
  // the bins.
  return static_cast<std::uint64_t>(std::max<std::int64_t>(context.binCount, 1));
}

std::uint64_t MonitorLine(const SaveContext& context) {
  std::size_t longestType = 0;
  for (const std::string& type : context.types) longestType = std::max(longestType, type.size());
  // Lines are as wide as the fixed estimate plus the longest type name, so every line is counted
  // at its widest.
  return kEstimatedMonitorLineBytes + longestType;
}

}  // namespace

std::uint64_t EstimateOutputBytes(const SaveContext& context, int monitors, bool lightController) {
  const std::uint64_t monitorCount = static_cast<std::uint64_t>(std::max(monitors, 0));
  return ModeRow(context.mode).estimateBytes(context, monitorCount, lightController);
}

std::uint64_t EstimateMonitorFileBytes(const SaveContext& context, std::uint64_t monitors, bool lightController) {
  // Example: 2 monitors with the light controller, 3 types and 10 bins give 3 files of 10 × 3
  // lines each.
  const std::uint64_t files = Plus(monitors, lightController ? 1 : 0);
  const std::uint64_t rows = std::max<std::uint64_t>(context.types.size(), 1);
  return Times(files, Times(Times(Bins(context), rows), MonitorLine(context)));
}

// The light controller is not counted, since tube mode's row does not save its file.
std::uint64_t EstimateTubeFileBytes(const SaveContext& context, std::uint64_t monitors, bool /*lightController*/) {
  // Every tube file is written while its monitor runs, even one removed at the end.
  return Times(Times(monitors, kFilesPerMonitor), Times(Bins(context), MonitorLine(context)));
}

std::uint64_t EstimateChannelFileBytes(const SaveContext& context, std::uint64_t monitors, bool lightController) {
  const std::uint64_t bins = Bins(context);
  const std::uint64_t channelFile = Plus(kEstimatedChannelHeaderBytes, Times(bins, kEstimatedChannelLineBytes));
  const std::uint64_t lightFile = Plus(kEstimatedChannelHeaderBytes, Times(bins, kEstimatedLightLineBytes));
  // Each monitor has kFilesPerMonitor channel files, and the light controller adds one file of
  // light lines.
  return Plus(Times(Times(monitors, kFilesPerMonitor), channelFile), lightController ? lightFile : 0);
}
