#pragma once

#include <cstdint>

#include "model/number_field.h"

// The one number scanner behind IsNumeric, FieldValue and the line parser. Reads the
// number at [p, end): sign, digits (value saturating at 64 bits), optional "." and digits.
// Returns where it stopped; out.numeric tells whether what it read is a well-formed number
// (the caller still has to check that nothing follows). Inline so the line parser can run
// it field by field in the same loop that finds the separators.
inline const char* ScanNumberPrefix(const char* p, const char* end, NumberField& out) {
  constexpr std::uint64_t kPositiveCap = 9223372036854775807ULL;
  constexpr std::uint64_t kNegativeCap = 9223372036854775808ULL;
  bool negative = false;
  if (p != end && (*p == '-' || *p == '+')) {
    negative = *p == '-';
    ++p;
  }
  const std::uint64_t cap = negative ? kNegativeCap : kPositiveCap;
  const char* digits = p;
  std::uint64_t magnitude = 0;
  while (p != end) {
    const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
    if (digit > 9) break;
    magnitude = magnitude > (cap - digit) / 10 ? cap : magnitude * 10 + digit;
    ++p;
  }
  if (p == digits) {
    out = NumberField{};
    return p;
  }
  if (negative) {
    out.value = magnitude == kNegativeCap ? INT64_MIN : -static_cast<std::int64_t>(magnitude);
  } else {
    out.value = static_cast<std::int64_t>(magnitude);
  }
  out.numeric = true;
  if (p != end && *p == '.') {
    const char* fraction = ++p;
    while (p != end && static_cast<unsigned char>(*p) - unsigned{'0'} <= 9) ++p;
    if (p == fraction) out.numeric = false;
  }
  return p;
}
