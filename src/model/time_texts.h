#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Second counts: signed 64-bit whole seconds from 1 Jan 2000 00:00:00 of the local wall
// clock, on the plain Gregorian calendar (every day 86400 s, no time zone, no daylight
// saving). 0 is 1 Jan 2000 00:00:00, -1 is 31 Dec 1999 23:59:59.

// The month abbreviations of the date texts, January first.
inline constexpr std::array<std::string_view, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The days of a month (1 to 12) of a year on the Gregorian calendar.
int DaysInMonth(std::int64_t year, int month);

// "No reading yet" for earliest readings in the scan, and "end of data" in the save pass.
inline constexpr std::int64_t kNoReadingSeconds = 2147483647;

// The latest second count a date text can express: 31 Dec 68 23:59:59.
inline constexpr std::int64_t kLatestSeconds = 2177539199;

// Whether a second count lies on the part of the time line that the bin range can show,
// 1 Jan 00 00:00:00 to 31 Dec 68 23:59:59. A line whose time text carries it outside (a
// 16-digit hour, a negative hour) is a corrupt line, not a reading: taking it would stretch
// the span, and with it the bins of a save, over centuries.
constexpr bool IsShowableSeconds(std::int64_t seconds) { return seconds >= 0 && seconds <= kLatestSeconds; }

// Second count of a date text at 00:00:00. The text is day, month abbreviation and
// two-digit year, separated by blanks or "-" ("12 Mar 15", "12-Mar-15"); every blank or "-"
// cuts, so two in a row enclose an empty field. Never fails: the day (field value) is
// clamped to 1..31; the month is (position + 2) / 3 of the first place where its text
// occurs, letter case ignored, in "JanFebMar...Dec", clamped to 1..12, so an unknown month
// reads as January; the year is clamped to 0..68 (+2000), so "2015" reads as 2068. A day
// past the end of its month carries into the next month (31 Feb 15 is 3 Mar 15), as day
// arithmetic from the 1st of the month gives.
std::int64_t Date2Seconds(std::string_view dateText);

// "12 Mar 15,01:01:01," : day without leading zero, month, two-digit year (more digits or a
// minus sign outside 2000..2099), comma, hh:mm:ss, comma. Accepts any count.
std::string Seconds2String(std::int64_t seconds);

// The date part ("12 Mar 15") and time part ("01:01:01") of Seconds2String.
struct DateTimeTexts {
  std::string date;
  std::string time;
};
DateTimeTexts SplitSeconds2String(std::int64_t seconds);

// "20150312 010101": four-digit year, month, day, blank, hours, minutes, seconds.
std::string LegacyDateTime(std::int64_t seconds);

// Second count of the current local date and time, fractions dropped. 0 when the clock
// cannot be turned into a local date.
std::int64_t GetTime();

// Second count of a calendar date and time. The month is clamped to 1..12; a day, hour,
// minute or second beyond its range carries (day 0 is the last day of the month before).
// Callers keep the parts small enough not to overflow (a year within +-10^9 is safe).
std::int64_t CivilSeconds(std::int64_t year, int month, int day, std::int64_t hours, std::int64_t minutes,
                          std::int64_t seconds);
