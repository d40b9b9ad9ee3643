#pragma once

#include <charconv>
#include <cstdint>
#include <string>

// Appends a number in plain decimal: a minus sign when negative, no leading zeros.
inline void AppendDecimal(std::string& out, std::int64_t value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

// Appends a non-negative number with at least `width` digits (patterns "00", "000", "0000").
inline void AppendZeroPadded(std::string& out, std::int64_t value, int width) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  for (auto length = end - digits; length < width; ++length) out.push_back('0');
  out.append(digits, end);
}
