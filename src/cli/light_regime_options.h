#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace CLI {
class Validator;
}

// --lights-on HH:MM as seconds after midnight: hours 0 to 23 and minutes 0 to 59, one or
// two digits each. None for anything else.
std::optional<std::int64_t> ParseClockTime(std::string_view text);

// The CLI11 checks of --lights-on, --light-hours (0 to 24, a decimal allowed) and
// --actogram-bin (minutes from 5 to 60 that divide a day).
CLI::Validator ClockTimeValidator();
CLI::Validator LightHoursValidator();
CLI::Validator ActogramBinValidator();
