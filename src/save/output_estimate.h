#pragma once

#include <cstdint>

#include "save/save_context.h"

// A generous estimate of the bytes a save writes, to refuse a save that cannot fit before
// it writes anything: bins x files x a line length per mode. The line lengths lie well
// above what recordings give (monitor lines of about 100 to 140 bytes), so a save that
// passes the estimate rarely runs out of room; one that still does ends with "Save error".
//
// monitors counts the monitors from 1 to 120 that have an input file; lightController says
// whether the light controller's file is saved too (never in Tube mode). Uses the context's
// mode, types and binCount. Saturates at the largest value instead of overflowing.
std::uint64_t EstimateOutputBytes(const SaveContext& context, int monitors, bool lightController);

// The estimate of each mode, which the table of modes names: monitors from 1 to 120 as above.
std::uint64_t EstimateMonitorFileBytes(const SaveContext& context, std::uint64_t monitors, bool lightController);
std::uint64_t EstimateTubeFileBytes(const SaveContext& context, std::uint64_t monitors, bool lightController);
std::uint64_t EstimateChannelFileBytes(const SaveContext& context, std::uint64_t monitors, bool lightController);

// Line lengths the estimate assumes, line end included.
inline constexpr std::uint64_t kEstimatedMonitorLineBytes = 192;  // plus the type text in column 8
inline constexpr std::uint64_t kEstimatedChannelLineBytes = 16;
inline constexpr std::uint64_t kEstimatedLightLineBytes = 32;
inline constexpr std::uint64_t kEstimatedChannelHeaderBytes = 128;
