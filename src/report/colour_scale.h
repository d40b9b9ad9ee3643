#pragma once

#include <array>
#include <cstdint>
#include <string>

// The activity colours of a report: viridis, a perceptually even scale from dark blue to
// yellow, in kActivityLevels steps. Level 0 is a count of 0 (or below); levels 1 and up
// divide 1..maxCount on a logarithmic scale, so that quiet channels stay apart from each
// other next to busy ones.
inline constexpr int kActivityLevels = 16;

// The level of a cell's count on a page whose largest count is maxCount.
int ActivityLevel(std::int64_t count, std::int64_t maxCount);

// The smallest count shown in a level, for the legend; 0 for level 0. A level that no
// count reaches has the floor of the next one.
std::int64_t ActivityLevelFloor(int level, std::int64_t maxCount);

// The levels of the counts of one page, worked out once: Level(count) equals
// ActivityLevel(count, maxCount) for every count, without a logarithm per cell.
class ActivityScale {
 public:
  explicit ActivityScale(std::int64_t maxCount);
  int Level(std::int64_t count) const;

 private:
  std::array<std::int64_t, kActivityLevels> floors_{};  // ActivityLevelFloor of each level
};

// "#rrggbb" of a level.
std::string ActivityLevelColour(int level);

// The same colour as 0xRRGGBB.
std::uint32_t ActivityLevelRgb(int level);

// The grey of cells and columns without readings (the page's "gap" class).
inline constexpr std::uint32_t kNoReadingsRgb = 0xd4d4d4;
