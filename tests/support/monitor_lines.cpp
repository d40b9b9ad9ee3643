/*
 * Builds tab-separated monitor lines for tests and splits them back into fields. MonitorLine and
 * TestLine each give ten head columns followed by channels 1 to 32, joined by the separator with
 * none at the end. FieldShapes supplies odd field texts to put into those columns.
 */
#include "support/monitor_lines.h"

#include <array>
#include <sstream>

namespace zfstest {

std::string MonitorLine(const std::vector<std::string>& head, const std::map<int, long long>& channels,
                        char separator) {
  std::string line;
  // Each head field is followed by the separator, so the number of head fields decides where the
  // channels start. With ten fields, the channels are columns 11 to 42.
  for (const std::string& field : head) line += field + separator;
  for (int k = 1; k <= 32; ++k) {
    const auto found = channels.find(k);
    // A channel missing from the map is written as 0.
    line += std::to_string(found == channels.end() ? 0 : found->second);
    // No separator follows channel 32, so the line ends on its value.
    if (k < 32) line += separator;
  }
  return line;
}

std::map<int, long long> EveryChannel(long long value) {
  std::map<int, long long> channels;
  for (int k = 1; k <= 32; ++k) channels[k] = value;
  return channels;
}

std::vector<std::string> FieldShapes() {
  return {"",      "0",        "7",         "42",
          "999",   "1234",     "12345",     "0001",
          "00000", "99999999", "123456789", "18446744073709551616",
          "-1",    "+5",       "-",         "1.5",
          "1.",    ".5",       "/",         ":",
          "1/",    "9:",       "/9",        "0x1",
          " 1",    "1 ",       "12 4",      std::string(1, '\0'),
          "\x80",  "12\xff",   "\xb0\xb1",  "9999:",
          "4-"};
}

std::string TestLine(std::initializer_list<std::pair<int, std::string>> replaced, char separator) {
  // The first ten columns are filled here. Channel c goes at index 9 + c, so channel 1 is at index
  // 10 (column 11) with "10", and channel 32 is at index 41 with "320".
  std::array<std::string, 42> columns{"1", "12 Mar 15", "08:30:00", "1", "0", "0", "0", "Ct", "0", "0"};
  for (int channel = 1; channel <= 32; ++channel) columns[9 + channel] = std::to_string(10 * channel);
  // Replacements use 1-based column numbers: {8, "Mv"} puts Mv at index 7, the type column. They
  // are applied in order, so a later pair for the same column wins.
  for (const auto& [column, text] : replaced) columns[column - 1] = text;
  std::string line = columns[0];
  for (std::size_t i = 1; i < columns.size(); ++i) line += separator + columns[i];
  return line;
}

std::vector<std::string> SplitFields(std::string line, char separator) {
  // One trailing CR is dropped, so a CRLF line splits the same as an LF line.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  std::vector<std::string> fields;
  std::istringstream cut(line);
  // getline yields no empty field after a trailing separator. "a\tb\t" gives two fields, and an
  // empty line gives none.
  for (std::string field; std::getline(cut, field, separator);) fields.push_back(field);
  return fields;
}

}  // namespace zfstest
