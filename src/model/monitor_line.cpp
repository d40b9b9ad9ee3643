#include "model/monitor_line.h"

#include <cstring>
#include <limits>

#include "model/data_type.h"
#include "model/number_field_parse.h"
#include "model/time_texts.h"

namespace {

constexpr int kDateColumn = 1;  // 0-based: columns 2, 3 and 8 of the file
constexpr int kTimeColumn = 2;
constexpr int kTypeColumn = 7;
constexpr int kStatusColumn = 3;
constexpr int kTubeColumn = 6;

std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

std::int64_t SaturatingMultiply(std::int64_t a, std::int64_t factor) {
  std::int64_t product = 0;
  if (!__builtin_mul_overflow(a, factor, &product)) return product;
  return a > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

// Splits at sep and reads each field's number in the same walk over its bytes: the number
// scanner stops at the first byte that cannot continue a number, and only a field that is
// not a number is searched on for the separator. False unless exactly 42 fields.
bool SplitAndRead(std::string_view line, char sep, MonitorReading& out) {
  const char* p = line.data();
  const char* const end = p + line.size();
  std::uint64_t mask = 0;
  for (int column = 0;; ++column) {
    NumberField number;
    const char* stop = ScanNumberPrefix(p, end, number);
    const bool clean = stop == end || *stop == sep;
    // Text fields (date, time, type) are short: a byte loop beats a memchr call there.
    while (stop != end && *stop != sep) ++stop;
    const bool numeric = number.numeric && clean;
    out.Fields[column] = std::string_view(p, static_cast<std::size_t>(stop - p));
    out.Values[column] = number.value;
    out.NumericOk[column] = numeric;
    mask |= std::uint64_t{numeric} << column;
    if (stop == end) {
      out.NumericMask = mask;
      return column == kColumnCount - 1;
    }
    if (column == kColumnCount - 1) return false;
    p = stop + 1;
  }
}

bool SplitAndReadEither(std::string_view line, MonitorReading& out) {
  return SplitAndRead(line, '\t', out) || SplitAndRead(line, ',', out);
}

}  // namespace

std::int64_t DateMemo::Convert(std::string_view dateText) {
  if (dateText != text) {
    text.assign(dateText);
    seconds = Date2Seconds(dateText);
  }
  return seconds;
}

std::string MonitorReading::DataType(bool withTubeSuffix) const {
  return MonitorDataType(Fields[kTypeColumn], TubeNumber, withTubeSuffix);
}

std::int64_t TimeTextSeconds(std::string_view timeText) {
  std::int64_t parts[3] = {0, 0, 0};
  for (std::int64_t& part : parts) {
    const std::size_t cut = timeText.find(':');
    part = FieldValue(timeText.substr(0, cut));
    if (cut == std::string_view::npos) break;
    timeText.remove_prefix(cut + 1);
  }
  return SaturatingAdd(SaturatingAdd(SaturatingMultiply(parts[0], 3600), SaturatingMultiply(parts[1], 60)),
                       parts[2]);
}

bool SplitMonitorLine(std::string_view line, std::array<std::string_view, kColumnCount>& fields) {
  MonitorReading scratch;
  if (!SplitAndReadEither(line, scratch)) return false;
  fields = scratch.Fields;
  return true;
}

void ParseMonitorLine(std::string_view line, std::int64_t lineNumber, DateMemo& memo, MonitorReading& out) {
  if (!SplitAndReadEither(line, out)) {
    out = MonitorReading{};
    out.LineNumber = lineNumber;
    return;
  }
  out.LineNumber = lineNumber;
  out.Malformed = false;
  out.DateText = out.Fields[kDateColumn];
  out.TimeText = out.Fields[kTimeColumn];
  out.Values[kDateColumn] = 0;
  out.Values[kTimeColumn] = 0;
  out.Values[kTypeColumn] = 0;
  out.Seconds = SaturatingAdd(memo.Convert(out.DateText), TimeTextSeconds(out.TimeText));
  out.Status = out.Values[kStatusColumn];
  out.TubeNumber = out.NumericOk[kTubeColumn] ? out.Values[kTubeColumn] : 0;
}

MonitorReading ParseMonitorLine(std::string_view line, std::int64_t lineNumber, DateMemo& memo) {
  MonitorReading reading;
  ParseMonitorLine(line, lineNumber, memo, reading);
  return reading;
}
