#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "run/monitor_range.h"

namespace CLI {
class Validator;
}

// A monitor range given on the command line: "A-B" or "A" with whole numbers 1 to 120 and
// nothing else (no blanks, no signs; leading zeros are allowed); none for any other text.
// A above B is kept as given (see ResolveMonitorRange).
std::optional<MonitorRange> ParseMonitorRange(std::string_view text);

// The range of a --monitors value (already checked), else, when it is empty, the monitors
// the input folder holds; none when the folder holds no monitor file.
std::optional<MonitorRange> RangeGivenOrHeld(std::string_view given, const std::filesystem::path& folder);

// The CLI11 check of a --monitors value; its message names the expected form.
CLI::Validator MonitorRangeValidator();
