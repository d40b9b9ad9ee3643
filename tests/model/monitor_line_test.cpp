/*
 * Tests ParseMonitorLine, which splits one 42-column line into a MonitorReading, together with
 * TimeTextSeconds and the DateMemo that keeps the last converted date. zfstest::TestLine builds a
 * well-formed line dated 12 Mar 15 08:30:00 with single columns replaced by their 1-based number,
 * while the reading's arrays use 0-based indexes. The last test compares the parse for every field
 * shape against IsNumeric and FieldValue applied to the field alone, and against the scan's
 * ParseMonitorLineChecks.
 */
#include "model/monitor_line.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/number_field.h"
#include "support/monitor_lines.h"

namespace {

using zfstest::TestLine;

constexpr std::int64_t k12Mar15 = 479433600;

TEST(ParseMonitorLine, FillsEveryFieldOfAWellFormedLine) {
  DateMemo memo;
  const std::string text = TestLine({{1, "77"}, {4, "2"}, {7, "3"}, {8, "0"}, {11, "7.9"}});
  // Values holds each field's leading integer: 7.9 in column 11 gives 7, and column 42's default
  // 320 gives 320.
  const MonitorReading line = ParseMonitorLine(text, 5, memo);
  ASSERT_FALSE(line.Malformed);
  EXPECT_EQ(line.LineNumber, 5);
  EXPECT_EQ(line.DateText, "12 Mar 15");
  EXPECT_EQ(line.TimeText, "08:30:00");
  // Seconds adds the time to the date's count: 479433600 + 8 * 3600 + 30 * 60 = 479464200.
  EXPECT_EQ(line.Seconds, k12Mar15 + 8 * 3600 + 30 * 60);
  EXPECT_EQ(line.Status, 2);
  EXPECT_EQ(line.TubeNumber, 3);
  EXPECT_EQ(line.Fields[0], "77");
  EXPECT_EQ(line.Values[0], 77);
  EXPECT_EQ(line.Values[10], 7);
  EXPECT_TRUE(line.NumericOk[10]);
  EXPECT_EQ(line.Values[41], 320);
  EXPECT_EQ(line.Fields[41], "320");
  // Date, time and type columns carry no value even when numeric ("0" in column 8).
  EXPECT_EQ(line.Values[1], 0);
  EXPECT_EQ(line.Values[2], 0);
  EXPECT_EQ(line.Values[7], 0);
}

struct SplitRow {
  const char* name;
  std::string text;
  bool malformed;
  const char* column2;
};

std::string Join(int count, char separator, const std::string& field) {
  std::string text = field;
  for (int i = 1; i < count; ++i) text += separator + field;
  return text;
}

TEST(ParseMonitorLine, SplitsAtTabsElseAtCommas) {
  // A line splits at tabs when that gives 42 fields, else at commas when that does, and is
  // otherwise malformed. For example, 41 tab fields but 42 comma fields splits at commas, giving
  // column 2 the value 2, and 43 tab fields with 42 comma fields gives 5. A leading or trailing
  // separator adds a 43rd field.
  const SplitRow rows[] = {
      {"42 tab fields", TestLine(), false, "12 Mar 15"},
      {"42 comma fields", TestLine({}, ','), false, "12 Mar 15"},
      {"tabs win over commas inside fields", TestLine({{2, "12,Mar,15"}}), false, "12,Mar,15"},
      {"41 tab fields, 42 comma fields", Join(40, '\t', "1") + "\t1,2," + Join(40, ',', "3"), false, "2"},
      {"43 tab fields, 42 comma fields", Join(42, ',', "5") + "\t" + Join(42, '\t', "6"), false, "5"},
      {"trailing tab", TestLine() + "\t", true, ""},
      {"trailing comma", TestLine({}, ',') + ",", true, ""},
      {"leading tab", "\t" + TestLine(), true, ""},
      {"41 fields", Join(41, '\t', "1"), true, ""},
      {"43 fields", Join(43, '\t', "1"), true, ""},
      {"empty line", "", true, ""},
      {"42 empty fields", std::string(41, '\t'), false, ""},
      {"mixed separators", Join(21, '\t', "1") + "," + Join(21, ',', "1"), true, ""},
  };
  for (const SplitRow& row : rows) {
    SCOPED_TRACE(row.name);
    DateMemo memo;
    const MonitorReading line = ParseMonitorLine(row.text, 1, memo);
    EXPECT_EQ(line.Malformed, row.malformed);
    // A malformed line leaves Fields empty, which the empty column2 expectation checks.
    EXPECT_EQ(line.Fields[1], row.column2);
  }
}

TEST(ParseMonitorLine, AMalformedLineLeavesNothingOfThePreviousLine) {
  DateMemo memo;
  MonitorReading line;
  ParseMonitorLine(TestLine({{4, "1"}, {7, "4"}}), 1, memo, line);
  ASSERT_FALSE(line.Malformed);
  // Reusing the reading after a good line, the malformed line must clear every parsed value and
  // keep only its new line number.
  ParseMonitorLine("1\t2\t3", 2, memo, line);
  EXPECT_TRUE(line.Malformed);
  EXPECT_EQ(line.LineNumber, 2);
  EXPECT_EQ(line.Seconds, 0);
  EXPECT_EQ(line.Status, 0);
  EXPECT_EQ(line.TubeNumber, 0);
  EXPECT_TRUE(line.Fields[0].empty());
  EXPECT_FALSE(line.NumericOk[0]);
}

TEST(ParseMonitorLine, NumericFlagsAndTubeNumber) {
  DateMemo memo;
  // A field is numeric only if it is wholly a number. Empty fields, trailing letters and exponents
  // fail, while signs and decimals pass. Values still takes the leading integer: -3.25 gives -3,
  // 2abc gives 2 and 1e3 gives 1.
  const MonitorReading line = ParseMonitorLine(
      TestLine({{1, "x1"}, {5, ""}, {6, "-3.25"}, {7, "2abc"}, {12, "1e3"}, {42, "+4"}}), 1, memo);
  ASSERT_FALSE(line.Malformed);
  EXPECT_FALSE(line.NumericOk[0]);
  EXPECT_FALSE(line.NumericOk[4]);
  EXPECT_TRUE(line.NumericOk[5]);
  EXPECT_EQ(line.Values[5], -3);
  // Column 7 not numeric: its value is still the leading number, but the tube number is 0.
  EXPECT_FALSE(line.NumericOk[6]);
  EXPECT_EQ(line.Values[6], 2);
  EXPECT_EQ(line.TubeNumber, 0);
  EXPECT_FALSE(line.NumericOk[11]);
  EXPECT_EQ(line.Values[11], 1);
  EXPECT_TRUE(line.NumericOk[41]);
  EXPECT_EQ(line.Values[41], 4);
  // NumericMask carries the same flags as bits, with column index i at bit i.
  for (int column = 0; column < kColumnCount; ++column) {
    EXPECT_EQ(((line.NumericMask >> column) & 1) != 0, line.NumericOk[column]) << "column " << column + 1;
  }
}

TEST(ParseMonitorLine, TheDateMemoConvertsOnlyAChangedDate) {
  DateMemo memo;
  // A new memo starts with a text unlike any date column, so the first line's date is converted.
  EXPECT_EQ(memo.text, "qwertyuiop");
  // A remembered count is reused without converting: proven by planting a false one.
  memo.text = "12 Mar 15";
  memo.seconds = 1000;
  // The planted count of 1000 plus the 5 seconds of 0:0:5 gives 1005, showing the date text was
  // matched and not converted again.
  EXPECT_EQ(ParseMonitorLine(TestLine({{3, "0:0:5"}}), 1, memo).Seconds, 1005);
  // A changed date is converted and stored: 13 Mar 15 gives k12Mar15 + 86400, plus 5 for the time.
  const MonitorReading next = ParseMonitorLine(TestLine({{2, "13 Mar 15"}, {3, "0:0:5"}}), 2, memo);
  EXPECT_EQ(next.Seconds, k12Mar15 + 86400 + 5);
  EXPECT_EQ(memo.text, "13 Mar 15");
  EXPECT_EQ(memo.seconds, k12Mar15 + 86400);
}

struct TimeRow {
  const char* name;
  const char* text;
  std::int64_t seconds;
};

TEST(TimeTextSeconds, CutsAtColonsWithoutRangeChecks) {
  // Colon-separated parts are read as leading integers weighted 3600, 60 and 1, with no range
  // check; a part without digits counts 0, and parts past the third are ignored. For example,
  // 1a:02:03 is 3600 + 120 + 3 = 3723, while the blank before the hour in " 1:02:03" makes the
  // hour 0, giving 123. Overflow saturates at INT64_MAX or INT64_MIN.
  const TimeRow rows[] = {
      {"full", "08:30:00", 30600},
      {"missing seconds", "8:5", 8 * 3600 + 5 * 60},
      {"hours only", "12", 12 * 3600},
      {"out of range parts", "25:70:99", 25 * 3600 + 70 * 60 + 99},
      {"empty", "", 0},
      {"largest two-digit parts", "99:99:99", 99 * 3600 + 99 * 60 + 99},
      {"letter inside a part", "1a:02:03", 3723},
      {"plus sign in the usual width", "+1:02:03", 3723},
      {"blank in the usual width", " 1:02:03", 123},
      {"fraction truncated", "1:2:3.9", 3723},
      {"letters", "ab:cd:ef", 0},
      {"fourth part ignored", "1:2:3:4", 3723},
      {"empty parts", "::7", 7},
      {"negative hours", "-1:00:00", -3600},
      {"huge hours saturate", "99999999999999999999:0:0", INT64_MAX},
      {"huge negative hours saturate", "-99999999999999999999:0:0", INT64_MIN},
  };
  for (const TimeRow& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(TimeTextSeconds(row.text), row.seconds);
  }
}

TEST(ParseMonitorLine, BinaryBytesAndHugeNumbersAreData) {
  DateMemo memo;
  // NUL and high bytes stay inside their fields. A 500-digit number saturates at INT64_MAX yet
  // counts as numeric, and a 400-digit hour saturates Seconds.
  std::string text = TestLine({{2, std::string("\0\xff-\x80", 4)},
                               {8, std::string(1, '\0')},
                               {11, std::string(500, '9')},
                               {3, std::string(400, '9') + ":1:1"}});
  MonitorReading line = ParseMonitorLine(text, 1, memo);
  ASSERT_FALSE(line.Malformed);
  EXPECT_EQ(line.Values[10], INT64_MAX);
  EXPECT_TRUE(line.NumericOk[10]);
  EXPECT_EQ(line.Seconds, INT64_MAX);
  EXPECT_EQ(line.Fields[7], std::string_view("\0", 1));
  // 1000 NUL bytes hold no separator, so the text is a single field and the line is malformed.
  line = ParseMonitorLine(std::string(1000, '\0'), 2, memo);
  EXPECT_TRUE(line.Malformed);
}

// Fields are first read as short plain numbers, 4 bytes at a time, loaded from a field's
// start in the first columns and up to its end in the others; anything else falls back
// to the full scanner. Every shape in every column, with both separators, must read as
// the scanner reads the field on its own. The scan's checking parse must agree on
// everything it fills.
TEST(ParseMonitorLine, EveryFieldShapeInEveryColumnReadsAsTheNumberScannerReadsIt) {
  // Every shape goes in every column with both separators, so each position and field end that the
  // fast read depends on is exercised.
  const std::vector<std::string> shapes = zfstest::FieldShapes();
  DateMemo memo;
  // A separate memo keeps the checking parse from reusing the date cached by the full parse.
  DateMemo checksMemo;
  for (const char separator : {'\t', ','}) {
    for (int column = 1; column <= 42; ++column) {
      for (const std::string& shape : shapes) {
        SCOPED_TRACE(testing::Message() << "column " << column << " \"" << shape << "\" sep " << int{separator});
        const std::string text = TestLine({{column, shape}}, separator);
        const MonitorReading line = ParseMonitorLine(text, 1, memo);
        ASSERT_FALSE(line.Malformed);
        const int at = column - 1;
        EXPECT_EQ(line.Fields[at], shape);
        EXPECT_EQ(line.NumericOk[at], IsNumeric(shape));
        EXPECT_EQ((line.NumericMask >> at) & 1, std::uint64_t{IsNumeric(shape)});
        // Columns 2, 3 and 8 hold the date, time and type, which carry no value, so their Values
        // are not compared.
        if (column != 2 && column != 3 && column != 8) {
          EXPECT_EQ(line.Values[at], FieldValue(shape));
        }
        MonitorReading checks;
        ParseMonitorLineChecks(text, 1, checksMemo, checks);
        EXPECT_EQ(checks.Malformed, line.Malformed);
        // The checking parse fills only what the scan reads, so numeric flags are compared just
        // for the bits in kScanCheckedColumns. Fields and Values are compared only for the first
        // eight columns, and the value of kIndexColumn is skipped.
        EXPECT_EQ(checks.NumericMask & kScanCheckedColumns, line.NumericMask & kScanCheckedColumns);
        for (int any = 0; any < kColumnCount; ++any) {
          if ((kScanCheckedColumns >> any) & 1) {
            EXPECT_EQ(checks.NumericOk[any], line.NumericOk[any]);
          }
        }
        EXPECT_EQ(checks.Seconds, line.Seconds);
        EXPECT_EQ(checks.Status, line.Status);
        EXPECT_EQ(checks.TubeNumber, line.TubeNumber);
        EXPECT_EQ(checks.DateText, line.DateText);
        EXPECT_EQ(checks.TimeText, line.TimeText);
        for (int head = 0; head < 8; ++head) {
          EXPECT_EQ(checks.Fields[head], line.Fields[head]);
          if (head != kIndexColumn) {
            EXPECT_EQ(checks.Values[head], line.Values[head]);
          }
        }
      }
    }
  }
}

}  // namespace
