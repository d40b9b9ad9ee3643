/*
 * Picks the whole-day rows from the first cell with readings to the last.
 */
#include "report/actogram_rows.h"

#include <algorithm>

ActogramRows RowsWithReadings(const std::vector<double>& cells, int cellsPerDay) {
  if (cellsPerDay <= 0) return {};
  const int days = static_cast<int>(cells.size()) / cellsPerDay;
  const auto hasReadings = [](double value) { return value >= 0; };
  const auto first = std::find_if(cells.begin(), cells.begin() + days * cellsPerDay, hasReadings);
  if (first == cells.begin() + days * cellsPerDay) return {0, days};
  // The reverse search skips cells past the last whole day (with 3 a day and 7 cells, one), and
  // rend() - last - 1 gives the found cell's forward index.
  const auto last = std::find_if(cells.rbegin() + static_cast<long>(cells.size()) - days * cellsPerDay, cells.rend(),
                                 hasReadings);
  const int firstRow = static_cast<int>(first - cells.begin()) / cellsPerDay;
  const int lastRow = static_cast<int>(cells.rend() - last - 1) / cellsPerDay;
  return {firstRow, lastRow - firstRow + 1};
}
