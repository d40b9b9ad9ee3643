#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Checked arithmetic on second counts, positions, bin counts, channel sums and byte counts:
// every sum or product that corrupt input or settings can push beyond 64 bits goes through
// here, so none overflows unnoticed. Saturating forms stop at the nearest limit; the callers'
// range checks then reject the limit like any other count out of range.

inline constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
inline constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();
inline constexpr std::uint64_t kUint64Max = std::numeric_limits<std::uint64_t>::max();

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

// Whether a + b lies beyond 64 bits; sum holds the wrapped sum either way.
inline bool AddOverflows(std::int64_t a, std::int64_t b, std::int64_t& sum) {
  return __builtin_add_overflow(a, b, &sum);
}

// Unsigned sizes (bytes, file counts) stop at the largest value.
inline std::uint64_t SaturatingUnsignedAdd(std::uint64_t a, std::uint64_t b) {
  std::uint64_t sum = 0;
  return __builtin_add_overflow(a, b, &sum) ? kUint64Max : sum;
}

inline std::uint64_t SaturatingUnsignedMultiply(std::uint64_t a, std::uint64_t b) {
  std::uint64_t product = 0;
  return __builtin_mul_overflow(a, b, &product) ? kUint64Max : product;
}

// The sum wrapped around as 64-bit two's complement, as the save sums channel counts: a
// corrupt count makes a wrong sum, never undefined behaviour.
inline std::int64_t WrappingAdd(std::int64_t a, std::int64_t b) {
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}

// The whole part of a double, held within the 64-bit range (converting a double beyond it
// is undefined); NaN gives 0.
inline std::int64_t SaturatingWholePart(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 0x1p63) return kInt64Max;
  if (value < -0x1p63) return kInt64Min;
  return static_cast<std::int64_t>(value);
}
