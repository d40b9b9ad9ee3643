#include "report/number_text.h"

#include <array>
#include <charconv>
#include <limits>

namespace {

// Room for any double in fixed notation: a sign, 309 digits before the point, the point
// and the decimals.
constexpr std::size_t kFixedRoom = 1 + std::numeric_limits<double>::max_exponent10 + 1 + 1 + 17;

}  // namespace

void AppendInteger(std::string& text, std::int64_t value) {
  std::array<char, 24> digits;
  const std::to_chars_result end = std::to_chars(digits.data(), digits.data() + digits.size(), value);
  text.append(digits.data(), end.ptr);
}

// std::to_chars with a format and a precision writes what printf writes with the same
// conversion and precision in the "C" locale.
void AppendFixed(std::string& text, double value, int decimals) {
  std::array<char, kFixedRoom> digits;
  const std::to_chars_result end = std::to_chars(digits.data(), digits.data() + digits.size(), value,
                                                 std::chars_format::fixed, decimals);
  text.append(digits.data(), end.ptr);
}

void AppendSixDigits(std::string& text, double value) {
  std::array<char, 32> digits;
  const std::to_chars_result end = std::to_chars(digits.data(), digits.data() + digits.size(), value,
                                                 std::chars_format::general, 6);
  text.append(digits.data(), end.ptr);
}
