#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Checked arithmetic on second counts, positions and bin counts: a result beyond 64 bits
// stops at the nearest limit instead of overflowing. Corrupt input can carry any count here;
// the callers' range checks then reject the limit like any other count out of range.

inline constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
inline constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();

inline std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? kInt64Max : kInt64Min;
}

inline std::int64_t SaturatingSubtract(std::int64_t a, std::int64_t b) {
  std::int64_t difference = 0;
  if (!__builtin_sub_overflow(a, b, &difference)) return difference;
  return b < 0 ? kInt64Max : kInt64Min;
}

inline std::int64_t SaturatingMultiply(std::int64_t a, std::int64_t b) {
  std::int64_t product = 0;
  if (!__builtin_mul_overflow(a, b, &product)) return product;
  return (a < 0) != (b < 0) ? kInt64Min : kInt64Max;
}

// The whole part of a double, held within the 64-bit range (converting a double beyond it
// is undefined); NaN gives 0.
inline std::int64_t SaturatingWholePart(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 0x1p63) return kInt64Max;
  if (value < -0x1p63) return kInt64Min;
  return static_cast<std::int64_t>(value);
}
