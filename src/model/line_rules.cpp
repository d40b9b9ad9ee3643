#include "model/line_rules.h"

#include <cctype>

namespace {

// 0-based ranges of the columns each pass requires to be numeric.
bool AllNumeric(const MonitorReading& line, int first, int last) {
  for (int column = first; column <= last; ++column) {
    if (!line.NumericOk[column]) return false;
  }
  return true;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

ScanLineVerdict JudgeScanLine(const MonitorReading& line, bool verify, std::int64_t& previousTime) {
  ScanLineVerdict verdict;
  if (line.Malformed || line.Seconds <= kScanEarliestValidSeconds || line.Seconds < previousTime) {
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
    // Columns 4 to 7 and 9 to 42; the index (1) and the date, time and type texts are not checked.
    verdict.invalid = !AllNumeric(line, 3, 6) || !AllNumeric(line, 8, kColumnCount - 1);
  }
  return verdict;
}

bool IsSaveLineValid(const MonitorReading& line) {
  return !line.Malformed && line.NumericOk[0] && AllNumeric(line, 3, 6) && AllNumeric(line, 8, kColumnCount - 1);
}

bool SameSaveReadingTexts(std::string_view dateA, std::string_view timeA, std::string_view dateB,
                          std::string_view timeB) {
  return EqualIgnoringCase(dateA, dateB) && EqualIgnoringCase(timeA, timeB);
}
