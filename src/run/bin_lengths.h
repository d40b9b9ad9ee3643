#pragma once

#include <array>
#include <cstdint>
#include <string>

// The 23 bin lengths offered, in seconds.
inline constexpr std::array<std::int64_t, 23> kBinLengths = {
    1, 2, 3, 4, 5, 6, 10, 12, 15, 20, 30, 60, 120, 180, 240, 300, 360, 600, 720, 900, 1200, 1800, 3600};

// The bin length popup has 24 rows: the 11 lengths below 60 in rows 0 to 10, a separator
// in row 11, the 12 lengths from 60 on in rows 12 to 23.
inline constexpr int kIntervalRowCount = 24;
inline constexpr int kIntervalSeparatorRow = 11;

// Row of a bin length of the list; -1 for a length that is not in it.
int IntervalRowOfLength(std::int64_t seconds);

// Bin length of a popup row; 0 for the separator or a row outside 0..23.
std::int64_t LengthOfIntervalRow(int row);

// Text of a popup row: "1 second", "6 seconds", "1 minute", "60 minutes"; empty for the
// separator.
std::string IntervalRowText(int row);

// The bin length of the list nearest to an average spacing in seconds; on equal distance
// the shorter length wins.
std::int64_t NearestBinLength(std::int64_t averageSeconds);
