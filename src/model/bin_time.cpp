#include "model/bin_time.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "model/ascii_case.h"
#include "model/time_texts.h"

namespace {

// Digits only, no sign or blank, within [0, maximum].
std::optional<std::int64_t> WholeNumber(std::string_view text, std::int64_t maximum) {
  if (text.empty() || text.size() > 12) return std::nullopt;
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > maximum) {
    return std::nullopt;
  }
  return value;
}

// The month (1 to 12) of an abbreviation in any letter case; 0 for anything else.
int MonthNumber(std::string_view text) {
  const auto found = std::find_if(kMonthNames.begin(), kMonthNames.end(),
                                  [text](std::string_view month) { return AsciiEqualIgnoringCase(text, month); });
  return found == kMonthNames.end() ? 0 : static_cast<int>(found - kMonthNames.begin()) + 1;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  while (true) {
    const std::size_t cut = text.find(separator);
    parts.push_back(text.substr(0, cut));
    if (cut == std::string_view::npos) return parts;
    text.remove_prefix(cut + 1);
  }
}

std::optional<std::int64_t> TimeOfDay(std::string_view text) {
  const std::vector<std::string_view> parts = Split(text, ':');
  if (parts.size() < 2 || parts.size() > 3) return std::nullopt;
  const auto hours = WholeNumber(parts[0], 23);
  const auto minutes = WholeNumber(parts[1], 59);
  const auto seconds = parts.size() == 3 ? WholeNumber(parts[2], 59) : std::optional<std::int64_t>(0);
  if (!hours || !minutes || !seconds || parts[1].size() != 2 || (parts.size() == 3 && parts[2].size() != 2)) {
    return std::nullopt;
  }
  return *hours * 3600 + *minutes * 60 + *seconds;
}

}  // namespace

BinTimeParse ParseBinTimeText(std::string_view text) {
  if (text.find_first_not_of("0123456789") == std::string_view::npos) {
    const std::optional<std::int64_t> count = WholeNumber(text, kLatestSeconds);
    // Digits past the latest count, however many, name a time after it.
    return {count, false, !text.empty() && !count};
  }
  const std::size_t lastBlank = text.rfind(' ');
  if (lastBlank == std::string_view::npos) return {};
  std::string date(text.substr(0, lastBlank));
  for (char& c : date) {
    if (c == '-') c = ' ';
  }
  const std::vector<std::string_view> parts = Split(date, ' ');
  if (parts.size() != 3) return {};
  const auto day = WholeNumber(parts[0], 31);
  const int month = MonthNumber(parts[1]);
  const auto year = WholeNumber(parts[2], 99);
  if (!day || *day < 1 || parts[0].size() > 2 || month == 0 || parts[2].size() != 2 || !year) {
    return {};
  }
  const auto timeOfDay = TimeOfDay(text.substr(lastBlank + 1));
  if (!timeOfDay) return {};
  // A date text reads a year past 68 as 68: 1 Jan 69 would become 1 Jan 68.
  if (*year > 68) return {std::nullopt, false, true};
  // The date texts of the files carry a day past the month's end into the next month; a
  // time the user types means the day written, so 31 Feb is refused, not read as 3 Mar.
  if (*day > DaysInMonth(2000 + *year, month)) return {std::nullopt, true};
  return {Date2Seconds(date) + *timeOfDay, false};
}

std::optional<std::int64_t> ParseBinTime(std::string_view text) { return ParseBinTimeText(text).seconds; }
