#pragma once

#include <charconv>
#include <cstdint>
#include <string>

// Room for any 64-bit number in decimal with its sign.
inline constexpr std::size_t kMaxDecimalChars = 20;

// Writes a number in plain decimal at out (a minus sign when negative, no leading zeros)
// and returns the end; out needs room for kMaxDecimalChars. The byte after a one-digit
// number may be written too; it lies within that room.
inline char* PutDecimal(char* out, std::int64_t value) {
  // Most values of a bin are small counts below 100: they take a digit pair from a table
  // without a branch on their length (one or two digits vary at random in real data).
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  const auto magnitude = static_cast<std::uint64_t>(value);
  if (magnitude < 100) {
    const char* pair = kPairs + 2 * magnitude;
    const std::uint64_t twoDigits = static_cast<std::uint64_t>(magnitude >= 10);  // 0 or 1, used as a number
    out[0] = pair[1 - twoDigits];
    out[1] = pair[1];  // overwritten by what follows when there is one digit
    return out + 1 + twoDigits;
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
