/*
 * Builds the scroll bar label of a bin position and moves a position by one arrow step, without
 * shared state.
 */
#include "control/scroll_rules.h"

#include <algorithm>

#include "model/checked_math.h"
#include "model/time_texts.h"
#include "run/bin_range.h"

std::string ShowScrollDate(std::int64_t position, std::int64_t binLength, std::string_view lineEnd) {
  std::string text = "Date: ";
  // Position 0 is where the bars sit when no reading was found, so no date is shown.
  if (position == 0) {
    text.append(lineEnd).append("Time: ").append(lineEnd);
    return text;
  }
  const DateTimeTexts parts = SplitSeconds2String(BinEndSeconds(position, binLength));
  text.append(parts.date).append(lineEnd).append("Time: ").append(parts.time).append(lineEnd);
  return text;
}

std::int64_t BumpArrowPosition(std::int64_t position, std::int64_t minimum, std::int64_t maximum, bool up,
                               std::int64_t index) {
  std::int64_t step = 1;
  if (index == 1) step = 10;
  if (index == 2) step = 100;
  if (index == 3) step = 1000;
  // The saturating steps avoid overflow before the clamp: position 995, index 2, up, maximum 1000
  // gives min(1095, 1000) = 1000.
  return up ? std::min(SaturatingAdd(position, step), maximum) : std::max(SaturatingSubtract(position, step), minimum);
}
