#pragma once

#include <cstddef>
#include <cstdint>

#include "model/byte_tricks.h"
#include "model/number_field.h"

namespace number_scan {

using byte_tricks::EightDigits;
using byte_tricks::IsDigit;
using byte_tricks::NonDigitMarks;

// Continues a run of digits one by one, saturating at cap.
inline const char* SlowDigits(const char* p, const char* end, std::uint64_t cap, std::uint64_t& magnitude) {
  for (; p != end && IsDigit(*p); ++p) {
    const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
    magnitude = magnitude > (cap - digit) / 10 ? cap : magnitude * 10 + digit;
  }
  return p;
}

// Reads a run of digits at p into magnitude. Eight bytes at a time while the line has them
// (fields are mostly short numbers, where a byte loop's unpredictable exit costs most).
inline const char* Digits(const char* p, const char* end, std::uint64_t cap, std::uint64_t& magnitude) {
  if (end - p >= 8) {
    const std::uint64_t chunk = byte_tricks::Load8(p) ^ (byte_tricks::kEachByte * '0');
    const std::uint64_t marks = NonDigitMarks(chunk);
    if (marks != 0) {
      const unsigned count = static_cast<unsigned>(byte_tricks::LowestBit(marks)) >> 3;
      magnitude = count == 0 ? 0 : EightDigits(chunk << (8 * (8 - count)));
      return p + count;
    }
    magnitude = EightDigits(chunk);
    p += 8;
    // Ten more digits cannot overflow (18 in all); beyond that, saturate.
    const char* fastEnd = end - p > 10 ? p + 10 : end;
    for (; p != fastEnd && IsDigit(*p); ++p) magnitude = magnitude * 10 + (static_cast<unsigned char>(*p) - '0');
    return p == fastEnd ? SlowDigits(p, end, cap, magnitude) : p;
  }
  magnitude = 0;
  return SlowDigits(p, end, cap, magnitude);  // fewer than 8 bytes left: at most 7 digits
}

}  // namespace number_scan

// The one number scanner behind IsNumeric, FieldValue and the line parser. Reads the
// number at [p, end): sign, digits (value saturating at 64 bits), optional "." and digits.
// Returns where it stopped; out.numeric tells whether what it read is a well-formed number
// (the caller still has to check that nothing follows). Reads no byte at or past end.
// Inline so the line parser can run it field by field in the loop that finds separators.
inline const char* ScanNumberPrefix(const char* p, const char* end, NumberField& out) {
  constexpr std::uint64_t kPositiveCap = 9223372036854775807ULL;
  constexpr std::uint64_t kNegativeCap = 9223372036854775808ULL;
  bool negative = false;
  if (p != end && (*p == '-' || *p == '+')) {
    negative = *p == '-';
    ++p;
  }
  const char* digits = p;
  std::uint64_t magnitude = 0;
  p = number_scan::Digits(p, end, negative ? kNegativeCap : kPositiveCap, magnitude);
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
    while (p != end && number_scan::IsDigit(*p)) ++p;
    if (p == fraction) out.numeric = false;
  }
  return p;
}

// The number of a whole field [begin, end) whose line goes on to lineEnd. A field of one to
// eight plain digits, the usual case, is read in one eight-byte step without a branch on
// its bytes (the bytes after the field, up to lineEnd, may be loaded but do not count).
inline NumberField ReadWholeField(const char* begin, const char* end, const char* lineEnd) {
  const auto length = static_cast<std::size_t>(end - begin);
  if (length - 1 < 8 && lineEnd - begin >= 8) {
    const std::uint64_t chunk = byte_tricks::Load8(begin) ^ (byte_tricks::kEachByte * '0');
    const std::uint64_t inField = length == 8 ? ~0ULL : (1ULL << (8 * length)) - 1;
    if ((number_scan::NonDigitMarks(chunk) & inField) == 0) {
      return NumberField{static_cast<std::int64_t>(number_scan::EightDigits(chunk << (8 * (8 - length)))), true};
    }
  }
  NumberField field;
  if (ScanNumberPrefix(begin, end, field) != end) field.numeric = false;
  return field;
}
