#include "control/report_run.h"

#include <algorithm>
#include <utility>

#include "model/monitor_format.h"
#include "report/file_binning.h"
#include "report/page_file.h"
#include "report/report_page.h"
#include "run/monitor_pool.h"
#include "run/run_state.h"
#include "scan/input_folder.h"

ReportPagePlace PlaceReportPage(const std::string& inputGiven, const std::string& pageGiven) {
  ReportPagePlace placed;
  placed.place = PlaceReport(inputGiven, pageGiven);
  if (placed.place.check == ReportPlaceCheck::kUsable) placed.target = CheckPageTarget(placed.place.page);
  return placed;
}

namespace {

std::optional<MonitorRange> RangeOf(const RunState& state, const std::optional<MonitorRange>& given) {
  if (given) return ResolveMonitorRange(*given);
  const InputFolderFindings found = DiscoverInputFolder(state.InputFolder.Get(), "\n");
  if (!found.anyMonitor) return std::nullopt;
  return MonitorRange{found.firstMonitor, found.lastMonitor};
}

// A file the scan read that is gone from the folder fails as a file the report could not
// open, in its place among the files.
void AddFilesGone(const ReportRunRequest& request, ReportRun& run) {
  std::vector<MonitorActivity>& files = run.report.files;
  for (const auto& [monitor, path] : request.scannedFiles) {
    const bool inRange = monitor == kLightControllerMonitor || (monitor >= run.range.min && monitor <= run.range.max);
    const auto at = std::find_if(files.begin(), files.end(),
                                 [monitor](const MonitorActivity& file) { return file.monitor >= monitor; });
    if (!inRange || (at != files.end() && at->monitor == monitor)) continue;
    MonitorActivity gone;
    gone.monitor = monitor;
    gone.file = path;
    gone.failure = ReportFailureText(Status::Error("cannot open", path, "no longer in the folder"));
    files.insert(at, std::move(gone));
  }
}

void Enter(const ReportRunRequest& request, ReportRun& run, ReportRunStep step) {
  run.endedIn = step;
  if (request.entering) request.entering(step, run.range);
}

}  // namespace

ReportRun RunReport(RunState& state, const ReportRunRequest& request, const PassHooks& hooks) {
  ReportRun run;
  const std::optional<MonitorRange> range = RangeOf(state, request.range);
  if (!range) {
    run.end = PassEnd::Failed(Status::Error("No monitor files"));
    return run;
  }
  run.range = *range;
  state.MonitorMin = range->min;
  state.MonitorMax = range->max;

  Enter(request, run, ReportRunStep::kBuild);
  run.end = BuildActivityReport(state, request.report, run.report, hooks);
  if (!run.end.IsComplete()) return run;
  AddFilesGone(request, run);

  Enter(request, run, ReportRunStep::kWrite);
  const std::string page = ActivityReportPage(run.report, PassWorkerCount(state.WorkerCount, run.report.files.size()));
  // The cancel reaches the write until the page takes its name; a write that failed after
  // a cancel was asked for is taken as cancelled, as nothing was written.
  if (Status written = WriteFileWhole(request.page, page, &state.ThreadKill); !written.IsOk()) {
    run.end = state.ThreadKill ? PassEnd::Cancelled() : PassEnd::Failed(std::move(written));
    return run;
  }
  run.endedIn = ReportRunStep::kDone;
  return run;
}
