#include "run/monitor_range.h"

MonitorRange ResolveMonitorRange(MonitorRange range) {
  if (range.max < range.min) {
    range.max = range.min;
  }
  return range;
}
