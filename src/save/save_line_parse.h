#pragma once

#include <cstdint>
#include <string_view>

#include "model/line_split.h"
#include "save/bin_tables.h"

// What the save takes from one line: the date, time and type texts and the numbers of
// every other column. The texts are views into the line handed to ParseSaveLine.
struct SaveLine {
  std::string_view dateText;  // column 2
  std::string_view timeText;  // column 3
  std::string_view typeText;  // column 8 as written ("0" is not yet read as "Ct")
  TableRow values{};          // each column's value; columns 2, 3 and 8 hold 0
  // The second count of the date and time texts (LineSeconds) when the reader of the line
  // worked it out already, else kSecondsNotRead; the parse below leaves it as it is.
  std::int64_t seconds = kSecondsNotRead;
  static constexpr std::int64_t kSecondsNotRead = INT64_MIN;
};

// Splits a line (without its line end) by the tab-then-comma rule and reads it as the save
// does. True when the line is valid for the save: 42 fields, and columns 1, 4 to 7 and 9
// to 42 numeric (as IsSaveLineValid judges the full parse); the texts and values are then
// those of ParseMonitorLine. False for any other line, and out is then left partly
// written. Reads no byte outside the line. The counts of columns 9 to 42, most often one
// to four plain digits, are checked 16 bytes at a time and read without a test per field;
// neither the field texts nor per-column flags are stored.
bool ParseSaveLine(std::string_view line, SaveLine& out);

// The two steps of ParseSaveLine, for a reader that needs the counts of some lines only:
// SplitSaveLine, then ReadSaveCounts, or SaveCountsNumeric for a line whose counts are
// only judged. ParseSaveLine is true exactly when both steps are.
struct SaveLineCuts {
  SeparatorOffsets at;  // the first eight after the split, all once the counts are read
  SeparatorBits bits;
  char separator = '\t';
  bool plainCounts = false;  // columns 9 to 42 are plain digits
};
// Splits the line and reads the texts and columns 1 and 4 to 7 into out; false when the
// line has not 42 fields or one of those columns is not numeric. The offsets of the count
// columns are written by the step that reads them, so a line only judged costs less.
bool SplitSaveLine(std::string_view line, SaveLineCuts& cuts, SaveLine& out);
// Reads columns 9 to 42 of a line that SplitSaveLine split into out; false when one of
// them is not numeric (out's values are then partly written).
bool ReadSaveCounts(std::string_view line, SaveLineCuts& cuts, SaveLine& out);
// Whether columns 9 to 42 of a line that SplitSaveLine split are numeric, without reading them.
bool SaveCountsNumeric(std::string_view line, SaveLineCuts& cuts);
