/*
 * Checks that bin-time text is read either as a count of seconds in plain digits or as a day,
 * month name, two-digit year and hours:minutes with optional seconds. A failed read must say
 * whether the day does not exist or the value lies past the latest second. One table drives both
 * the detailed parse and the plain one, which must give the same seconds. DaysInMonth is checked
 * against the Gregorian leap rules.
 */
#include "model/bin_time.h"

#include <cstdint>
#include <optional>

#include <gtest/gtest.h>

#include "model/time_texts.h"

namespace {

// The second count that 12 Mar 15 at 00:00 reads as, so the date rows can add hours and minutes to
// it.
constexpr std::int64_t k12Mar15 = 479433600;

TEST(ParseBinTime, ReadsSecondCountsAndDateTimes) {
  const struct {
    const char* name;
    const char* text;
    std::optional<std::int64_t> seconds;
    bool noSuchDay;
    bool outOfRange = false;
  } rows[] = {
      {"second count", "479433600", k12Mar15, false},
      {"latest second count", "2177539199", kLatestSeconds, false},
      {"count past the latest", "2177539200", std::nullopt, false, true},
      {"sixteen digits", "9999999999999999", std::nullopt, false, true},
      {"year 69, which a date text reads as 68", "1 Jan 69 00:00:00", std::nullopt, false, true},
      {"latest date and time", "31 Dec 68 23:59:59", kLatestSeconds, false},
      {"date and time", "12 Mar 15 08:30:00", k12Mar15 + 8 * 3600 + 30 * 60, false},
      {"dashes, lower case, no seconds", "12-mar-15 8:30", k12Mar15 + 8 * 3600 + 30 * 60, false},
      {"leap day", "29 Feb 24 00:00:00", Date2Seconds("29 Feb 24"), false},
      {"no leap day", "29 Feb 23 00:00:00", std::nullopt, true},
      {"31 April", "31 Apr 23 00:00", std::nullopt, true},
      {"unknown month", "12 Mxr 15 08:30", std::nullopt, false},
      {"three-digit year", "12 Mar 115 08:30", std::nullopt, false},
      {"hour 24", "12 Mar 15 24:00", std::nullopt, false},
      {"one-digit minutes", "12 Mar 15 08:3", std::nullopt, false},
      {"no time", "12 Mar 15", std::nullopt, false},
      {"signed count", "-5", std::nullopt, false},
      {"empty", "", std::nullopt, false},
  };
  // Each row is checked through both entry points: the detailed result's three fields, then the
  // plain parse, whose value must match the seconds column.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const BinTimeParse parsed = ParseBinTimeText(row.text);
    EXPECT_EQ(parsed.seconds, row.seconds);
    EXPECT_EQ(parsed.noSuchDay, row.noSuchDay);
    EXPECT_EQ(parsed.outOfRange, row.outOfRange);
    EXPECT_EQ(ParseBinTime(row.text), row.seconds);
  }
}

TEST(DaysInMonth, FollowsTheGregorianCalendar) {
  EXPECT_EQ(DaysInMonth(2023, 1), 31);
  EXPECT_EQ(DaysInMonth(2023, 2), 28);
  EXPECT_EQ(DaysInMonth(2024, 2), 29);
  EXPECT_EQ(DaysInMonth(2000, 2), 29);
  EXPECT_EQ(DaysInMonth(2100, 2), 28);
  EXPECT_EQ(DaysInMonth(2023, 4), 30);
  EXPECT_EQ(DaysInMonth(2023, 12), 31);
}

}  // namespace
