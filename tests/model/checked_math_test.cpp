/*
 * Checks the saturating, wrapping and double-to-integer helpers at the edges of the 64-bit range,
 * where plain arithmetic would overflow.
 */
#include "model/checked_math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(CheckedMath, SignedFormsStopAtTheNearestLimit) {
  EXPECT_EQ(SaturatingAdd(kInt64Max, 1), kInt64Max);
  EXPECT_EQ(SaturatingAdd(kInt64Min, -1), kInt64Min);
  EXPECT_EQ(SaturatingAdd(-5, 3), -2);
  EXPECT_EQ(SaturatingSubtract(kInt64Min, 1), kInt64Min);
  // Subtracting kInt64Min from 0 would give 2^63, one past kInt64Max, so the result stops there.
  EXPECT_EQ(SaturatingSubtract(0, kInt64Min), kInt64Max);
  EXPECT_EQ(SaturatingMultiply(kInt64Max / 2, 3), kInt64Max);
  EXPECT_EQ(SaturatingMultiply(kInt64Max / 2, -3), kInt64Min);
  EXPECT_EQ(SaturatingMultiply(kInt64Min, -1), kInt64Max);
  EXPECT_EQ(SaturatingMultiply(-4, 5), -20);
}

TEST(CheckedMath, UnsignedFormsStopAtTheLargestValue) {
  EXPECT_EQ(SaturatingUnsignedAdd(kUint64Max - 1, 1), kUint64Max);
  EXPECT_EQ(SaturatingUnsignedAdd(kUint64Max, 1), kUint64Max);
  EXPECT_EQ(SaturatingUnsignedMultiply(std::uint64_t{1} << 32, std::uint64_t{1} << 32), kUint64Max);
  // 2^31 times 2^32 is exactly 2^63, which fits in an unsigned word, so no saturation happens.
  EXPECT_EQ(SaturatingUnsignedMultiply(std::uint64_t{1} << 31, std::uint64_t{1} << 32), std::uint64_t{1} << 63);
}

TEST(CheckedMath, WrappingAddWrapsAsTwosComplement) {
  EXPECT_EQ(WrappingAdd(kInt64Max, 1), kInt64Min);
  EXPECT_EQ(WrappingAdd(kInt64Min, -1), kInt64Max);
  EXPECT_EQ(WrappingAdd(7, -9), -2);
}

TEST(CheckedMath, WholePartOfADoubleStaysInRange) {
  EXPECT_EQ(SaturatingWholePart(std::nan("")), 0);
  EXPECT_EQ(SaturatingWholePart(INFINITY), kInt64Max);
  EXPECT_EQ(SaturatingWholePart(-INFINITY), kInt64Min);
  // 0x1p63 is 2^63, one past kInt64Max; its negative equals kInt64Min exactly, and -2.9 shows the
  // whole part is cut toward zero.
  EXPECT_EQ(SaturatingWholePart(0x1p63), kInt64Max);
  EXPECT_EQ(SaturatingWholePart(-0x1p63), kInt64Min);
  EXPECT_EQ(SaturatingWholePart(-2.9), -2);
}

}  // namespace
