#include "scan/scan_line_parse.h"

#include <cstdint>

#include "model/byte_tricks.h"
#include "model/number_field.h"

namespace {

constexpr int kLeadingColumns = kStatusColumn + 1;  // index, date, time, status

// Splitting keeps empty fields, so a line has 42 fields exactly when it holds 41 separators.
char SeparatorOf(std::string_view line) {
  for (const char separator : {'\t', ','}) {
    if (byte_tricks::CountByte(line.data(), line.size(), separator) == kColumnCount - 1) return separator;
  }
  return '\0';
}

}  // namespace

void ParseScanLineUnverified(std::string_view line, std::int64_t lineNumber, DateMemo& memo, MonitorReading& out) {
  out.LineNumber = lineNumber;
  const char separator = SeparatorOf(line);
  out.Malformed = separator == '\0';
  if (out.Malformed) {
    return;
  }
  const char* p = line.data();
  const char* const end = p + line.size();
  for (int column = 0; column < kLeadingColumns; ++column) {
    const char* stop = p;
    while (stop != end && *stop != separator) ++stop;  // the leading fields are short
    out.Fields[column] = std::string_view(p, static_cast<std::size_t>(stop - p));
    p = stop + 1;
  }
  out.DateText = out.Fields[kDateColumn];
  out.TimeText = out.Fields[kTimeColumn];
  out.Seconds = LineSeconds(memo, out.DateText, out.TimeText);
  out.Status = FieldValue(out.Fields[kStatusColumn]);
}
