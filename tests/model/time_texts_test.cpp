/*
 * Tests the conversions between a count of seconds since 1 Jan 2000 00:00:00 and the monitor's
 * date and time texts. Date2Seconds reads a date such as "12 Mar 15". Seconds2String and
 * LegacyDateTime write two text forms, and CivilSeconds builds a count from calendar parts.
 * LineSeconds adds a date and a time through a DateMemo. A round trip over every day from 2000 to
 * 2068 ties the reader to the writer, and the memo test ties the cached path to the uncached one.
 */
#include "model/time_texts.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "model/monitor_line.h"

namespace {

struct DateRow {
  const char* name;
  const char* text;
  std::int64_t seconds;
};

TEST(Date2Seconds, ReadsDateTextsAndClampsEveryPart) {
  // Worked example for "12 Mar 15": 15 years holding 4 leap days make 5479 days, and 31 + 28 + 11
  // more make 5549 days; 5549 × 86400 = 479433600. A day below 1 reads as 1 and a day above 31
  // reads as 31. A year below 0 reads as 0 and one above 68 reads as 68. An unknown month,
  // including a full name like March, reads as January. A day past the month's end carries on, so
  // 31 Feb 15 is 3 Mar 15.
  const DateRow rows[] = {
      {"blank separated", "12 Mar 15", 479433600},
      {"dash separated", "12-Mar-15", 479433600},
      {"upper case month", "12 MAR 15", 479433600},
      {"lower case month", "12 mar 15", 479433600},
      {"first day", "1 Jan 00", 0},
      {"leap day", "29 Feb 16", 510019200},
      {"full month name is not found", "12 March 15", 474336000},
      {"four-digit year lowered to 68", "12 Mar 2015", 2152051200},
      {"day 0 and unknown month", "0 Xyz 99", 2145916800},
      {"negative day reads as 1", "-5 Jan 00", 0},
      {"day above 31 reads as 31", "45 Jan 00", 30 * 86400},
      {"negative year reads as 2000", "1 Jan -5", 0},
      {"empty text", "", 0},
      {"day past month end carries", "31 Feb 15", 478656000},
      {"31 Feb of a leap year carries to 2 Mar", "31 Feb 16", 510192000},
      {"31 Apr carries to 1 May", "31 Apr 15", 483753600},
      {"two blanks enclose an empty month field", "12  Mar 15", 950400},
      {"month text across two abbreviations", "1 rap 15", 478483200},
      {"last expressible date", "31 Dec 68", 2177452800},
      {"leading zero day", "03 Mar 03", 99964800},
      {"no year", "12 Mar", 6134400},
  };
  for (const DateRow& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Date2Seconds(row.text), row.seconds);
  }
}

struct TextRow {
  const char* name;
  std::int64_t seconds;
  const char* text;
  const char* legacy;
};

TEST(Seconds2String, WritesDateAndTimeTexts) {
  // Seconds2String writes an unpadded day, the month abbreviation, at least two year digits and a
  // trailing comma, so -1 gives year -01 and 2100 gives 100. LegacyDateTime writes a four-digit
  // year with no separators in the date or the time.
  const TextRow rows[] = {
      {"worked example", 479437261, "12 Mar 15,01:01:01,", "20150312 010101"},
      {"zero", 0, "1 Jan 00,00:00:00,", "20000101 000000"},
      {"end of first day", 86399, "1 Jan 00,23:59:59,", "20000101 235959"},
      {"start of second day", 86400, "2 Jan 00,00:00:00,", "20000102 000000"},
      {"before 2000", -1, "31 Dec -01,23:59:59,", "19991231 235959"},
      {"last second of 2068", 2177539199, "31 Dec 68,23:59:59,", "20681231 235959"},
      {"no reading yet", kNoReadingSeconds, "19 Jan 68,03:14:07,", "20680119 031407"},
      {"year 2100", 3155760000, "1 Jan 100,00:00:00,", "21000101 000000"},
      {"single digit year", 157852800, "1 Jan 05,00:00:00,", "20050101 000000"},
  };
  for (const TextRow& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Seconds2String(row.seconds), row.text);
    EXPECT_EQ(LegacyDateTime(row.seconds), row.legacy);
  }
}

