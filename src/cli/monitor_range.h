#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace CLI {
class Validator;
}

// A monitor range given on the command line as "A-B" (or "A" for one monitor).
struct MonitorRange {
  int min = 0;
  int max = 0;
};

// "A-B" or "A" with whole numbers 1 to 120 and nothing else (no blanks, no signs; leading
// zeros are allowed); none for any other text. A above B is kept as given (see ResolveMonitorRange).
std::optional<MonitorRange> ParseMonitorRange(std::string_view text);

// A range whose last monitor lies below its first becomes the first monitor alone, as the
// window's controller does with its two popups.
MonitorRange ResolveMonitorRange(MonitorRange range);

// The CLI11 check of a --monitors value; its message names the expected form.
CLI::Validator MonitorRangeValidator();
