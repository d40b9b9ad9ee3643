#include "scan/scan_line_parse.h"

#include <cstdint>

#include "model/line_split.h"
#include "model/number_field.h"

namespace {

constexpr int kLeadingColumns = kStatusColumn + 1;  // index, date, time, status

// Splitting keeps empty fields, so a line has 42 fields exactly when it holds 41
// separators; the offsets of the first four are kept, where the leading fields end.
bool FindLeadingCuts(std::string_view line, SeparatorOffsets& cuts) {
  return FindSeparators(line, '\t', cuts, kLeadingColumns) || FindSeparators(line, ',', cuts, kLeadingColumns);
}

}  // namespace

void ParseScanLineUnverified(std::string_view line, std::int64_t lineNumber, DateMemo& memo, MonitorReading& out) {
  out.LineNumber = lineNumber;
  SeparatorOffsets cuts;
  out.Malformed = !FindLeadingCuts(line, cuts);
  if (out.Malformed) {
    return;
  }
  std::size_t begin = 0;
  for (int column = 0; column < kLeadingColumns; ++column) {
    out.Fields[column] = line.substr(begin, cuts[column] - begin);
    begin = cuts[column] + 1;
  }
  out.DateText = out.Fields[kDateColumn];
  out.TimeText = out.Fields[kTimeColumn];
  out.Seconds = LineSeconds(memo, out.DateText, out.TimeText);
  out.Status = FieldValue(out.Fields[kStatusColumn]);
}
