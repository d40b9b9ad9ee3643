#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "model/monitor_format.h"

inline constexpr std::size_t kLineSeparators = kColumnCount - 1;

// Offsets of the 41 separators of a 42-field line. The entries past the 41st are scratch
// room: FindSeparators writes offsets eight at a time and may fill up to seven of them.
using SeparatorOffsets = std::array<std::size_t, kLineSeparators + 7>;

// Where the 41 separators of a 42-field line are. False when the line holds more or fewer
// than 41 of them. Finds them 64 bytes at a time, so that the fields can then be read
// independently of each other instead of one after the other.
bool FindSeparators(std::string_view line, char separator, SeparatorOffsets& at);
