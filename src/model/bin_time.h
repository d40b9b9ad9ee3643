#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// A time the user types for the first or last bin, as a second count: either a plain second
// count (digits only, 0 to kLatestSeconds) or a date and time as the input files write them,
// "12 Mar 15 08:30:00" or "12-Mar-15 08:30:00" (day 1 to 31, a month abbreviation in any
// letter case, a two-digit year, hours 0 to 23 with minutes and optional seconds 0 to 59).
// None for anything else, also for a day the month does not have (31 Feb 23, 29 Feb 23,
// 31 Apr 23).
std::optional<std::int64_t> ParseBinTime(std::string_view text);

// ParseBinTime, telling a day the month does not have from a text of another form.
struct BinTimeParse {
  std::optional<std::int64_t> seconds;
  bool noSuchDay = false;  // the form is right, but the month has no such day
};
BinTimeParse ParseBinTimeText(std::string_view text);
