#include "save/save_line_parse.h"

#include <cstdint>

#include "model/byte_tricks.h"
#include "model/line_split.h"
#include "model/monitor_format.h"
#include "model/number_field_parse.h"

namespace {

// Columns 9 to 42: the counts.
constexpr int kFirstCountColumn = kTypeColumn + 1;

constexpr std::uint32_t kZeroDigits = 0x30303030u;

// The number of a field that must be numeric; false when it is not.
bool ReadNumber(const char* data, std::size_t begin, std::size_t end, const char* lineEnd, std::int64_t& value) {
  const NumberField field = ReadWholeField(data + begin, data + end, lineEnd);
  value = field.value;
  return field.numeric;
}

// The count columns when each is one to four plain digits (checked by the caller 16 bytes
// at a time, all but the length). The four bytes up to a field's end can always be loaded:
// eight separators lie before column 9. False when a field is longer than four digits;
// the values are then to be read again.
bool ReadShortCounts(const char* data, const SeparatorOffsets& cuts, TableRow& values) {
  std::size_t lengthsLess1 = 0;  // the lengths less 1, ORed: below 4 when every field fits
  std::size_t begin = cuts[kFirstCountColumn - 1] + 1;
  for (int column = kFirstCountColumn; column < kColumnCount; ++column) {
    const std::size_t end = cuts[column];
    const std::size_t length = end - begin;
    lengthsLess1 |= length - 1;
    // The field's bytes in the high bytes of the word, the bytes before it cleared.
    const unsigned shift = static_cast<unsigned>(32 - 8 * length) & 31;
    const std::uint32_t digits = (byte_tricks::Load4(data + end - 4) ^ kZeroDigits) & (~0u << shift);
    values[column] = byte_tricks::FourDigits(digits);
    begin = end + 1;
  }
  return lengthsLess1 < 4;
}

bool ReadSplitLine(std::string_view line, char separator, const SeparatorOffsets& cuts, SaveLine& out) {
  const char* const data = line.data();
  const char* const lineEnd = data + line.size();
  TableRow& values = out.values;
  const auto fieldBegin = [&](int column) { return column == 0 ? std::size_t{0} : cuts[column - 1] + 1; };
  const auto text = [&](int column) {
    return std::string_view(data + fieldBegin(column), cuts[column] - fieldBegin(column));
  };
  out.dateText = text(kDateColumn);
  out.timeText = text(kTimeColumn);
  out.typeText = text(kTypeColumn);
  values[kDateColumn] = 0;
  values[kTimeColumn] = 0;
  values[kTypeColumn] = 0;
  bool numeric = ReadNumber(data, 0, cuts[kIndexColumn], lineEnd, values[kIndexColumn]);
  for (int column = kStatusColumn; column < kTypeColumn; ++column) {
    numeric &= ReadNumber(data, fieldBegin(column), cuts[column], lineEnd, values[column]);
  }
  if (!numeric) return false;
  if (PlainDigitFieldsFrom(line, fieldBegin(kFirstCountColumn), separator) && ReadShortCounts(data, cuts, values)) {
    return true;
  }
  for (int column = kFirstCountColumn; column < kColumnCount; ++column) {
    if (!ReadNumber(data, fieldBegin(column), cuts[column], lineEnd, values[column])) return false;
  }
  return true;
}

}  // namespace

bool ParseSaveLine(std::string_view line, SaveLine& out) {
  SeparatorOffsets cuts;
  // The tabs decide when they give 42 fields, whatever the fields hold; else the commas.
  char separator = '\t';
  if (!FindSeparators(line, separator, cuts)) {
    separator = ',';
    if (!FindSeparators(line, separator, cuts)) return false;
  }
  cuts[kColumnCount - 1] = line.size();  // the last field ends with the line
  return ReadSplitLine(line, separator, cuts, out);
}