TEST(Seconds2String, SplitGivesTheFieldsBetweenTheCommas) {
  const DateTimeTexts texts = SplitSeconds2String(479437261);
  EXPECT_EQ(texts.date, "12 Mar 15");
  EXPECT_EQ(texts.time, "01:01:01");
}

// Only non-empty text is required at the int64 ends: the conversion must neither overflow nor
// fail, even far outside the range Date2Seconds reads.
TEST(Seconds2String, ExtremeCountsDoNotOverflow) {
  EXPECT_FALSE(Seconds2String(INT64_MAX).empty());
  EXPECT_FALSE(Seconds2String(INT64_MIN).empty());
  EXPECT_FALSE(LegacyDateTime(INT64_MAX).empty());
  EXPECT_FALSE(LegacyDateTime(INT64_MIN).empty());
}

TEST(Date2Seconds, EveryDayFrom2000To2068RoundTrips) {
  const std::int64_t first = CivilSeconds(2000, 1, 1, 0, 0, 0);
  const std::int64_t last = CivilSeconds(2068, 12, 31, 0, 0, 0);
  int days = 0;
  for (std::int64_t count = first; count <= last; count += 86400, ++days) {
    const std::string date = SplitSeconds2String(count).date;
    ASSERT_EQ(Date2Seconds(date), count) << date;
  }
  // The count is 69 × 365 + 18 = 25203, with 2000 and every fourth year to 2068 being leap years,
  // so a loop that skipped or repeated a day would fail.
  EXPECT_EQ(days, 25203);  // 69 years, 18 of them leap years
}

TEST(GetTime, CountsTheLocalWallClock) {
  // CivilSeconds uses the same 2000 epoch. 8892 days × 86400 plus 14:03:09 is 768319389.
  EXPECT_EQ(CivilSeconds(2024, 5, 6, 14, 3, 9), 768319389);
  // The clock reads a date after this code was written and before the 64-bit edge of 2068.
  const std::int64_t now = GetTime();
  EXPECT_GT(now, CivilSeconds(2024, 1, 1, 0, 0, 0));
  // GetTime is only bounded from both sides, so the test holds for any clock reading between these
  // limits.
  EXPECT_LT(now, kNoReadingSeconds);
}

}  // namespace

namespace {

// The memo keeps the last date and the last eight-byte time: a stream of texts that
// repeat, change back and forth and take odd shapes gives what the texts give alone.
TEST(LineSeconds, TheMemoGivesWhatTheTextsGiveAlone) {
  const char* const dates[] = {"12 Mar 15", "12 Mar 15", "13 Mar 15", "12 Mar 15", "bad date"};
  // The dates repeat and return to an earlier one. The times mix valid eight-byte texts with
  // short, out-of-range, non-digit, empty and tab-ended ones. A memo that kept a stale value, or
  // took an odd text for the cached one, would give a different sum.
  const char* const times[] = {"08:30:00", "08:30:00", "08:31:00", "8:31",     "08:30:00",  "99:99:99",
                               "ab:cd:ef", "12:3:456", "",         "08:31:00", "08:31:00\t"};
  // One memo runs through all 55 pairs, so each call sees what the call before it left there.
  DateMemo memo;
  for (const char* date : dates) {
    for (const char* time : times) {
      SCOPED_TRACE(std::string(date) + " / " + time);
      // The expected sum comes from the uncached Date2Seconds and TimeTextSeconds, the rule the
      // memo must keep.
      EXPECT_EQ(LineSeconds(memo, date, time), Date2Seconds(date) + TimeTextSeconds(time));
    }
  }
}

}  // namespace
