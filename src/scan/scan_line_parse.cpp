#include "scan/scan_line_parse.h"

#include <cstdint>
#include <cstring>

#include "model/number_field.h"

namespace {

constexpr int kLeadingColumns = kStatusColumn + 1;  // index, date, time, status

// How often a byte occurs, eight bytes at a time: a byte equal to c becomes 0 after the
// XOR, and exactly those bytes keep their high bit clear after the add-and-or.
std::size_t CountByte(std::string_view text, char c) {
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
  const std::uint64_t pattern = 0x0101010101010101ULL * static_cast<unsigned char>(c);
  std::size_t count = 0;
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + i, 8);
    const std::uint64_t x = word ^ pattern;
    const std::uint64_t nonZero = ((x & kLow7) + kLow7) | x;
    count += static_cast<std::size_t>(__builtin_popcountll(~nonZero & ~kLow7));
  }
  for (; i < text.size(); ++i) count += text[i] == c;
  return count;
}

// Splitting keeps empty fields, so a line has 42 fields exactly when it holds 41 separators.
char SeparatorOf(std::string_view line) {
  for (const char separator : {'\t', ','}) {
    if (CountByte(line, separator) == kColumnCount - 1) return separator;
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
