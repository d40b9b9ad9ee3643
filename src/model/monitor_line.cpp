#include "model/monitor_line.h"

#include <algorithm>
#include <cstring>

#include "model/data_type.h"
#include "model/line_split.h"
#include "model/number_field_parse.h"
#include "model/saturating.h"
#include "model/time_texts.h"

namespace {

// Eight mask bits as eight bool bytes (0 or 1), lowest bit first.
constexpr std::array<std::uint64_t, 256> MakeBitBytes() {
  std::array<std::uint64_t, 256> table{};
  for (unsigned bits = 0; bits < 256; ++bits) {
    for (unsigned i = 0; i < 8; ++i) table[bits] |= std::uint64_t{(bits >> i) & 1} << (8 * i);
  }
  return table;
}
constexpr std::array<std::uint64_t, 256> kBitBytes = MakeBitBytes();

// NumericOk from the mask, eight flags per store instead of one store per field.
void SpreadNumericMask(std::uint64_t mask, std::array<bool, kColumnCount>& flags) {
  static_assert(sizeof(bool) == 1);
  for (std::size_t first = 0; first < flags.size(); first += 8) {
    const std::uint64_t bytes = kBitBytes[(mask >> first) & 0xFF];
    std::memcpy(flags.data() + first, &bytes, std::min<std::size_t>(8, flags.size() - first));
  }
}

// Splits at sep and reads each field's number. False unless exactly 42 fields.
bool SplitAndRead(std::string_view line, char sep, MonitorReading& out) {
  SeparatorOffsets cuts;
  if (!FindSeparators(line, sep, cuts)) return false;
  const char* const data = line.data();
  const char* const lineEnd = data + line.size();
  std::uint64_t mask = 0;
  std::size_t begin = 0;
  cuts[kColumnCount - 1] = line.size();  // the last field ends with the line
  for (int column = 0; column < kColumnCount; ++column) {
    const std::size_t end = cuts[column];
    const NumberField number = ReadWholeField(data + begin, data + end, lineEnd);
    out.Fields[column] = std::string_view(data + begin, end - begin);
    out.Values[column] = number.value;
    mask |= std::uint64_t{number.numeric} << column;
    begin = end + 1;
  }
  out.NumericMask = mask;
  SpreadNumericMask(mask, out.NumericOk);
  return true;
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
  // The recorders write "hh:mm:ss": read that form directly, anything else part by part.
  const auto digit = [&](std::size_t i) { return static_cast<unsigned char>(timeText[i]) - unsigned{'0'}; };
  if (timeText.size() == 8 && timeText[2] == ':' && timeText[5] == ':' && digit(0) <= 9 && digit(1) <= 9 &&
      digit(3) <= 9 && digit(4) <= 9 && digit(6) <= 9 && digit(7) <= 9) {
    return (digit(0) * 10 + digit(1)) * 3600 + (digit(3) * 10 + digit(4)) * 60 + digit(6) * 10 + digit(7);
  }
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

void ParseMonitorLineFields(std::string_view line, std::int64_t lineNumber, MonitorReading& out) {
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
  out.Seconds = 0;
  out.Status = out.Values[kStatusColumn];
  out.TubeNumber = out.NumericOk[kTubeColumn] ? out.Values[kTubeColumn] : 0;
}

std::int64_t LineSeconds(DateMemo& memo, std::string_view dateText, std::string_view timeText) {
  return SaturatingAdd(memo.Convert(dateText), TimeTextSeconds(timeText));
}

void ParseMonitorLine(std::string_view line, std::int64_t lineNumber, DateMemo& memo, MonitorReading& out) {
  ParseMonitorLineFields(line, lineNumber, out);
  if (!out.Malformed) out.Seconds = LineSeconds(memo, out.DateText, out.TimeText);
}

MonitorReading ParseMonitorLine(std::string_view line, std::int64_t lineNumber, DateMemo& memo) {
  MonitorReading reading;
  ParseMonitorLine(line, lineNumber, memo, reading);
  return reading;
}
