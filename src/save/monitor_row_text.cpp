#include "save/monitor_row_text.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "model/monitor_format.h"
#include "save/decimal_text.h"

namespace {

// Texts are copied in moves of this many bytes, so that a short text costs no call.
constexpr std::size_t kPad = 32;

constexpr std::size_t kTimeBytes = 8;  // "09:07:00"

// "\t" and the decimal digits of every value below kTabbedLimit in the first bytes of an
// entry, the length of that text in its last byte. A field is then one load, one store of
// all eight bytes and one add, whatever its length; the bytes past the text are
// overwritten by the next field. Values this small are nearly all of a bin's values.
constexpr int kTabbedLimit = 10000;
constexpr std::size_t kEntryBytes = 8;
using TabbedEntry = std::array<char, kEntryBytes>;

constexpr std::array<TabbedEntry, kTabbedLimit> MakeTabbedNumbers() {
  std::array<TabbedEntry, kTabbedLimit> table{};
  for (int value = 0; value < kTabbedLimit; ++value) {
    TabbedEntry& entry = table[static_cast<std::size_t>(value)];
    char digits[4] = {};
    int count = 0;
    for (int rest = value; count == 0 || rest > 0; rest /= 10) digits[count++] = static_cast<char>('0' + rest % 10);
    entry[0] = '\t';
    for (int i = 0; i < count; ++i) entry[static_cast<std::size_t>(1 + i)] = digits[count - 1 - i];
    entry[kEntryBytes - 1] = static_cast<char>(1 + count);
  }
  return table;
}

constexpr std::array<TabbedEntry, kTabbedLimit> kTabbedNumbers = MakeTabbedNumbers();

char* Put(char* out, std::string_view text) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

}  // namespace

MonitorRowText::PaddedText MonitorRowText::Padded(std::string_view text) {
  PaddedText padded;
  padded.bytes.assign(text);
  padded.size = text.size();
  padded.bytes.resize(text.size() + kPad, '\0');
  return padded;
}

MonitorRowText::MonitorRowText(std::string_view htab, std::string_view crlf, const std::vector<std::string>& column8)
    : htab_(htab), crlf_(Padded(crlf)), tabIsTab_(htab == "\t") {
  std::size_t longestType = 0;
  for (const std::string& text : column8) {
    longestType = std::max(longestType, text.size());
    column8_.push_back(Padded(htab_ + text));
    std::string tail;
    for (int c = kStatusColumn; c < kTypeColumn; ++c) tail.append(htab_).append("0");
    tail.append(htab_).append(text);
    for (int c = kTypeColumn + 1; c < kColumnCount; ++c) tail.append(htab_).append("0");
    zeroTails_.push_back(tail.append(crlf));
  }
  // Room for all of a line but the date and time texts: 42 numbers and their separators,
  // the longest type text, the line end, and the bytes that a fixed-size move writes past
  // the text.
  lineBytesButDateTime_ = kColumnCount * (kMaxDecimalChars + htab_.size()) + longestType + crlf.size() + kPad +
                          kEntryBytes;
}

void MonitorRowText::SetBinEnd(std::int64_t binEnd) {
  // The date text changes once a day; the time of day is formatted once per bin, and the
  // lines of a bin share the text. Within a day only the time, the last 8 bytes, changes.
  std::string& text = dateTime_.bytes;
  if (!clock_.Set(binEnd) && dateTime_.size >= kTimeBytes) {
    std::memcpy(text.data() + dateTime_.size - kTimeBytes, clock_.Time().data(), kTimeBytes);
    return;
  }
  text.assign(htab_).append(clock_.Date()).append(htab_).append(clock_.Time());
  dateTime_.size = text.size();
  text.resize(text.size() + kPad, '\0');
  line_.resize(std::max(line_.size(), dateTime_.size + lineBytesButDateTime_));
}

char* MonitorRowText::PutNumbers(char* out, const TableRow& row, int from, int to) const {
  if (tabIsTab_) {
    for (int c = from; c <= to; ++c) {
      const std::int64_t value = row[static_cast<std::size_t>(c)];
      if (static_cast<std::uint64_t>(value) < kTabbedLimit) {
        const TabbedEntry& entry = kTabbedNumbers[static_cast<std::size_t>(value)];
        std::memcpy(out, entry.data(), kEntryBytes);
        out += entry[kEntryBytes - 1];
      } else {
        *out++ = '\t';
        out = PutDecimal(out, value);
      }
    }
    return out;
  }
  for (int c = from; c <= to; ++c) {
    out = Put(out, htab_);
    out = PutDecimal(out, row[static_cast<std::size_t>(c)]);
  }
  return out;
}

std::string_view MonitorRowText::Line(const TableRow& row, std::size_t typeIndex) {
  const auto putPadded = [](char* out, const PaddedText& text) {
    std::memcpy(out, text.bytes.data(), text.size <= kPad ? kPad : text.size);
    return out + text.size;
  };
  char* p = line_.data();
  p = PutDecimal(p, row[kIndexColumn]);
  p = putPadded(p, dateTime_);
  // A row of zeros (an empty bin, or a type without readings) has a fixed tail.
  const bool zeros = std::all_of(row.begin() + kStatusColumn, row.end(), [](std::int64_t value) { return value == 0; });
  if (zeros) {
    p = Put(p, zeroTails_[typeIndex]);
  } else {
    p = PutNumbers(p, row, kStatusColumn, kTypeColumn - 1);
    p = putPadded(p, column8_[typeIndex]);
    p = PutNumbers(p, row, kTypeColumn + 1, kColumnCount - 1);
    p = putPadded(p, crlf_);
  }
  return {line_.data(), static_cast<std::size_t>(p - line_.data())};
}
