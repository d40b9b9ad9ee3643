#pragma once

#include <cstdint>
#include <string_view>

// A field is numeric when its whole text is one decimal number: an optional sign ("+" or
// "-"), one or more digits, and optionally a decimal point followed by one or more digits.
// No blanks, no exponent, no bare ".5" or "5.". An empty field is not numeric.
bool IsNumeric(std::string_view text);

// The number at the start of the text, truncated toward zero: "7.9" gives 7, "-2.5" gives
// -2, "12abc" gives 12; a text that does not start with a sign or digit (leading blanks
// included), and an empty text, give 0. Values beyond 64 bits saturate at INT64_MAX or
// INT64_MIN.
std::int64_t FieldValue(std::string_view text);

// Both at once, in one pass over the bytes.
struct NumberField {
  std::int64_t value = 0;
  bool numeric = false;
};
NumberField ReadNumberField(std::string_view text);
