#include "scan/scan_line_parse.h"

#include <array>
#include <cstdint>

#include "model/byte_tricks.h"
#include "model/line_split.h"
#include "model/number_field.h"

namespace {

constexpr int kLeadingColumns = kStatusColumn + 1;  // index, date, time, status

// Splitting keeps empty fields, so a line has 42 fields exactly when it holds 41
// separators; the offsets of the first four are kept, where the leading fields end.
bool FindLeadingCuts(std::string_view line, SeparatorOffsets& cuts) {
  return FindSeparators(line, '\t', cuts, kLeadingColumns) || FindSeparators(line, ',', cuts, kLeadingColumns);
}

// Column 4's value, read as one to four plain digits first, its usual form. The 4 bytes
// from its start can be loaded: at least 38 separators follow it.
std::int64_t StatusValue(std::string_view field) {
  const byte_tricks::ShortField plain = byte_tricks::ReadShortField(
      byte_tricks::FieldFromStart4(field.data(), field.size()), field.size());
  return plain.plain ? plain.value : FieldValue(field);
}

}  // namespace

void ParseScanLineUnverified(std::string_view line, std::int64_t lineNumber, DateMemo& memo, MonitorReading& out) {
  out.LineNumber = lineNumber;
  SeparatorOffsets cuts;
  out.Malformed = !FindLeadingCuts(line, cuts);
  if (out.Malformed) {
    return;
  }
  // The texts are kept from the fields as cut, not read back from Fields: a view read whole
  // just after its halves were stored would wait for the stores.
  std::array<std::string_view, kLeadingColumns> fields;
  std::size_t begin = 0;
  for (int column = 0; column < kLeadingColumns; ++column) {
    fields[column] = line.substr(begin, cuts[column] - begin);
    out.Fields[column] = fields[column];
    begin = cuts[column] + 1;
  }
  out.DateText = fields[kDateColumn];
  out.TimeText = fields[kTimeColumn];
  out.Seconds = LineSeconds(memo, fields[kDateColumn], fields[kTimeColumn]);
  out.Status = StatusValue(fields[kStatusColumn]);
}
