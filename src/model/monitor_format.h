#pragma once

// The shape of the monitor data files, named once: which monitors there are, the 42
// columns of a line and the 32 channels and tubes a monitor has.

// Monitors 1 to 120 are numbered monitors; the light controller follows them in every
// monitor loop as number 121.
inline constexpr int kMonitorCount = 120;
inline constexpr int kLightControllerMonitor = 121;

// Every line holds 42 columns. The files and the output number them from 1; the arrays of a
// parsed line and of the bin tables index them from 0, so column c of a file is index
// c - 1. The names below are those indexes.
inline constexpr int kColumnCount = 42;
inline constexpr int kIndexColumn = 0;   // column 1: the reading's index number
inline constexpr int kDateColumn = 1;    // column 2: date text, "12 Mar 15"
inline constexpr int kTimeColumn = 2;    // column 3: time text, "08:30:00"
inline constexpr int kStatusColumn = 3;  // column 4: monitor status, 1 when normal
inline constexpr int kExtraColumn = 4;   // column 5: a number; the save's output puts the extra readings of a bin here
inline constexpr int kTubeColumn = 6;    // column 7: tube number, 0 for a monitor-wide line
inline constexpr int kTypeColumn = 7;    // column 8: data type text, "0" standing for "Ct"

// Columns 11 to 42 hold the values of channels 1 to 32. A monitor also has 32 tubes, each
// with a file of its own in a save by tube.
inline constexpr int kFirstChannelColumn = 10;
inline constexpr int kChannelCount = 32;
inline constexpr int kTubeCount = 32;
static_assert(kFirstChannelColumn + kChannelCount == kColumnCount);

// The light controller's light states are its channels 1 to 6 (columns 11 to 16).
inline constexpr int kLightChannels = 6;
