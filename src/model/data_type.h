#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Column 8 of a line as a data type: exactly "0" reads as "Ct"; with the tube suffix asked
// for and a tube number above 0, " tube" is appended; then blanks at both ends are removed.
std::string MonitorDataType(std::string_view column8, std::int64_t tubeNumber, bool withTubeSuffix);

// Two type texts are one type when the first 8 characters of each followed by "12345678"
// are equal ("Ct" compares as "Ct123456").
bool SameMonitorDataType(std::string_view a, std::string_view b);

// The save pass's 8-byte key of a type: the text trimmed of blanks and cut to 8 bytes,
// followed by zero bytes. Two types match when their keys are equal.
using TypeKey = std::uint64_t;
TypeKey MakeTypeKey(std::string_view typeText);

// Blanks (space, tab) removed at both ends.
std::string_view TrimBlanks(std::string_view text);
