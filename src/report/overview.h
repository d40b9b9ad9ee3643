#pragma once

#include <cstdint>
#include <string>

#include "report/activity_report.h"

// What the overview shows of one channel of a monitor.
enum class ChannelState {
  kNoReadings,     // the file could not be read, or no reading of the drawn type fell in the report
  kDead,           // no count in the 24 hours up to the monitor's last reading
  kSleepNotShown,  // alive, but the readings do not support sleep by the five-minute rule
  kSleep,          // alive, with its sleep a day
};

struct ChannelGlance {
  ChannelState state = ChannelState::kNoReadings;
  double sleepMinutesPerDay = 0;  // kSleep only: minutes asleep per day of minutes with readings
};

// The state of channel (0-based) of a numbered monitor's file in a report.
ChannelGlance GlanceAtChannel(const MonitorActivity& file, int channel);

// The step of the overview's sleep scale that minutes asleep a day fall in: kSleepSteps
// steps of kSleepStepHours each, from 0 up; a day's full 1440 minutes fall in the last.
inline constexpr int kSleepSteps = 8;
inline constexpr int kSleepStepHours = 3;
int SleepStep(double minutesPerDay);

// The colour (0xRRGGBB) of a channel in the overview: its state's, or its sleep step's.
std::uint32_t GlanceRgb(const ChannelGlance& glance);

// Where the overview puts the strip of the index-th numbered monitor: strips run down a
// column of kOverviewColumnStrips, then on in the next column. In each column's picture a
// strip is kStripPixelRows pixel rows, the first kStripCellRows of them its cells (a pixel
// column per channel, channel 1 at the left), the rest white between strips.
inline constexpr int kOverviewColumnStrips = 24;
inline constexpr int kStripPixelRows = 5;
inline constexpr int kStripCellRows = 4;
struct StripPlace {
  int column = 0;
  int row = 0;
};
StripPlace PlaceOfStrip(int index);

// Appends the overview of a report to its page: a <div class="overview"> with a title, a
// legend and an SVG figure of one strip per numbered monitor: its label and its channels'
// colours (GlanceRgb) in a PNG picture per column of strips (<image class="ostrips">),
// under a link to the monitor's section ("#M<n>") whose title counts its channels by state.
// A monitor with error readings in its span has a red label. Only texts of its own and
// numbers, nothing of a file's text. Throws std::bad_alloc when memory runs out.
void AppendOverview(std::string& page, const ActivityReport& report);

// The CSS rules of the overview's classes.
std::string OverviewStyle();
