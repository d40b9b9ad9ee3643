#pragma once

#include <cstddef>
#include <string>

#include "report/light_phases.h"
#include "report/monitor_rhythm.h"

// Appends a monitor's rhythm and sleep figures to a page: the channels without a count in
// the last 24 hours with the time of their last count; a double-plotted actogram of the
// monitor's own days (see actogram_figure.h); the average day from lights-on (<svg class="avgday">, mean line and a
// band of one standard deviation over the days); and, when the readings allow it, the share of minutes asleep by time
// of day and each channel's sleep per day in the light and in the dark (<svg class="sleep">), else a line that says why
// sleep is not shown. The charts' value axes end at round numbers (RoundAxisMaximum).
void AppendRhythmFigures(std::string& page, const MonitorRhythm& rhythm, const LightPhases& phases);

// Room enough for what AppendRhythmFigures writes for a rhythm, so that a page can make
// room for its figures at once instead of growing.
std::size_t RhythmFiguresRoom(const MonitorRhythm& rhythm);

// A day of minutes.
inline constexpr double kMinutesPerDay = 1440.0;
