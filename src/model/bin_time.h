#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// A time the user types for the first or last bin, as a second count: either a plain second
// count (digits only, 0 to kLatestSeconds) or a date and time as the input files write them,
// "12 Mar 15 08:30:00" or "12-Mar-15 08:30:00" (day 1 to 31, a month abbreviation in any
// letter case, a two-digit year 00 to 68, hours 0 to 23 with minutes and optional seconds 0 to 59).
// None for anything else, also for a day the month does not have (31 Feb 23, 29 Feb 23,
// 31 Apr 23).
std::optional<std::int64_t> ParseBinTime(std::string_view text);

// The times the date texts can show, as a refusal names them: a two-digit year stands for
// 2000 to 2068 only.
inline constexpr std::string_view kShowableTimesText = "1 Jan 00 00:00:00 to 31 Dec 68 23:59:59";

// ParseBinTime, telling a day the month does not have, and a time after the last one the
// date texts can show, from a text of another form.
struct BinTimeParse {
  std::optional<std::int64_t> seconds;
  bool noSuchDay = false;   // the form is right, but the month has no such day
  bool outOfRange = false;  // the form is right, but the time lies after 31 Dec 68 23:59:59
};
BinTimeParse ParseBinTimeText(std::string_view text);
