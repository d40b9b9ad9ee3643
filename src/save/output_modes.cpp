#include "save/output_modes.h"

#include <array>

#include "model/monitor_format.h"
#include "save/channel_writer.h"
#include "save/monitor_writer.h"
#include "save/output_estimate.h"
#include "save/tube_writer.h"

namespace {

// Tube mode fills rows 0 to 32: row t is tube t, and row 0 (lines without a tube number)
// is added but not written. Channel mode writes the channels of row 0 alone.
constexpr std::array<OutputModeRow, 3> kModes = {{
    {.mode = OutputMode::Monitor,
     .word = "Monitor",
     .activeRows = 0,
     .rowsByType = true,
     .takesLightController = true,
     .lightName = "LC",
     .numberedMark = "",
     .makeWriter = MakeMonitorFileWriter,
     .estimateBytes = EstimateMonitorFileBytes},
    {.mode = OutputMode::Tube,
     .word = "Tube",
     .activeRows = kTubeCount + 1,
     .rowsByType = false,
     .takesLightController = false,
     .lightName = "LC",
     .numberedMark = "T",
     .makeWriter = MakeTubeFileWriter,
     .estimateBytes = EstimateTubeFileBytes},
    {.mode = OutputMode::Channel,
     .word = "Channel",
     .activeRows = 1,
     .rowsByType = false,
     .takesLightController = true,
     .lightName = "DayLight",
     .numberedMark = "C",
     .makeWriter = MakeChannelFileWriter,
     .estimateBytes = EstimateChannelFileBytes},
}};

}  // namespace

const OutputModeRow& ModeRow(OutputMode mode) {
  for (const OutputModeRow& row : kModes) {
    if (row.mode == mode) return row;
  }
  return kModes.front();
}
