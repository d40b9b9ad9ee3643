#pragma once

#include <vector>

// The day rows an actogram draws of a monitor's cells (cellsPerDay to a day, below 0 where
// there were no readings): from the first day with a cell with readings to the last, so
// that a monitor that recorded for part of the report shows its own days. Every row when
// no cell has readings (a monitor whose channels are all dead has none either).
struct ActogramRows {
  int first = 0;
  int count = 0;
};
ActogramRows RowsWithReadings(const std::vector<double>& cells, int cellsPerDay);
