#include "model/line_rules.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "test_lines.h"

namespace {

struct ScanRow {
  const char* name;
  std::string text;
  bool verify;
  std::int64_t previousTimeBefore;
  bool invalid, accepted, newReading, statusError, offerDataType;
  std::int64_t previousTimeAfter;
};

constexpr std::int64_t kAt0830 = 479433600 + 30600;  // 12 Mar 15 08:30:00

TEST(JudgeScanLine, AppliesTheScanRulesInOrder) {
  const ScanRow rows[] = {
      {"good line starts a reading", TestLine(), true, 0, false, true, true, false, true, kAt0830},
      {"same time joins the reading", TestLine(), true, kAt0830, false, true, false, false, true, kAt0830},
      {"earlier than previous is invalid", TestLine(), true, kAt0830 + 1, true, false, false, false, false,
       kAt0830 + 1},
      {"malformed", "garbage", true, 0, true, false, false, false, false, 0},
      {"empty line", "", false, 0, true, false, false, false, false, 0},
      {"1 Jan 00 is too early", TestLine({{2, "1 Jan 00"}}), true, 0, true, false, false, false, false, 0},
      {"exactly 100000000 is too early", TestLine({{2, "3 Mar 03"}, {3, "09:46:40"}}), true, 0, true, false,
       false, false, false, 0},
      {"one second later passes", TestLine({{2, "3 Mar 03"}, {3, "09:46:41"}}), true, 0, false, true, true,
       false, true, 100000001},
      {"status 0 is an error", TestLine({{4, "0"}}), true, 0, false, true, true, true, true, kAt0830},
      {"status 2 is an error", TestLine({{4, "2"}}), true, 0, false, true, true, true, true, kAt0830},
      {"letters in a channel, verify on", TestLine({{20, "abc"}}), true, 0, true, true, true, false, true,
       kAt0830},
      {"letters in a channel, verify off", TestLine({{20, "abc"}}), false, 0, false, true, true, false, false,
       kAt0830},
      {"column 1 never checked", TestLine({{1, "idx"}}), true, 0, false, true, true, false, true, kAt0830},
      {"column 7 not numeric", TestLine({{7, "t"}}), true, 0, true, true, true, false, true, kAt0830},
      {"column 4 not numeric is invalid and an error", TestLine({{4, "ok"}}), true, 0, true, true, true, true,
       true, kAt0830},
      {"column 8 text is not checked", TestLine({{8, "Pn"}}), true, 0, false, true, true, false, true, kAt0830},
      {"empty column 42", TestLine({{42, ""}}), true, 0, true, true, true, false, true, kAt0830},
      {"31 Dec 68 23:59:59 is the last count shown", TestLine({{2, "31 Dec 68"}, {3, "23:59:59"}}), false, 0,
       false, true, true, false, false, 2177539199},
      {"one second later lies beyond the bin range", TestLine({{2, "31 Dec 68"}, {3, "24:00:00"}}), true, 0,
       true, false, false, false, false, 0},
      {"a 16-digit hour saturates and is invalid", TestLine({{3, "9999999999999999:00:00"}}), true, kAt0830,
       true, false, false, false, false, kAt0830},
      {"an 8-digit hour is invalid", TestLine({{3, "99999999:00:00"}}), false, 0, true, false, false, false,
       false, 0},
      {"a negative count is invalid", TestLine({{2, "1 Jan 00"}, {3, "-1:00:00"}}), true, 0, true, false, false,
       false, false, 0},
  };
  for (const ScanRow& row : rows) {
    SCOPED_TRACE(row.name);
    DateMemo memo;
    const MonitorReading line = ParseMonitorLine(row.text, 1, memo);
    std::int64_t previousTime = row.previousTimeBefore;
    const ScanLineVerdict verdict = JudgeScanLine(line, row.verify, previousTime);
    EXPECT_EQ(verdict.invalid, row.invalid);
    EXPECT_EQ(verdict.accepted, row.accepted);
    EXPECT_EQ(verdict.newReading, row.newReading);
    EXPECT_EQ(verdict.statusError, row.statusError);
    EXPECT_EQ(verdict.offerDataType, row.offerDataType);
    EXPECT_EQ(previousTime, row.previousTimeAfter);
  }
}

TEST(JudgeScanLine, TwoLinesOfOneTimeWithStatus2And1AreOneReadingAndOneError) {
  DateMemo memo;
  std::int64_t previousTime = 0;
  int readings = 0;
  int errors = 0;
  for (const std::string& text : {TestLine({{4, "2"}}), TestLine({{4, "1"}, {8, "Pn"}})}) {
    const ScanLineVerdict verdict = JudgeScanLine(ParseMonitorLine(text, 1, memo), true, previousTime);
    readings += verdict.newReading;
    errors += verdict.statusError;
  }
  EXPECT_EQ(readings, 1);
  EXPECT_EQ(errors, 1);
}

struct SaveRow {
  const char* name;
  std::string text;
  bool valid;
};

TEST(IsSaveLineValid, RequiresTheNumericColumns) {
  const SaveRow rows[] = {
      {"good line", TestLine(), true},
      {"1 Jan 00 is read normally", TestLine({{2, "1 Jan 00"}}), true},
      {"status 0 is fine", TestLine({{4, "0"}}), true},
      {"malformed", TestLine() + "\t", false},
      {"column 1 not numeric", TestLine({{1, "idx"}}), false},
      {"column 5 not numeric", TestLine({{5, "a"}}), false},
      {"column 7 not numeric", TestLine({{7, ""}}), false},
      {"column 9 not numeric", TestLine({{9, "1.5x"}}), false},
      {"channel letters", TestLine({{30, "abc"}}), false},
      {"type text is not checked", TestLine({{8, "anything"}}), true},
      {"date and time texts are not checked", TestLine({{2, "junk"}, {3, "xx"}}), true},
      {"decimals are numeric", TestLine({{11, "-0.5"}}), true},
  };
  for (const SaveRow& row : rows) {
    SCOPED_TRACE(row.name);
    DateMemo memo;
    EXPECT_EQ(IsSaveLineValid(ParseMonitorLine(row.text, 1, memo)), row.valid);
  }
}

TEST(SameSaveReadingTexts, ComparesDateAndTimeTextsIgnoringCase) {
  EXPECT_TRUE(SameSaveReadingTexts("12 Mar 15", "08:30:00", "12 MAR 15", "08:30:00"));
  EXPECT_FALSE(SameSaveReadingTexts("12 Mar 15", "08:30:00", "12-Mar-15", "08:30:00"));
  EXPECT_FALSE(SameSaveReadingTexts("12 Mar 15", "8:5", "12 Mar 15", "08:05"));
  EXPECT_FALSE(SameSaveReadingTexts("12 Mar 15", "08:30:00", "12 Mar 15", "08:30:01"));
}

}  // namespace
