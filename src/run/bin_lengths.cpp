/*
 * Maps bin lengths to rows of the popup, which holds a separator, and back again. It also gives
 * each row's text and picks the listed length nearest to a spacing.
 */
#include "run/bin_lengths.h"

#include <algorithm>
#include <cstdlib>

int IntervalRowOfLength(std::int64_t seconds) {
  for (std::size_t i = 0; i < kBinLengths.size(); ++i) {
    if (kBinLengths[i] == seconds) {
      // Lengths below 60 use their index as the row; later ones move past the separator, so 60, at
      // index 11, goes to row 12.
      return static_cast<int>(seconds < 60 ? i : i + 1);
    }
  }
  return -1;
}

std::int64_t LengthOfIntervalRow(int row) {
  if (row < 0 || row >= kIntervalRowCount || row == kIntervalSeparatorRow) {
    return 0;
  }
  // The reverse step: rows after the separator step back one index, so row 23 gives index 22,
  // which is 3600.
  return kBinLengths[static_cast<std::size_t>(row < kIntervalSeparatorRow ? row : row - 1)];
}

std::string IntervalRowText(int row) {
  const std::int64_t length = LengthOfIntervalRow(row);
  if (length == 0) {
    return {};
  }
  const bool minutes = length >= 60;
  const std::int64_t number = minutes ? length / 60 : length;
  std::string text = std::to_string(number) + (minutes ? " minute" : " second");
  if (number >= 2) {
    text += 's';
  }
  return text;
}

std::int64_t NearestBinLength(std::int64_t averageSeconds) {
  // Outside the list the nearest length is its end; clamping first keeps the distances small.
  averageSeconds = std::clamp(averageSeconds, kBinLengths.front(), kBinLengths.back());
  std::int64_t best = kBinLengths.front();
  std::int64_t bestDistance = -1;
  for (const std::int64_t length : kBinLengths) {
    const std::int64_t distance = averageSeconds > length ? averageSeconds - length : length - averageSeconds;
    // The strict comparison keeps the earlier, shorter length on a tie; for example, 8 is 2 away
    // from both 6 and 10, and gives 6.
    if (bestDistance < 0 || distance < bestDistance) {
      best = length;
      bestDistance = distance;
    }
  }
  return best;
}
