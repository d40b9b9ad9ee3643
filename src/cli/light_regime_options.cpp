/*
 * Parses and checks the light regime options: a lights-on clock time, a light length in hours and
 * an actogram bin in minutes. ParseClockTime also backs its validator. Each validator returns an
 * empty string to accept a value, or a message naming the accepted range.
 */
#include "cli/light_regime_options.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <string>

namespace {

// One or two digits, as a number no larger than most.
std::optional<int> SmallNumber(std::string_view text, int most) {
  int value = 0;
  // Text longer than two characters is refused before parsing, so "007" fails even though its
  // value would fit.
  if (text.empty() || text.size() > 2) return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must use the whole text, so "7a" is refused.
  if (error != std::errc() || end != text.data() + text.size() || value > most) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::int64_t> ParseClockTime(std::string_view text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::optional<int> hours = SmallNumber(text.substr(0, colon), 23);
  const std::optional<int> minutes = SmallNumber(text.substr(colon + 1), 59);
  if (!hours || !minutes) return std::nullopt;
  // For example "8:30" gives 8*3600 + 30*60 = 30600 seconds.
  return *hours * 3600 + *minutes * 60;
}

CLI::Validator ClockTimeValidator() {
  return CLI::Validator(
      [](const std::string& text) {
        return ParseClockTime(text) ? std::string() : "not a clock time HH:MM (00:00 to 23:59): " + text;
      },
      "HH:MM", "ClockTime");
}

CLI::Validator LightHoursValidator() {
  return CLI::Validator(
      [](const std::string& text) {
        double hours = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), hours);
        // isfinite refuses the infinities and NaN that from_chars can parse.
        if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(hours)) {
          return "not a number: " + text;
        }
        if (hours < 0 || hours > 24) return "not a number of hours from 0 to 24: " + text;
        return std::string();
      },
      "N", "LightHours");
}

CLI::Validator ActogramBinValidator() {
  return CLI::Validator(
      [](const std::string& text) {
        int minutes = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), minutes);
        const bool whole = error == std::errc() && end == text.data() + text.size();
        // 1440 % minutes keeps the bins aligned to whole days: 15 divides a day into 96 bins,
        // while 7 does not divide it.
        if (whole && minutes >= 5 && minutes <= 60 && 1440 % minutes == 0) return std::string();
        return "not a number of minutes from 5 to 60 that divides a day: " + text;
      },
      "MINUTES", "ActogramBin");
}
