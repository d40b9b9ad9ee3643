/*
 * Runs one report in fixed steps: it opens the target files, settles the monitor range, builds the
 * report, adds scanned files that are gone, writes the page and optional summary, then places
 * them. endedIn is set as each step begins, so a failure shows where it stopped. The entering
 * callback hears of the build, write and place steps.
 */
#include "control/report_run.h"

#include <algorithm>
#include <utility>

#include "model/monitor_format.h"
#include "report/file_binning.h"
#include "report/page_file.h"
#include "report/report_files.h"
#include "report/report_page.h"
#include "report/rhythm_summary.h"
#include "run/monitor_pool.h"
#include "scan/input_folder.h"

ReportPagePlace PlaceReportPage(const std::string& inputGiven, const std::string& pageGiven) {
  ReportPagePlace placed;
  placed.place = PlaceReport(inputGiven, pageGiven);
  // The target is checked only for a usable place; otherwise it stays Ok and Usable() fails on the
  // place check alone.
  if (placed.place.check == ReportPlaceCheck::kUsable) placed.target = CheckPageTarget(placed.place.page);
  return placed;
}

namespace {

std::optional<MonitorRange> RangeOf(const ReportRunRequest& request) {
  // A range in the request wins; otherwise the input folder is scanned, and its first and last
  // monitor numbers bound the range.
  if (request.range) return ResolveMonitorRange(*request.range);
  const InputFolderFindings found = DiscoverInputFolder(request.report.folder, "\n");
  if (!found.anyMonitor) return std::nullopt;
  return MonitorRange{found.firstMonitor, found.lastMonitor};
}

// A file the scan read that is gone from the folder fails as a file the report could not
// open, in its place among the files.
void AddFilesGone(const ReportRunRequest& request, ReportRun& run) {
  std::vector<MonitorActivity>& files = run.report.files;
  for (const auto& scanned : request.scannedFiles) {
    const int monitor = scanned.first;
    const std::filesystem::path& path = scanned.second;
    // The light controller's file is kept whatever the range.
    const bool inRange = monitor == kLightControllerMonitor || (monitor >= run.range.min && monitor <= run.range.max);
    // Inserting before the first file whose monitor is not smaller keeps an ascending list
    // ascending; with files 3 and 7, a gone 5 goes before 7.
    const auto at = std::find_if(files.begin(), files.end(),
                                 [monitor](const MonitorActivity& file) { return file.monitor >= monitor; });
    // A monitor the report already holds, read or failed, is not added again.
    if (!inRange || (at != files.end() && at->monitor == monitor)) continue;
    MonitorActivity gone;
    gone.monitor = monitor;
    gone.file = path;
    gone.failure = ReportFailureText(Status::Error("cannot open", path, "no longer in the folder"));
    files.insert(at, std::move(gone));
  }
}

void Enter(const ReportRunRequest& request, ReportRun& run, ReportRunStep step) {
  // endedIn is set before the callback, so a callback sees the step already recorded.
  run.endedIn = step;
  if (request.entering) request.entering(step, run.range);
}

}  // namespace

ReportRun RunReport(const ReportRunRequest& request, const PassSignals& passSignals, const PassOutput& output) {
  ReportRun run;
  ReportFiles files;
  // The page is target 0 and the summary target 1; the Write calls below rely on this order.
  std::vector<std::filesystem::path> targets{request.page};
  if (!request.summary.empty()) targets.push_back(request.summary);
  if (Status opened = files.Open(targets); !opened.IsOk()) {
    run.end = PassEnd::Failed(std::move(opened));
    return run;
  }

  // A failure in Open leaves endedIn at its kTargets default.
  run.endedIn = ReportRunStep::kRange;
  const std::optional<MonitorRange> range = RangeOf(request);
  if (!range) {
    run.end = PassEnd::Failed(Status::Error("No monitor files"));
    return run;
  }
  run.range = *range;
  ReportRequest report = request.report;
  report.monitors = *range;

  Enter(request, run, ReportRunStep::kBuild);
  run.end = BuildActivityReport(report, passSignals, output, run.report);
  // A cancelled or failed build returns before gone files are added and before anything is
  // written.
  if (!run.end.IsComplete()) return run;
  AddFilesGone(request, run);

  Enter(request, run, ReportRunStep::kWrite);
  Status written = files.Write(
      0, ActivityReportPage(run.report, PassWorkerCount(report.workerCount, run.report.files.size())));
  // The summary is written only after the page's write succeeded, so a failed page write is not
  // overwritten by the summary's status.
  if (written.IsOk() && !request.summary.empty()) written = files.Write(1, RhythmSummaryCsv(run.report));
  // The last look at the cancel: up to here it stops the run and no name is touched. A
  // write that failed after a cancel was asked for is taken as cancelled, as nothing was
  // placed.
  if (passSignals.Cancelled()) {
    run.end = PassEnd::Cancelled();
    return run;
  }
  if (!written.IsOk()) {
    run.end = PassEnd::Failed(std::move(written));
    return run;
  }

  Enter(request, run, ReportRunStep::kPlace);
  // This hook runs just before the first rename, after the last cancel look.
  passSignals.BeforeReportPlaced();
  if (Status placed = files.Place(); !placed.IsOk()) {
    run.end = PassEnd::Failed(std::move(placed));
    return run;
  }
  // kDone is reached only after Place succeeded for every file.
  run.endedIn = ReportRunStep::kDone;
  return run;
}
