/*
 * Bins one monitor file into an activity grid laid out by a report layout. BinFileCells opens and
 * closes the file itself and hands its lines to BinLinesIntoCells, which runs the bin loop over
 * them. Both return failure text naming the file, or an empty text.
 */
#include "report/file_binning.h"

#include "save/bin_loop.h"

namespace {

// The file is closed however its reading ends.
struct ClosedAtEnd {
  LineReader& reader;
  // Runs on every way out of BinFileCells, early returns and exceptions alike.
  ~ClosedAtEnd() { reader.Close(); }
};

}  // namespace

std::string ReportFailureText(const Status& status) {
  std::string text = status.What() + " " + status.File().filename().string();
  if (!status.Reason().empty()) text += ": " + status.Reason();
  return text;
}

std::string BinFileCells(const PassSignals& passSignals, const SaveContext& context, const ReportLayout& layout,
                         int monitor, const std::filesystem::path& file, MonitorReport& counts, BinTools& tools,
                         ActivityGrid& grid, MinuteLines* minutes) {
  // Reset before the open, so a failed open still leaves a grid of the layout's columns.
  grid = ActivityGrid(layout.columns);
  const ClosedAtEnd closed{tools.reader};
  if (const Status opened = tools.reader.Open(file, &passSignals.CancelFlag()); !opened.IsOk()) {
    return ReportFailureText(opened);
  }
  FileChosenLines lines(tools.reader, context.keys);
  return BinLinesIntoCells(passSignals, context, layout, monitor, lines, counts, tools.tables, grid, minutes);
}

std::string BinLinesIntoCells(const PassSignals& passSignals, const SaveContext& context, const ReportLayout& layout,
                              int monitor, ChosenLines& lines, MonitorReport& counts, BinTables& tables,
                              ActivityGrid& grid, MinuteLines* minutes) {
  grid = ActivityGrid(layout.columns);
  const BinLoopSettings settings{monitor, layout.startTime, layout.stopTime, layout.binLength, true};
  SaveTally tally;
  GridBinWriter writer(layout, tally, grid);
  const Status binned = BinMonitorFile(lines, context, settings, tables, &writer, passSignals, counts, tally, minutes);
  // A cancel returns no failure text, whatever the bin loop's status.
  if (passSignals.Cancelled()) return "";
  if (!binned.IsOk()) {
    // A failed file keeps an empty grid rather than the partial one.
    grid = ActivityGrid(0);
    return ReportFailureText(binned);
  }
  // The bin loop read on after its last bin for the minutes, to the file's end.
  if (minutes != nullptr && !lines.Reader().Cancelled()) minutes->Finish();
  return "";
}
