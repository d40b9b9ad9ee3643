/*
 * Settles a Min/Max monitor range and lists the monitors a pass takes.
 */
#include "run/monitor_range.h"

#include <algorithm>

#include "model/monitor_format.h"

MonitorRange ResolveMonitorRange(MonitorRange range) {
  if (range.max < range.min) {
    range.max = range.min;
  }
  return range;
}

std::vector<int> PassMonitors(std::int64_t first, std::int64_t last, bool withLightController) {
  std::vector<int> monitors;
  // The loop starts at 1 or later and stops at kMonitorCount or earlier, so ends out of range are
  // clipped and a reversed range gives no numbered monitor.
  for (std::int64_t monitor = std::max<std::int64_t>(first, 1); monitor <= std::min<std::int64_t>(last, kMonitorCount);
       ++monitor) {
    monitors.push_back(static_cast<int>(monitor));
  }
  if (withLightController) monitors.push_back(kLightControllerMonitor);
  return monitors;
}
