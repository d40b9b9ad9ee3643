#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/status.h"
#include "control/report_place.h"
#include "report/activity_report.h"
#include "run/monitor_range.h"
#include "run/pass_end.h"
#include "run/pass_signals.h"

struct RunState;

// One report, in one order for the window's Report button and the batch program's report:
// the page's place (checked before any work), the monitor range, the build, the page
// written whole. The front ends only word the outcome.

// Where the page goes and whether a page may be written there: the place, and for a usable
// place the page target's check (a folder, a link or a name too long stands there). Cheap.
struct ReportPagePlace {
  ReportPlace place;
  Status target = Status::Ok();

  bool Usable() const { return place.check == ReportPlaceCheck::kUsable && target.IsOk(); }
};

ReportPagePlace PlaceReportPage(const std::string& inputGiven, const std::string& pageGiven);

// The steps of a run, in their order.
enum class ReportRunStep { kRange, kBuild, kWrite, kDone };

struct ReportRunRequest {
  std::filesystem::path page;  // the page of a usable place
  // None: the monitors the input folder holds.
  std::optional<MonitorRange> range;
  ReportRequest report;
  // The files a scan of the folder read before the report (the window's), by monitor
  // (121: the light controller). One of them that the report no longer finds in its range
  // is not left out: it fails with why, on the page and in report.files. May be empty.
  std::vector<std::pair<int, std::filesystem::path>> scannedFiles;
  // Called on the run's thread as the build and as the write begin, with the range of the
  // run (the batch program draws its progress line over the build). May be empty.
  std::function<void(ReportRunStep step, MonitorRange range)> entering;
};

struct ReportRun {
  ReportRunStep endedIn = ReportRunStep::kRange;  // kDone once the page took its name
  // Complete; cancelled (ThreadKill seen while building, or before the page took its
  // name: no page is written); failed with why (kRange: "No monitor files"; kBuild: as
  // BuildActivityReport fails; kWrite: the page could not be written).
  PassEnd end;
  ActivityReport report;
  MonitorRange range;
};

// Runs the report of the run state's InputFolder: sets MonitorMin and MonitorMax to the
// range, builds the report (its cancel is ThreadKill), writes the page. A file that could
// not be read does not fail the run: it keeps its failure in report.files, and the page
// names it.
ReportRun RunReport(RunState& state, const ReportRunRequest& request, const PassHooks& hooks = PassSignals::NoHooks());
