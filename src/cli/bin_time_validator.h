#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace CLI {
class Validator;
}

// The CLI11 check of a --first or --last value (ParseBinTime); its message names the
// accepted forms.
CLI::Validator BinTimeValidator();

// "out of range: \"WHEN\" lies outside the times the date texts can show, 1 Jan 00 00:00:00
// to 31 Dec 68 23:59:59".
std::string OutOfRangeText(std::string_view value);

// A time the validator accepted names the bin that holds it, and that bin may end after the
// last time the date texts can show (a time late on 31 Dec 68, or a long bin). The message
// for such a value of option ("--first"), or none when its bin can be shown (or the value
// is none the validator accepts).
std::optional<std::string> RefusedBinTime(std::string_view option, std::string_view value, std::int64_t binLength);
