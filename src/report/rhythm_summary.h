#pragma once

#include <string>

#include "report/activity_report.h"

// The summary table written beside a report's page, as CSV with a header line and "\n"
// line ends: one row per channel of each numbered monitor with the columns monitor,
// channel, days (minutes with readings / 1440), counts_per_day, sleep_min_per_day,
// sleep_light_min_per_day, sleep_dark_min_per_day (the two add up to sleep_min_per_day),
// last_count (the date and time text of the last minute with a count) and dead (yes or
// no), repeated_lines (lines of the drawn type after the first of their time stamp,
// whatever their tube, merged into its reading) and remark ("tube lines only" for a file
// whose lines of the drawn type are all tube lines, "readings too sparse for sleep" where
// the readings do not support sleep, else empty). A figure that cannot be given is empty:
// the sleep columns where the readings do not support sleep, the light and dark ones
// without a light regime, the per-day ones without readings, every figure of a file that
// could not be read or holds only tube lines.
std::string RhythmSummaryCsv(const ActivityReport& report);
