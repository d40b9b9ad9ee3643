#include "report/number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "save/decimal_text.h"

namespace {

// Room for any double in fixed notation: a sign, 309 digits before the point, the point
// and the decimals.
constexpr std::size_t kFixedRoom = 1 + std::numeric_limits<double>::max_exponent10 + 1 + 1 + 17;

constexpr std::array<std::int64_t, 5> kPowersOfTen = {1, 10, 100, 1000, 10000};

// Where long double holds 64 bits of significand, value * 10^decimals is exact for up to 4
// decimals (53 bits times 5^4, of 10 bits), and llrint rounds that exact product to the
// nearest unit, a tie to the even one, as printf rounds the exact value: the same digits
// as "%.*f" at a fraction of the cost of the general conversion.
bool AppendFixedScaled(std::string& text, double value, int decimals) {
  if constexpr (std::numeric_limits<long double>::digits < 64) return false;
  if (decimals < 0 || decimals >= static_cast<int>(kPowersOfTen.size()) || !(std::fabs(value) < 1e14)) return false;
  const std::int64_t scale = kPowersOfTen[static_cast<std::size_t>(decimals)];
  const std::int64_t units = std::llrint(std::fabs(static_cast<long double>(value)) * static_cast<long double>(scale));
  if (std::signbit(value)) text += '-';  // as printf: "-0.0" for -0.04 too
  AppendDecimal(text, units / scale);
  if (decimals == 0) return true;
  std::array<char, 5> fraction;
  fraction[0] = '.';
  std::int64_t rest = units % scale;
  for (int digit = decimals; digit >= 1; --digit) {
    fraction[static_cast<std::size_t>(digit)] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  }
  text.append(fraction.data(), static_cast<std::size_t>(decimals) + 1);
  return true;
}

}  // namespace

// std::to_chars with a format and a precision writes what printf writes with the same
// conversion and precision in the "C" locale.
void AppendFixed(std::string& text, double value, int decimals) {
  if (AppendFixedScaled(text, value, decimals)) return;
  std::array<char, kFixedRoom> digits;
  const std::to_chars_result end = std::to_chars(digits.data(), digits.data() + digits.size(), value,
                                                 std::chars_format::fixed, decimals);
  text.append(digits.data(), static_cast<std::size_t>(end.ptr - digits.data()));
}

void AppendSixDigits(std::string& text, double value) {
  std::array<char, 32> digits;
  const std::to_chars_result end = std::to_chars(digits.data(), digits.data() + digits.size(), value,
                                                 std::chars_format::general, 6);
  text.append(digits.data(), static_cast<std::size_t>(end.ptr - digits.data()));
}
