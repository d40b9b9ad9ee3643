#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/monitor_format.h"

// The previous line's date text and its Date2Seconds result, kept by the reader of one
// file so that a date is converted only when the text changes. It starts at a text that
// equals no date, so the first well-formed line always converts.
struct DateMemo {
  std::string text = "qwertyuiop";
  std::int64_t seconds = 0;
  // The last time text of eight bytes ("hh:mm:ss") and its seconds: the lines of one
  // reading share it, so the scan converts it once per reading.
  std::uint64_t timeWord = 0;
  std::int64_t timeSeconds = 0;
  bool timeHeld = false;

  std::int64_t Convert(std::string_view dateText);
  std::int64_t ConvertTime(std::string_view timeText);
};

// One parsed line of a monitor data file. Field texts are views into the line handed to
// ParseMonitorLine: they stay valid only while that buffer does (the reader's block).
// Columns are numbered from 1 in the file and from 0 in the arrays.
struct MonitorReading {
  std::int64_t LineNumber = 0;
  bool Malformed = true;  // did not split into 42 fields; nothing below is set then
  std::array<std::string_view, kColumnCount> Fields{};
  std::string_view DateText;                        // column 2 as read
  std::string_view TimeText;                        // column 3 as read
  std::int64_t Seconds = 0;                         // Date2Seconds(column 2) + 3600 h + 60 m + s
  std::int64_t Status = 0;                          // value of column 4
  std::int64_t TubeNumber = 0;                      // value of column 7; 0 when column 7 is not numeric
  std::array<std::int64_t, kColumnCount> Values{};  // columns 2, 3 and 8 are 0
  std::array<bool, kColumnCount> NumericOk{};
  std::uint64_t NumericMask = 0;  // bit i set when NumericOk[i]: the line rules test it at once
};

// Splits a line (without its line end) at tabs, or at commas when tabs do not give exactly
// 42 fields, and fills every field of the reading. Seconds goes through the memo.
// Any byte content is accepted; no allocation unless the memo's date text changes.
void ParseMonitorLine(std::string_view line, std::int64_t lineNumber, DateMemo& memo, MonitorReading& out);
MonitorReading ParseMonitorLine(std::string_view line, std::int64_t lineNumber, DateMemo& memo);
// The same without Seconds (left 0), for a reader that takes the time of a reading from its
// texts: it spares a date and time conversion per line.
void ParseMonitorLineFields(std::string_view line, std::int64_t lineNumber, MonitorReading& out);
// The columns the scan checks with verification (bit i for index i): 4 to 7 and 9 to 42.
// The index (column 1) and the date, time and type texts are never checked.
inline constexpr std::uint64_t kScanCheckedColumns = ((std::uint64_t{1} << kColumnCount) - 1) &
                                                     ~(std::uint64_t{1} << kIndexColumn |
                                                       std::uint64_t{1} << kDateColumn |
                                                       std::uint64_t{1} << kTimeColumn |
                                                       std::uint64_t{1} << kTypeColumn);

// ParseMonitorLine for a reader that only checks kScanCheckedColumns, as the scan with
// verification does: the Fields and Values of columns 9 to 42 are left as they are; the
// Value of column 1 and the NumericOk and NumericMask bits of columns 1, 2, 3 and 8 are
// those of a field of one to four plain digits (any other field reads as not numeric,
// with a meaningless value); every other member is exactly as ParseMonitorLine sets it.
// It spares storing and converting 34 numbers per line and reading the texts as numbers.
void ParseMonitorLineChecks(std::string_view line, std::int64_t lineNumber, DateMemo& memo, MonitorReading& out);

// Seconds of a time text cut at ":" into hours, minutes and seconds (values as fields;
// missing parts 0, no range check: "25:70:99" is 25 h 70 min 99 s, "8:5" is 8 h 5 min).
std::int64_t TimeTextSeconds(std::string_view timeText);

// The second count of a date text and a time text: the date and a time of eight bytes
// through the memo (converted only when the text changes), plus the time text's seconds;
// saturates at the 64-bit limits.
std::int64_t LineSeconds(DateMemo& memo, std::string_view dateText, std::string_view timeText);
