#include "report/file_binning.h"

#include "run/run_state.h"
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

std::string BinFileCells(RunState& state, const SaveContext& context, const ReportLayout& layout, int monitor,
                         const std::filesystem::path& file, MonitorReport& counts, BinTools& tools, ActivityGrid& grid,
                         MinuteLines* minutes) {
  grid = ActivityGrid(layout.columns);
  const ClosedAtEnd closed{tools.reader};
  if (const Status opened = tools.reader.Open(file, &state.ThreadKill); !opened.IsOk()) {
    return ReportFailureText(opened);
  }
  const BinLoopSettings settings{monitor, layout.startTime, layout.stopTime, layout.binLength, true};
  SaveTally tally;
  GridBinWriter writer(layout, tally, grid);
  const SaveStatus binned = BinMonitorFile(tools.reader, context, settings, tools.tables, &writer, state, counts, tally,
                                           minutes);
  if (state.ThreadKill.load()) return "";
  if (!binned.IsOk()) {
    grid = ActivityGrid(0);
    return ReportFailureText(binned);
  }
  if (minutes == nullptr) return "";
  // The bin loop stops after the last bin; the minutes take the lines after it too.
  const Status rest = minutes->ReadRest(tools.reader, context.keys.front());
  if (!rest.IsOk()) return state.ThreadKill.load() ? "" : ReportFailureText(rest);
  if (!tools.reader.Cancelled() && !state.ThreadKill.load()) minutes->Finish();
  return "";
}
