#include "scan/scan_line_parse.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "model/number_field.h"

namespace {

constexpr int kLeadingColumns = 4;  // index, date, time, status

std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

// Splitting keeps empty fields, so a line has 42 fields exactly when it holds 41 separators.
char SeparatorOf(std::string_view line) {
  for (const char separator : {'\t', ','}) {
    if (std::count(line.begin(), line.end(), separator) == kColumnCount - 1) return separator;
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
    const void* found = std::memchr(p, separator, static_cast<std::size_t>(end - p));
    const char* stop = static_cast<const char*>(found);  // 41 separators: always found here
    out.Fields[column] = std::string_view(p, static_cast<std::size_t>(stop - p));
    p = stop + 1;
  }
  out.DateText = out.Fields[1];
  out.TimeText = out.Fields[2];
  out.Seconds = SaturatingAdd(memo.Convert(out.DateText), TimeTextSeconds(out.TimeText));
  out.Status = FieldValue(out.Fields[3]);
}
