#include "cli/bin_time_validator.h"

#include <CLI/CLI.hpp>

#include <string>

#include "model/bin_time.h"

CLI::Validator BinTimeValidator() {
  return CLI::Validator(
      [](std::string& value) -> std::string {
        const BinTimeParse parsed = ParseBinTimeText(value);
        if (parsed.seconds) return {};
        if (parsed.noSuchDay) return "no such day: \"" + value + "\" names a day past the end of its month";
        return "expected a date and time such as \"12 Mar 15 08:30:00\" or a second count, not \"" + value + "\"";
      },
      "WHEN");
}
