/*
 * Parses --monitors values, "A" or "A-B" with numbers from 1 to kMonitorCount. When no value is
 * given, it falls back to the monitors the input folder holds.
 */
#include "cli/monitor_range.h"

#include <CLI/CLI.hpp>

#include <charconv>

#include "model/monitor_file.h"
#include "scan/input_folder.h"

namespace {

std::optional<int> ParseMonitorNumber(std::string_view text) {
  int number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size() || number < 1 || number > kMonitorCount) {
    return std::nullopt;
  }
  return number;
}

}  // namespace

std::optional<MonitorRange> ParseMonitorRange(std::string_view text) {
  const std::size_t dash = text.find('-');
  // substr(0, npos) is the whole text, so text without a dash is parsed as one number.
  const std::optional<int> first = ParseMonitorNumber(text.substr(0, dash));
  if (!first) {
    return std::nullopt;
  }
  if (dash == std::string_view::npos) {
    // A single number gives a range of one monitor.
    return MonitorRange{*first, *first};
  }
  const std::optional<int> last = ParseMonitorNumber(text.substr(dash + 1));
  if (!last) {
    return std::nullopt;
  }
  return MonitorRange{*first, *last};
}

std::optional<MonitorRange> RangeGivenOrHeld(std::string_view given, const std::filesystem::path& folder) {
  // value() relies on the validator having accepted the text already; text that does not parse
  // would throw here.
  if (!given.empty()) return ResolveMonitorRange(ParseMonitorRange(given).value());
  const InputFolderFindings found = DiscoverInputFolder(folder, "\n");
  // A folder without any monitor file gives no range.
  if (!found.anyMonitor) return std::nullopt;
  return MonitorRange{found.firstMonitor, found.lastMonitor};
}

CLI::Validator MonitorRangeValidator() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        return ParseMonitorRange(text) ? std::string()
                                       : "expected A-B with monitor numbers 1 to 120, got '" + text + "'";
      },
      "A-B");
}
