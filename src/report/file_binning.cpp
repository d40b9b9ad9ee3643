#include "report/file_binning.h"

#include "save/bin_loop.h"

namespace {

// The file is closed however its reading ends.
struct ClosedAtEnd {
  LineReader& reader;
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
                         ActivityGrid& grid) {
  grid = ActivityGrid(layout.columns);
  const ClosedAtEnd closed{tools.reader};
  if (const Status opened = tools.reader.Open(file, &passSignals.CancelFlag()); !opened.IsOk()) {
    return ReportFailureText(opened);
  }
  const BinLoopSettings settings{monitor, layout.startTime, layout.stopTime, layout.binLength, true};
  SaveTally tally;
  GridBinWriter writer(layout, tally, grid);
  const SaveStatus binned = BinMonitorFile(tools.reader, context, settings, tools.tables, &writer, passSignals, counts,
                                           tally);
  if (passSignals.Cancelled() || binned.IsOk()) return "";
  grid = ActivityGrid(0);
  return ReportFailureText(binned);
}

std::string ReadFileMinutes(const PassSignals& passSignals, const SaveContext& context, const MinuteRange& range,
                            const std::filesystem::path& file, BinTools& tools, MinuteSink& sink,
                            MinuteFindings& findings) {
  const ClosedAtEnd closed{tools.reader};
  if (const Status opened = tools.reader.Open(file, &passSignals.CancelFlag()); !opened.IsOk()) {
    return ReportFailureText(opened);
  }
  const Status read = ReadMinutes(tools.reader, context.keys.front(), range, passSignals.CancelFlag(), sink, findings);
  return read.IsOk() || passSignals.Cancelled() ? "" : ReportFailureText(read);
}
