#pragma once

#include <cstddef>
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
  constexpr std::ptrdiff_t kFastDigits = 18;
  bool negative = false;
  if (p != end && (*p == '-' || *p == '+')) {
    negative = *p == '-';
    ++p;
  }
  const char* digits = p;
  std::uint64_t magnitude = 0;
  // 18 digits always fit in 64 bits: only longer runs pay for the saturation check.
  const char* const fastEnd = end - p > kFastDigits ? p + kFastDigits : end;
  unsigned digit = 0;
  while (p != fastEnd && (digit = static_cast<unsigned char>(*p) - unsigned{'0'}) <= 9) {
    magnitude = magnitude * 10 + digit;
    ++p;
  }
  if (p == fastEnd && p != end) {
    const std::uint64_t cap = negative ? kNegativeCap : kPositiveCap;
    while (p != end && (digit = static_cast<unsigned char>(*p) - unsigned{'0'}) <= 9) {
      magnitude = magnitude > (cap - digit) / 10 ? cap : magnitude * 10 + digit;
      ++p;
    }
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
