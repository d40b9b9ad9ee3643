#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The label and the arrow steps of the scroll bars, whose positions are bin numbers
// (run/bin_range.h).

// The two-line label of a position: "Date: " + date + lineEnd + "Time: " + time + lineEnd,
// with nothing after "Date: " and "Time: " for position 0.
std::string ShowScrollDate(std::int64_t position, std::int64_t binLength, std::string_view lineEnd);

// One step of an arrow rectangle: 1, 10, 100 or 1000 bins for index 0..3 (1 for any other
// index), up or down, kept within [minimum, maximum].
std::int64_t BumpArrowPosition(std::int64_t position, std::int64_t minimum, std::int64_t maximum, bool up,
                               std::int64_t index);
