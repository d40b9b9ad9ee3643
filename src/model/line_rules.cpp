#include "model/line_rules.h"

#include "model/ascii_case.h"

#include "model/time_texts.h"

namespace {

// Bits of the columns each pass requires to be numeric (bit i is column i + 1).
constexpr std::uint64_t ColumnBits(int first, int last) {
  std::uint64_t bits = 0;
  for (int column = first; column <= last; ++column) bits |= std::uint64_t{1} << (column - 1);
  return bits;
}
// Columns 4 to 7 and 9 to 42; the index and the date, time and type texts are not checked.
constexpr std::uint64_t kScanNumericColumns = ColumnBits(4, 7) | ColumnBits(9, kColumnCount);
constexpr std::uint64_t kSaveNumericColumns = ColumnBits(1, 1) | kScanNumericColumns;

}  // namespace

ScanLineVerdict JudgeScanLine(const MonitorReading& line, bool verify, std::int64_t& previousTime) {
  ScanLineVerdict verdict;
  if (line.Malformed || line.Seconds <= kScanEarliestValidSeconds || !IsShowableSeconds(line.Seconds) ||
      line.Seconds < previousTime) {
    verdict.invalid = true;
    return verdict;
  }
  verdict.accepted = true;
  if (line.Seconds != previousTime) {
    verdict.newReading = true;
    previousTime = line.Seconds;
  }
  verdict.statusError = line.Status != 1;
  if (verify) {
    verdict.offerDataType = true;
    verdict.invalid = (line.NumericMask & kScanNumericColumns) != kScanNumericColumns;
  }
  return verdict;
}

bool IsSaveLineValid(const MonitorReading& line) {
  return !line.Malformed && (line.NumericMask & kSaveNumericColumns) == kSaveNumericColumns;
}

bool SameSaveReadingTexts(std::string_view dateA, std::string_view timeA, std::string_view dateB,
                          std::string_view timeB) {
  if (dateA == dateB && timeA == timeB) return true;  // the usual case: the recorder writes one spelling
  return AsciiEqualIgnoringCase(dateA, dateB) && AsciiEqualIgnoringCase(timeA, timeB);
}
