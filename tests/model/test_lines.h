#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <utility>

// A well-formed 42-column monitor line for tests: index 1, 12 Mar 15 08:30:00, status 1,
// tube 0, type Ct, channel k holding 10 * k. Columns (1-based) can be replaced.
inline std::string TestLine(std::initializer_list<std::pair<int, std::string>> replaced = {},
                            char separator = '\t') {
  std::array<std::string, 42> columns;
  columns[0] = "1";
  columns[1] = "12 Mar 15";
  columns[2] = "08:30:00";
  columns[3] = "1";
  columns[4] = "0";
  columns[5] = "0";
  columns[6] = "0";
  columns[7] = "Ct";
  columns[8] = "0";
  columns[9] = "0";
  for (int channel = 1; channel <= 32; ++channel) columns[9 + channel] = std::to_string(10 * channel);
  for (const auto& [column, text] : replaced) columns[column - 1] = text;
  std::string line = columns[0];
  for (int i = 1; i < 42; ++i) line += separator + columns[i];
  return line;
}
