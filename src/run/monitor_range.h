#pragma once

#include <cstdint>
#include <vector>

// The monitors a pass covers, first to last.
struct MonitorRange {
  int min = 0;
  int max = 0;
};

// A range whose last monitor lies below its first becomes the first monitor alone: the
// Max popup follows the Min popup.
MonitorRange ResolveMonitorRange(MonitorRange range);

// The monitors a pass takes, in the order it takes them: the numbered monitors from first
// to last that lie within 1..kMonitorCount, then the light controller when
// withLightController (a scan and a report always take it, a save in the modes that save
// it). A save's space estimate takes the same list, so that it counts what the save writes.
std::vector<int> PassMonitors(std::int64_t first, std::int64_t last, bool withLightController);
