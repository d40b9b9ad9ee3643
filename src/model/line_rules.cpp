#include "model/line_rules.h"

#include "model/ascii_case.h"
#include "model/monitor_format.h"
#include "model/time_texts.h"

namespace {

// Bits of the columns each pass requires to be numeric (bit i is index i of the line).
constexpr std::uint64_t ColumnBit(int column) { return std::uint64_t{1} << column; }
constexpr std::uint64_t kAllColumns = (std::uint64_t{1} << kColumnCount) - 1;
// The save reads every number of a line: all columns but the date, time and type texts.
constexpr std::uint64_t kSaveNumericColumns = kAllColumns & ~(ColumnBit(kDateColumn) | ColumnBit(kTimeColumn) |
                                                              ColumnBit(kTypeColumn));
// The scan never looks at the index (columns 4 to 7 and 9 to 42).
constexpr std::uint64_t kScanNumericColumns = kSaveNumericColumns & ~ColumnBit(kIndexColumn);
static_assert(kScanNumericColumns == kScanCheckedColumns, "the checking parse sets the flags the scan tests");

}  // namespace

bool IsSaveLineValid(const MonitorReading& line) {
  return !line.Malformed && (line.NumericMask & kSaveNumericColumns) == kSaveNumericColumns;
}

bool SameSaveReadingTexts(std::string_view dateA, std::string_view timeA, std::string_view dateB,
                          std::string_view timeB) {
  // The time tells consecutive readings apart, so it is compared first; a recorder writes
  // one spelling, so the exact comparison nearly always decides.
  if (timeA == timeB && dateA == dateB) return true;
  return AsciiEqualIgnoringCase(timeA, timeB) && AsciiEqualIgnoringCase(dateA, dateB);
}
