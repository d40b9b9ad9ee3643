#pragma once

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

// Appends the overview of a report to its page: a <div class="overview"> with a legend and
// one strip per numbered monitor (its label, a link to its section "#M<n>", and one cell
// <i class="..."> per channel, 1 to 32 from left to right) coloured by the channel's state or
// else by its step of sleep a day; a monitor with error readings in its span has its strip
// marked ("oerr"). Only texts of its own and numbers; nothing of a file's text.
void AppendOverview(std::string& page, const ActivityReport& report);

// The CSS rules of the overview's classes.
std::string OverviewStyle();
