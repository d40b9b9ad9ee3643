#pragma once

#include <charconv>
#include <cstdint>
#include <string>

// Room for any 64-bit number in decimal with its sign.
inline constexpr std::size_t kMaxDecimalChars = 20;

// Writes a number in plain decimal at out (a minus sign when negative, no leading zeros)
// and returns the end; out needs room for kMaxDecimalChars.
inline char* PutDecimal(char* out, std::int64_t value) {
  // Most values of a bin are small counts; they skip the general conversion.
  const auto magnitude = static_cast<std::uint64_t>(value);
  if (magnitude < 10) {
    *out = static_cast<char>('0' + magnitude);
    return out + 1;
  }
  if (magnitude < 100) {
    out[0] = static_cast<char>('0' + magnitude / 10);
    out[1] = static_cast<char>('0' + magnitude % 10);
    return out + 2;
  }
  return std::to_chars(out, out + kMaxDecimalChars, value).ptr;
}

// Appends a number in plain decimal.
inline void AppendDecimal(std::string& out, std::int64_t value) {
  char digits[kMaxDecimalChars];
  out.append(digits, static_cast<std::size_t>(PutDecimal(digits, value) - digits));
}

// Appends a non-negative number with at least `width` digits (patterns "00", "000", "0000").
inline void AppendZeroPadded(std::string& out, std::int64_t value, int width) {
  char digits[kMaxDecimalChars];
  const auto length = PutDecimal(digits, value) - digits;
  if (length < width) out.append(static_cast<std::size_t>(width - length), '0');
  out.append(digits, static_cast<std::size_t>(length));
}
