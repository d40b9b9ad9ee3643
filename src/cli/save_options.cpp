/*
 * Parses the --types list and checks --bin values for the save and report commands alike. The bin
 * check accepts only text that is entirely a decimal number and that IntervalRowOfLength maps to a
 * row at or above 0.
 */
#include "cli/save_options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "run/bin_lengths.h"

std::vector<std::string> SplitTypes(const std::string& list) {
  std::vector<std::string> types;
  std::size_t at = 0;
  // The <= lets the loop run once past the last comma, so the entry after it is read: "a,,b" gives
  // "a" and "b", and an empty list gives none.
  while (at <= list.size()) {
    const std::size_t comma = std::min(list.find(',', at), list.size());
    const std::string type = list.substr(at, comma - at);
    if (type.find_first_not_of(" \t") != std::string::npos) types.push_back(type);
    at = comma + 1;
  }
  return types;
}

CLI::Validator BinLengthValidator() {
  return CLI::Validator(
      [](std::string& value) -> std::string {
        std::int64_t seconds = 0;
        // Any text left unparsed makes end fall short of the value's end, so "60s" or " 60" are
        // refused.
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
        if (error == std::errc() && end == value.data() + value.size() && IntervalRowOfLength(seconds) >= 0) {
          return {};
        }
        return "expected one of the bin lengths 1 2 3 4 5 6 10 12 15 20 30 60 120 180 240 300 360 600 720 "
               "900 1200 1800 3600, not \"" +
               value + "\"";
      },
      "SECONDS");
}
