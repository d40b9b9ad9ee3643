#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// Where the 41 separators of a 42-field line are. False when the line holds more or fewer
// than 41 of them. Finds them 16 bytes at a time, so that the fields can then be read
// independently of each other instead of one after the other.
bool FindSeparators(std::string_view line, char separator, std::array<std::size_t, 41>& at);
