/*
 * Tests the rules applied to parsed monitor lines: the scan verdict from JudgeScanLine with its
 * update of the previous time, the column checks of IsSaveLineValid, and the comparison of a
 * reading's date and time texts, both as plain strings and as HeldText values. zfstest::TestLine
 * builds a well-formed line dated 12 Mar 15 08:30:00 and lets single columns be replaced by their
 * 1-based number. ParseMonitorLine, with a fresh DateMemo per line, turns each text into the
 * MonitorReading that the rules read.
 */
#include "model/line_rules.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/held_text.h"
#include "support/monitor_lines.h"

namespace {

using zfstest::TestLine;

// The verdict's flags that a row leaves out are false.
struct ScanRow {
  const char* name;
  std::string text;
  // With verify off, the scan does not check channel columns, so letters there leave the line
  // valid, and offerDataType stays false.
  bool verify = true;
  // previousTimeBefore seeds the previous time that is passed by reference; previousTimeAfter is
  // what it must hold after the call.
  std::int64_t previousTimeBefore = 0;
  bool invalid = false;
  bool accepted = false;
  bool newReading = false;
  bool statusError = false;
  bool offerDataType = false;
  std::int64_t previousTimeAfter = 0;
};

// 479433600 is the count for 12 Mar 15 at midnight, the same as k12Mar15 in the parse tests, and
// 30600 = 8 * 3600 + 30 * 60.
constexpr std::int64_t kAt0830 = 479433600 + 30600;  // 12 Mar 15 08:30:00

TEST(JudgeScanLine, AppliesTheScanRulesInOrder) {
  // Rows follow the rule order. A malformed line or a time out of range is invalid and not
  // accepted, and so is a time earlier than the previous one. An accepted line starts a new
  // reading only if its time differs from the previous time. Status 0, status 2 or a non-numeric
  // status counts as an error.
  const ScanRow rows[] = {
      {.name = "good line starts a reading",
       .text = TestLine(),
       .accepted = true,
       .newReading = true,
       .offerDataType = true,
       .previousTimeAfter = kAt0830},
      {.name = "same time joins the reading",
       .text = TestLine(),
       .previousTimeBefore = kAt0830,
       .accepted = true,
       .offerDataType = true,
       .previousTimeAfter = kAt0830},
      {.name = "earlier than previous is invalid",
       .text = TestLine(),
       .previousTimeBefore = kAt0830 + 1,
       .invalid = true,
       .previousTimeAfter = kAt0830 + 1},
      {.name = "malformed", .text = "garbage", .invalid = true},
      {.name = "empty line", .text = "", .verify = false, .invalid = true},
      {.name = "1 Jan 00 is too early", .text = TestLine({{2, "1 Jan 00"}}), .invalid = true},
      {.name = "exactly 100000000 is too early", .text = TestLine({{2, "3 Mar 03"}, {3, "09:46:40"}}), .invalid = true},
      {.name = "one second later passes",
       .text = TestLine({{2, "3 Mar 03"}, {3, "09:46:41"}}),
       .accepted = true,
       .newReading = true,
       .offerDataType = true,
       .previousTimeAfter = 100000001},
      {.name = "status 0 is an error",
       .text = TestLine({{4, "0"}}),
       .accepted = true,
       .newReading = true,
       .statusError = true,
       .offerDataType = true,
       .previousTimeAfter = kAt0830},
      {.name = "status 2 is an error",
       .text = TestLine({{4, "2"}}),
       .accepted = true,
       .newReading = true,
       .statusError = true,
       .offerDataType = true,
       .previousTimeAfter = kAt0830},
      {.name = "letters in a channel, verify on",
       .text = TestLine({{20, "abc"}}),
       .invalid = true,
       .accepted = true,
       .newReading = true,
       .offerDataType = true,
       .previousTimeAfter = kAt0830},
      {.name = "letters in a channel, verify off",
       .text = TestLine({{20, "abc"}}),
       .verify = false,
       .accepted = true,
       .newReading = true,
       .previousTimeAfter = kAt0830},
      {.name = "column 1 never checked",
       .text = TestLine({{1, "idx"}}),
       .accepted = true,
       .newReading = true,
       .offerDataType = true,
       .previousTimeAfter = kAt0830},
      {.name = "column 7 not numeric",
       .text = TestLine({{7, "t"}}),
       .invalid = true,
       .accepted = true,
       .newReading = true,
       .offerDataType = true,
       .previousTimeAfter = kAt0830},
      {.name = "column 4 not numeric is invalid and an error",
       .text = TestLine({{4, "ok"}}),
       .invalid = true,
       .accepted = true,
       .newReading = true,
       .statusError = true,
       .offerDataType = true,
       .previousTimeAfter = kAt0830},
      {.name = "column 8 text is not checked",
       .text = TestLine({{8, "Pn"}}),
       .accepted = true,
       .newReading = true,
       .offerDataType = true,
       .previousTimeAfter = kAt0830},
      {.name = "empty column 42",
       .text = TestLine({{42, ""}}),
       .invalid = true,
       .accepted = true,
       .newReading = true,
       .offerDataType = true,
       .previousTimeAfter = kAt0830},
      {.name = "31 Dec 68 23:59:59 is the last count shown",
       .text = TestLine({{2, "31 Dec 68"}, {3, "23:59:59"}}),
       .verify = false,
       .accepted = true,
       .newReading = true,
       .previousTimeAfter = 2177539199},
      {.name = "one second later lies beyond the bin range",
       .text = TestLine({{2, "31 Dec 68"}, {3, "24:00:00"}}),
       .invalid = true},
      {.name = "a 16-digit hour saturates and is invalid",
       .text = TestLine({{3, "9999999999999999:00:00"}}),
       .previousTimeBefore = kAt0830,
       .invalid = true,
       .previousTimeAfter = kAt0830},
      {.name = "an 8-digit hour is invalid",
       .text = TestLine({{3, "99999999:00:00"}}),
       .verify = false,
       .invalid = true},
      {.name = "a negative count is invalid", .text = TestLine({{2, "1 Jan 00"}, {3, "-1:00:00"}}), .invalid = true},
  };
  for (const ScanRow& row : rows) {
    SCOPED_TRACE(row.name);
    DateMemo memo;
    // A fresh DateMemo per row keeps one row's converted date from being reused by the next.
    const MonitorReading line = ParseMonitorLine(row.text, 1, memo);
    std::int64_t previousTime = row.previousTimeBefore;
    // An accepted line sets previousTime to its own Seconds; a rejected one leaves it alone, as
    // the earlier-than-previous row shows by keeping kAt0830 + 1.
    const ScanLineVerdict verdict = JudgeScanLine(line, row.verify, previousTime);
    // The time must lie above 100000000 and at most 2177539199: 3 Mar 03 09:46:40 is exactly the
    // lower bound and fails, while 09:46:41 passes. 31 Dec 68 23:59:59 is accepted, and 24:00:00
    // one second later is invalid. An 8- or 16-digit hour and a negative count are invalid too.
    EXPECT_EQ(verdict.invalid, row.invalid);
    // Column checks can mark a line invalid and still leave it accepted. Column 4, column 7 and
    // channels such as 20 and 42 must be numeric, while column 1 and the type text in column 8 are
    // not checked.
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
  // The shared previousTime carries the first line's time into the second verdict, so the second
  // line joins the reading instead of starting one; the pair yields one reading and one error.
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

// Saving needs a well-formed line with numeric columns such as 1, 5, 7, 9, 11 and channel 30. It
// does not check the date, time or type texts, or the scan's time bounds and status, so 1 Jan 00
// and status 0 pass.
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
  // Only case is ignored: a different separator, a shortened time or another second makes the
  // texts differ.
  EXPECT_TRUE(SameSaveReadingTexts("12 Mar 15", "08:30:00", "12 MAR 15", "08:30:00"));
  EXPECT_FALSE(SameSaveReadingTexts("12 Mar 15", "08:30:00", "12-Mar-15", "08:30:00"));
  EXPECT_FALSE(SameSaveReadingTexts("12 Mar 15", "8:5", "12 Mar 15", "08:05"));
  EXPECT_FALSE(SameSaveReadingTexts("12 Mar 15", "08:30:00", "12 Mar 15", "08:30:01"));
}

// Texts held past their line give the verdict of the texts themselves, whatever their
// length (in place or on the heap, below, within and above the two-word compare) and case.
TEST(SameHeldReadingTexts, GivesTheVerdictOfTheTextsThemselves) {
  // The lists mix short and long texts, case variants, empty texts and near misses, so length and
  // case are both exercised on either side.
  const std::string longDate = "Wednesday, the 12th of March 2015, as written by hand";
  const std::vector<std::string> dates = {"12 Mar 15",
                                          "12 MAR 15",
                                          "12-Mar-15",
                                          "1 Mar 15",
                                          "",
                                          longDate,
                                          "WEDNESDAY, the 12th of March 2015, as written by hand"};
  const std::vector<std::string> times = {"08:30:00",
                                          "08:30:01",
                                          "8:30",
                                          "08:30:00.5",
                                          "08:30:00 pm",
                                          "08:30:00 PM",
                                          "08:30:00 pm and a long remark after it",
                                          ""};
  // Each held pair is assigned once and compared against all 56 line pairs (7 dates times 8
  // times), with SameSaveReadingTexts on the plain strings giving the expected answer.
  for (const std::string& heldDate : dates) {
    for (const std::string& heldTime : times) {
      HeldText date;
      HeldText time;
      date.Assign(heldDate);
      time.Assign(heldTime);
      for (const std::string& lineDate : dates) {
        for (const std::string& lineTime : times) {
          SCOPED_TRACE(heldDate + "|" + heldTime + " against " + lineDate + "|" + lineTime);
          EXPECT_EQ(SameHeldReadingTexts(date, time, lineDate, lineTime),
                    SameSaveReadingTexts(heldDate, heldTime, lineDate, lineTime));
        }
      }
    }
  }
}

}  // namespace
