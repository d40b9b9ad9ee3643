#include "model/monitor_line.h"

#include <algorithm>

#include "model/byte_tricks.h"
#include "model/checked_math.h"
#include "model/line_split.h"
#include "model/number_field_parse.h"
#include "model/time_texts.h"

namespace {

// Columns 5 to 42 end at least 4 bytes into the line (a separator ends each column before
// them), so the 4 bytes up to their end can always be loaded; columns 1 to 4 are followed
// by at least 38 separators, so the 4 bytes from their start can.
constexpr int kFirstEndLoadedColumn = 4;

// Columns 9 to 42, the numbers that only a reader of all values needs.
constexpr int kFirstCountColumn = kTypeColumn + 1;

// Splits at sep and reads each field's number. False unless exactly 42 fields. Every field
// is first read as a short plain number; the few that are not (the date, time and type
// texts, long or signed or decimal numbers, bad bytes) are read again by the full scanner.
// With kAllColumns false the texts and values of columns 9 to 42 are not stored, only
// whether they are numeric, and only the columns of kScanCheckedColumns go to the full scanner.
template <bool kAllColumns>
bool SplitAndRead(std::string_view line, char sep, MonitorReading& out) {
  SeparatorOffsets cuts;
  int columns = kColumnCount;  // read one by one
  if constexpr (kAllColumns) {
    if (!FindSeparators(line, sep, cuts)) return false;
  } else {
    // A checking reader of a line of plain digits from column 9 on needs the cuts of the
    // first columns only; in any other line every column is read.
    bool plainCounts = false;
    if (!FindSeparatorsAndPlainCounts(line, sep, cuts, kFirstCountColumn, plainCounts)) return false;
    if (plainCounts) {
      columns = kFirstCountColumn;
      std::fill(out.NumericOk.begin() + kFirstCountColumn, out.NumericOk.end(), true);
    } else if (!FindSeparators(line, sep, cuts)) {
      return false;
    }
  }
  const char* const data = line.data();
  cuts[kColumnCount - 1] = line.size();  // the last field ends with the line
  std::size_t begin = 0;
  // The mask is gathered as the flags are made: loaded back from the flags just stored
  // byte by byte, it would wait for those stores.
  std::uint64_t mask = 0;
  const auto take = [&](int column, std::size_t end, std::uint32_t digits) {
    const byte_tricks::ShortField field = byte_tricks::ReadShortField(digits, end - begin);
    if (kAllColumns || column < kFirstCountColumn) {
      out.Fields[column] = std::string_view(data + begin, end - begin);
      out.Values[column] = field.value;
    }
    out.NumericOk[column] = field.plain;
    mask |= std::uint64_t{field.plain} << column;
    begin = end + 1;
  };
  for (int column = 0; column < kFirstEndLoadedColumn; ++column) {
    const std::size_t end = cuts[column];
    take(column, end, byte_tricks::FieldFromStart4(data + begin, end - begin));
  }
  for (int column = kFirstEndLoadedColumn; column < columns; ++column) {
    const std::size_t end = cuts[column];
    take(column, end, byte_tricks::FieldToEnd4(data + end, end - begin));
  }
  if (columns == kFirstCountColumn) {
    // Columns 9 to 42 hold plain digits only: numeric.
    constexpr std::uint64_t kCountBits = ((std::uint64_t{1} << kColumnCount) - 1) & ~std::uint64_t{0xFF};
    static_assert(kFirstCountColumn == 8);
    mask |= kCountBits;
  }
  const char* const lineEnd = data + line.size();
  const std::uint64_t scanned = kAllColumns ? (std::uint64_t{1} << kColumnCount) - 1 : kScanCheckedColumns;
  for (std::uint64_t odd = ~mask & scanned; odd != 0; odd &= odd - 1) {
    const int column = byte_tricks::LowestBit(odd);
    const std::size_t fieldBegin = column == 0 ? 0 : cuts[column - 1] + 1;
    const NumberField number = ReadWholeField(data + fieldBegin, data + cuts[column], lineEnd);
    if (kAllColumns || column < kFirstCountColumn) out.Values[column] = number.value;
    out.NumericOk[column] = number.numeric;
    mask |= std::uint64_t{number.numeric} << column;
  }
  out.NumericMask = mask;
  return true;
}

template <bool kAllColumns>
bool SplitAndReadEither(std::string_view line, MonitorReading& out) {
  return SplitAndRead<kAllColumns>(line, '\t', out) || SplitAndRead<kAllColumns>(line, ',', out);
}

// ParseMonitorLineFields, with or without the texts and values of columns 9 to 42.
template <bool kAllColumns>
void ParseFields(std::string_view line, std::int64_t lineNumber, MonitorReading& out) {
  if (!SplitAndReadEither<kAllColumns>(line, out)) {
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

}  // namespace

std::int64_t DateMemo::Convert(std::string_view dateText) {
  if (!byte_tricks::SameText(dateText, text)) {
    text.assign(dateText);
    seconds = Date2Seconds(dateText);
  }
  return seconds;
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
  return SaturatingAdd(SaturatingAdd(SaturatingMultiply(parts[0], 3600), SaturatingMultiply(parts[1], 60)), parts[2]);
}

void ParseMonitorLineFields(std::string_view line, std::int64_t lineNumber, MonitorReading& out) {
  ParseFields<true>(line, lineNumber, out);
}

std::int64_t DateMemo::ConvertTime(std::string_view timeText) {
  if (timeText.size() != 8) return TimeTextSeconds(timeText);
  const std::uint64_t word = byte_tricks::Load8(timeText.data());
  if (!timeHeld || word != timeWord) {
    timeWord = word;
    timeSeconds = TimeTextSeconds(timeText);
    timeHeld = true;
  }
  return timeSeconds;
}

std::int64_t LineSeconds(DateMemo& memo, std::string_view dateText, std::string_view timeText) {
  return SaturatingAdd(memo.Convert(dateText), memo.ConvertTime(timeText));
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

void ParseMonitorLineChecks(std::string_view line, std::int64_t lineNumber, DateMemo& memo, MonitorReading& out) {
  ParseFields<false>(line, lineNumber, out);
  if (!out.Malformed) out.Seconds = LineSeconds(memo, out.DateText, out.TimeText);
}
