#include "scan/scan_line_parse.h"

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
  // The views are made from the offsets, one by one: a view read whole (or offsets read in
  // pairs) just after its halves were stored would wait for the stores.
  static_assert(kIndexColumn == 0 && kDateColumn == 1 && kTimeColumn == 2 && kStatusColumn == 3);
  const std::size_t indexEnd = cuts[kIndexColumn];
  const std::size_t dateEnd = cuts[kDateColumn];
  const std::size_t timeEnd = cuts[kTimeColumn];
  const std::size_t statusEnd = cuts[kStatusColumn];
  const auto view = [&](std::size_t from, std::size_t to) { return std::string_view(line.data() + from, to - from); };
  const std::string_view date = view(indexEnd + 1, dateEnd);
  const std::string_view time = view(dateEnd + 1, timeEnd);
  const std::string_view status = view(timeEnd + 1, statusEnd);
  out.Fields[kIndexColumn] = view(0, indexEnd);
  out.Fields[kDateColumn] = date;
  out.Fields[kTimeColumn] = time;
  out.Fields[kStatusColumn] = status;
  out.DateText = date;
  out.TimeText = time;
  out.Seconds = LineSeconds(memo, date, time);
  out.Status = StatusValue(status);
}
