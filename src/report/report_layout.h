#pragma once

#include <cstdint>

// The columns of a report's panels: the save's bins from the one ending at startTime to the
// last one ending at or before stopTime, binLength apart, drawn binsPerCell bins to a
// column so that a panel never has more than kMaxReportColumns columns.
struct ReportLayout {
  std::int64_t startTime = 0;  // end of the first bin (a second count)
  std::int64_t stopTime = 0;   // no bin ends later
  std::int64_t binLength = 1;
  std::int64_t binCount = 1;
  std::int64_t binsPerCell = 1;
  int columns = 1;

  // The column of the bin that ends at binEnd (a bin end of this layout).
  int ColumnOfBinEnd(std::int64_t binEnd) const {
    return static_cast<int>((binEnd - startTime) / binLength / binsPerCell);
  }
  // The second counts a column covers: after its start, up to and including its end.
  std::int64_t ColumnStart(int column) const { return ColumnEnd(column) - binsPerCell * binLength; }
  std::int64_t ColumnEnd(int column) const;
};

inline constexpr int kMaxReportColumns = 1000;

// The layout over the time span [earliest, latest] (second counts; a time names the bin
// that holds it, as the save's bin range does). binLength is the length asked for, or 0 to
// choose one: the shortest length of the bin length list that is at least readingSpacing
// (so that regular readings leave no empty columns) and fits the span into at most
// kMaxReportColumns bins, else 3600. Bins beyond that many are merged into cells. A latest
// time before the earliest draws the earliest's bin alone.
ReportLayout ChooseReportLayout(std::int64_t earliest, std::int64_t latest, std::int64_t binLength,
                                std::int64_t readingSpacing);
