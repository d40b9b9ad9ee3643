/*
 * Checks --first and --last times on the command line. The validator refuses text that does not
 * parse. RefusedBinTime then refuses an accepted time whose bin would end after the last time that
 * can be shown.
 */
#include "cli/bin_time_validator.h"

#include <CLI/CLI.hpp>

#include <string>

#include "model/bin_time.h"
#include "model/time_texts.h"
#include "run/bin_range.h"

std::string OutOfRangeText(std::string_view value) {
  return "out of range: \"" + std::string(value) + "\" lies outside the times the date texts can show, " +
         std::string(kShowableTimesText);
}

CLI::Validator BinTimeValidator() {
  return CLI::Validator(
      [](std::string& value) -> std::string {
        const BinTimeParse parsed = ParseBinTimeText(value);
        // An empty string tells CLI11 the value is accepted. The specific failure flags are tried
        // before the general message about accepted forms.
        if (parsed.seconds) return {};
        if (parsed.noSuchDay) return "no such day: \"" + value + "\" names a day past the end of its month";
        if (parsed.outOfRange) return OutOfRangeText(value);
        return "expected a date and time such as \"12 Mar 15 08:30:00\" or a second count, not \"" + value + "\"";
      },
      "WHEN");
}

std::optional<std::string> RefusedBinTime(std::string_view option, std::string_view value, std::int64_t binLength) {
  const std::optional<std::int64_t> seconds = ParseBinTime(value);
  if (!seconds) return std::nullopt;  // the validator has refused it
  // The bin start comes from the scroll limits of a one-point range; it is the bin's end that must
  // still be showable.
  const std::int64_t position = ComputeScrollLimits(*seconds, *seconds, binLength).first;
  if (IsShowableSeconds(BinEndSeconds(position, binLength))) return std::nullopt;
  return std::string(option) + ": out of range: the bin of " + std::to_string(binLength) + " seconds that holds \"" +
         std::string(value) + "\" ends after the times the date texts can show, " + std::string(kShowableTimesText);
}
