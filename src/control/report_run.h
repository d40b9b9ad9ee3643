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
#include "run/pass_output.h"
#include "run/pass_signals.h"

// One report, in one order for the window's Report button and the batch program's report:
// the places of its files (checked before any work), the monitor range, the build, the
// files written whole and placed together. The front ends only word the outcome.

// Where the page goes and whether a page may be written there: the place, and for a usable
// place the page target's check (a folder, a link or a name too long stands there). Cheap.
struct ReportPagePlace {
  ReportPlace place;
  Status target = Status::Ok();

  bool Usable() const { return place.check == ReportPlaceCheck::kUsable && target.IsOk(); }
};

ReportPagePlace PlaceReportPage(const std::string& inputGiven, const std::string& pageGiven);

// The steps of a run, in their order. kTargets makes the temporaries of the files, so that
// a target that cannot take its file fails before the work; kWrite writes and syncs them;
// kPlace renames them over their names.
enum class ReportRunStep { kTargets, kRange, kBuild, kWrite, kPlace, kDone };

// The text both front ends give a cancel that came after the report's last point of return:
// the files are in place all the same.
inline constexpr const char* kReportCancelTooLate = "Report cancel came too late: the report is written";

struct ReportRunRequest {
  std::filesystem::path page;     // the page of a usable place
  std::filesystem::path summary;  // the summary table (CSV) of a usable place; empty: none
  // None: the monitors the input folder holds.
  std::optional<MonitorRange> range;
  // What the report is asked (its folder is the input folder; its monitors are set from the
  // range).
  ReportRequest report;
  // The files a scan of the folder read before the report (the window's), by monitor
  // (121: the light controller). One of them that the report no longer finds in its range
  // is not left out: it fails with why, on the page and in report.files. May be empty.
  std::vector<std::pair<int, std::filesystem::path>> scannedFiles;
  // Called on the run's thread as the build, the write and the placing begin, with the
  // range of the run (the batch program draws its progress line over the build). May be
  // empty.
  std::function<void(ReportRunStep step, MonitorRange range)> entering;
};

struct ReportRun {
  ReportRunStep endedIn = ReportRunStep::kTargets;  // kDone once every file took its name
  // Complete; cancelled (the cancel flag seen up to the last look before the first file takes its
  // name: no name is touched); failed with why (kTargets: a file that cannot be made beside
  // its name; kRange: "No monitor files"; kBuild: as BuildActivityReport fails; kWrite: a
  // file could not be written, and no name is touched; kPlace: a target refused on a second
  // look, and no name is touched, or a rename failed: the page, renamed first, may be in
  // place while the table keeps what it held).
  PassEnd end;
  ActivityReport report;
  MonitorRange range;
};

// Runs the report of request.report.folder: makes the temporaries of the page and the
// table, settles the range, builds the report (showing its progress through output),
// writes both files and places them together. A file that could not be read does not fail
// the run: it keeps its failure in report.files, and the page names it.
//
// The cancel flag is looked at for the last time once both files are on the disk; from
// there on the run does not stop. A run that completes with the flag set met a cancel that
// came too late: its files are written, and the front ends say so (kReportCancelTooLate).
ReportRun RunReport(const ReportRunRequest& request, const PassSignals& passSignals, const PassOutput& output);
