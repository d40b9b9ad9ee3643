#include "report/colour_scale.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace {

// viridis at 0, 0.1, ..., 1.0.
constexpr std::array<std::uint32_t, 11> kViridis = {0x440154, 0x482475, 0x414487, 0x355f8d, 0x2a788e, 0x21918c,
                                                    0x22a884, 0x44bf70, 0x7ad151, 0xbddf26, 0xfde725};

int Channel(std::uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xff); }

}  // namespace

int ActivityLevel(std::int64_t count, std::int64_t maxCount) {
  if (count <= 0) return 0;
  if (count >= maxCount) return kActivityLevels - 1;
  const double share = std::log1p(static_cast<double>(count)) / std::log1p(static_cast<double>(maxCount));
  const int step = static_cast<int>(share * (kActivityLevels - 1));
  return 1 + std::clamp(step, 0, kActivityLevels - 2);
}

std::int64_t ActivityLevelFloor(int level, std::int64_t maxCount) {
  if (level <= 0) return 0;
  if (maxCount < 1) return 1;
  // The level rises with the count, so the first count that reaches it is found by halving.
  std::int64_t low = 1;
  std::int64_t high = maxCount;
  while (low < high) {
    const std::int64_t middle = low + (high - low) / 2;
    if (ActivityLevel(middle, maxCount) >= level) high = middle;
    else low = middle + 1;
  }
  return low;
}

ActivityScale::ActivityScale(std::int64_t maxCount) {
  for (int level = 0; level < kActivityLevels; ++level) floors_[level] = ActivityLevelFloor(level, maxCount);
}

// The level rises with the count, so a count's level is the highest one whose floor it
// reaches; every count of 1 or more reaches level 1, whose floor is 1.
int ActivityScale::Level(std::int64_t count) const {
  if (count <= 0) return 0;
  const auto above = std::upper_bound(floors_.begin() + 1, floors_.end(), count);
  return static_cast<int>(above - floors_.begin()) - 1;
}

std::uint32_t ActivityLevelRgb(int level) {
  const double at = std::clamp(level, 0, kActivityLevels - 1) * 10.0 / (kActivityLevels - 1);
  const int below = std::min(static_cast<int>(at), 9);
  const double part = at - below;
  const auto mix = [&](int shift) {
    const double value = Channel(kViridis[below], shift) * (1 - part) + Channel(kViridis[below + 1], shift) * part;
    return static_cast<std::uint32_t>(std::lround(value));
  };
  return mix(16) << 16 | mix(8) << 8 | mix(0);
}

std::string ActivityLevelColour(int level) {
  const std::uint32_t rgb = ActivityLevelRgb(level);
  char text[8];
  std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(rgb));
  return text;
}
