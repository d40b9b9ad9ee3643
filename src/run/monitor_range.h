#pragma once

// The monitors a pass covers, first to last.
struct MonitorRange {
  int min = 0;
  int max = 0;
};

// A range whose last monitor lies below its first becomes the first monitor alone: the
// Max popup follows the Min popup.
MonitorRange ResolveMonitorRange(MonitorRange range);
