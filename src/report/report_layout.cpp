/*
 * Chooses how a report's time span is cut into bins and how bins are grouped into at most
 * kMaxReportColumns columns. LayoutAt measures the span at one bin length through BinRange, and
 * ChooseReportLayout tries lengths from kBinLengths when none is given.
 */
#include "report/report_layout.h"

#include <algorithm>

#include "run/bin_lengths.h"
#include "run/bin_range.h"

namespace {

ReportLayout LayoutAt(std::int64_t earliest, std::int64_t latest, std::int64_t binLength) {
  const BinRange bins = BinRange::OfSpan(earliest, latest, binLength);
  ReportLayout layout;
  layout.binLength = binLength;
  layout.startTime = bins.startTime;
  layout.stopTime = bins.stopTime;
  layout.binCount = bins.Count();
  return layout;
}

}  // namespace

std::int64_t ReportLayout::ColumnEnd(int column) const {
  // The last column may hold fewer bins; it ends with the last bin.
  const std::int64_t lastBin = std::min<std::int64_t>((column + 1) * binsPerCell, binCount) - 1;
  return startTime + lastBin * binLength;
}

ReportLayout ChooseReportLayout(std::int64_t earliest, std::int64_t latest, std::int64_t binLength,
                                std::int64_t readingSpacing) {
  ReportLayout layout;
  if (binLength > 0) {
    layout = LayoutAt(earliest, latest, binLength);
  } else {
    // The last listed length stands if no length that is at least readingSpacing fits the columns.
    layout = LayoutAt(earliest, latest, kBinLengths.back());
    for (const std::int64_t length : kBinLengths) {
      if (length < readingSpacing) continue;
      const ReportLayout candidate = LayoutAt(earliest, latest, length);
      if (candidate.binCount <= kMaxReportColumns) {
        layout = candidate;
        break;
      }
    }
  }
  // Ceiling divisions: 2500 bins give (2500 + 999) / 1000 = 3 bins to a cell and (2500 + 2) / 3 =
  // 834 columns.
  layout.binsPerCell = (layout.binCount + kMaxReportColumns - 1) / kMaxReportColumns;
  layout.columns = static_cast<int>((layout.binCount + layout.binsPerCell - 1) / layout.binsPerCell);
  return layout;
}
