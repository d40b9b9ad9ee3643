// zupfilescan-cli report DIR [--out FILE.html] [--monitors A-B] [--bin SECONDS] [--first WHEN]
//   [--last WHEN] [--types LIST] [--lights-on HH:MM --light-hours N] [--actogram-bin MINUTES]
//   [--summary FILE.csv] [--jobs N]
#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/bin_time_validator.h"
#include "cli/command.h"
#include "cli/interrupt.h"
#include "cli/jobs_option.h"
#include "cli/light_regime_options.h"
#include "cli/monitor_range.h"
#include "cli/pass_output.h"
#include "cli/progress_line.h"
#include "cli/save_options.h"
#include "control/report_place.h"
#include "control/report_run.h"
#include "model/bin_time.h"
#include "report/activity_report.h"
#include "run/bin_lengths.h"
#include "run/run_state.h"

namespace {

namespace fs = std::filesystem;

struct ReportOptions {
  std::string folder;
  std::string out;       // empty: <DIR>-report.html beside DIR
  std::string monitors;  // empty: the range the folder holds
  std::int64_t bin = 0;  // 0: chosen for the span
  std::string first;
  std::string last;
  std::string types;
  std::string lightsOn;  // empty: no declared light regime
  double lightHours = 0;
  std::int64_t actogramMinutes = 30;
  std::string summary;    // empty: no summary table
  std::int64_t jobs = 0;  // 0: one worker per hardware thread
};

// The place of the page (or of the summary table), after saying why it cannot be used.
std::optional<ReportPlace> UsablePlace(const ReportOptions& options, const std::string& given) {
  const ReportPagePlace placed = PlaceReportPage(options.folder, given);
  const ReportPlace& place = placed.place;
  switch (place.check) {
    case ReportPlaceCheck::kUsable:
      // Refused before the work: a page that could not be written would waste the build.
      if (!placed.target.IsOk()) {
        std::cerr << "zupfilescan-cli: " << placed.target.ToString() << "\n";
        return std::nullopt;
      }
      return place;
    case ReportPlaceCheck::kInsideInput:
      std::cerr << "zupfilescan-cli: the report is not written into the input folder: " << place.page.string() << "\n";
      break;
    case ReportPlaceCheck::kNoFolder:
      std::cerr << "zupfilescan-cli: no folder for the report: " << place.page.parent_path().string() << "\n";
      break;
  }
  return std::nullopt;
}

ReportRequest MakeRequest(const ReportOptions& options) {
  ReportRequest request;
  if (!options.first.empty()) request.first = ParseBinTime(options.first);
  if (!options.last.empty()) request.last = ParseBinTime(options.last);
  request.binLength = options.bin;
  request.types = SplitTypes(options.types);
  if (!options.lightsOn.empty()) {
    request.lightsOn = ParseClockTime(options.lightsOn);
    request.lightSeconds = static_cast<std::int64_t>(options.lightHours * 3600.0 + 0.5);
  }
  request.actogramBin = options.actogramMinutes * 60;
  return request;
}

int RunReportCommand(const ReportOptions& options) {
  RunState state;
  OpenRunState(state, "\n");
  const std::optional<ReportPlace> place = UsablePlace(options, options.out);
  if (!place) return kExitFailed;
  std::optional<ReportPlace> summary;
  if (!options.summary.empty()) {
    summary = UsablePlace(options, options.summary);
    if (!summary) return kExitFailed;
    if (summary->page == place->page) {
      std::cerr << "zupfilescan-cli: the summary table and the page are one file: " << place->page.string() << "\n";
      return kExitUsage;
    }
  }
  const fs::path& input = place->input;
  const fs::path& out = place->page;

  // Ctrl-C or SIGTERM cancels the passes as the window's Cancel button does, and the
  // writing of the files until the first takes its name; then no name is touched and no
  // temporary stays. Later, the files are placed all the same and the cancel is said to
  // have come too late.
  std::optional<InterruptToFlag> interrupt(std::in_place, state.ThreadKill);
  std::optional<ProgressLine> progress;
  ReportRunRequest request;
  request.page = out;
  if (summary) request.summary = summary->page;
  request.report = MakeRequest(options);
  request.report.folder = input;
  request.report.workerCount = options.jobs;
  if (!options.monitors.empty()) request.range = ParseMonitorRange(options.monitors);
  request.entering = [&](ReportRunStep step, MonitorRange range) {
    if (step == ReportRunStep::kBuild) {
      PrintIgnoredTwins(input, std::cerr);
      state.Progress.Reset();
      progress.emplace(state.Progress, "Report", "readings and bins", range);
    } else {
      progress.reset();
    }
  };
  const ReportRun run = RunReport(request, PassSignals(state.ThreadKill), state.Output());
  progress.reset();
  switch (run.end.result) {
    case PassResult::kComplete:
      break;
    case PassResult::kCancelled:
      std::cerr << "Report cancel\n";
      return ExitStatusOf(PassEnd::Cancelled(), interrupt->CancelledExitStatus());
    case PassResult::kFailed:
      if (run.endedIn == ReportRunStep::kRange) {
        std::cerr << "No monitor files\n";
      } else if (run.endedIn == ReportRunStep::kBuild) {
        std::cerr << "Report error\n";
      } else {
        std::cerr << "zupfilescan-cli: " << run.end.status.ToString() << "\n";
      }
      return kExitFailed;
  }
  const ActivityReport& report = run.report;
  std::cout << "Report: " << out.string() << "\n";
  if (summary) std::cout << "Summary: " << summary->page.string() << "\n";
  int status = kExitComplete;
  for (const MonitorActivity& file : report.files) {
    if (file.failure.empty()) continue;
    std::cerr << "zupfilescan-cli: " << file.failure << "\n";
    status = kExitFailed;
  }
  std::cout.flush();
  // A stop request from here on ends the program as usual; one that came before, too late
  // to stop the report, is said, never swallowed. The report's own status stands.
  interrupt.reset();
  if (state.ThreadKill) std::cerr << kReportCancelTooLate << "\n";
  return status;
}

}  // namespace

CliCommand AddReportCommand(CLI::App& app) {
  auto options = std::make_shared<ReportOptions>();
  CLI::App* parser = app.add_subcommand(
      "report",
      "Write one self-contained HTML page of a folder's activity: the scan summary of every file and, "
      "per monitor, its 32 channels over time with gaps, error marks, the light band and the channels "
      "without counts, a double-plotted actogram, the average day and sleep by the five-minute rule.");
  parser->add_option("DIR", options->folder, "Input data folder")->required()->check(CLI::ExistingDirectory);
  parser->add_option("--out", options->out, "The page to write (default: DIR's name + -report.html beside DIR)");
  parser
      ->add_option("--monitors", options->monitors, "Monitor range, e.g. 1-32 (default: the monitors the folder holds)")
      ->check(MonitorRangeValidator());
  parser
      ->add_option("--bin", options->bin,
                   "Bin length in seconds (default: the shortest that gives at most 1000 columns and no "
                   "shorter than the readings' spacing); more bins than 1000 are merged into columns")
      ->check(BinLengthValidator());
  parser
      ->add_option("--first", options->first,
                   "Start: the bin holding this time, \"12 Mar 15 08:30:00\" or a second count "
                   "(default: the scanned span's start)")
      ->check(BinTimeValidator());
  parser->add_option("--last", options->last, "End: the bin holding this time (default: the scanned span's end)")
      ->check(BinTimeValidator());
  parser->add_option("--types", options->types,
                     "Data types; the first one is drawn (default: Ct when present, else the first type found)");
  CLI::Option* lightsOn = parser
                              ->add_option("--lights-on", options->lightsOn,
                                           "Lights on at this clock time (HH:MM) every day; with --light-hours, "
                                           "a declared light regime instead of the light controller's file")
                              ->check(ClockTimeValidator());
  CLI::Option* lightHours = parser
                                ->add_option("--light-hours", options->lightHours,
                                             "Hours of light from --lights-on (0 to 24)")
                                ->check(LightHoursValidator());
  lightsOn->needs(lightHours);
  lightHours->needs(lightsOn);
  parser
      ->add_option("--actogram-bin", options->actogramMinutes,
                   "Minutes of a bin of the actogram and the average day (5 to 60, dividing a day; default 30)")
      ->check(ActogramBinValidator());
  parser->add_option("--summary", options->summary,
                     "Also write a table of each channel's days, counts, sleep (in the light and dark) and last "
                     "count as CSV");
  AddJobsOption(*parser, options->jobs);
  return {parser, [options] { return RunReportCommand(*options); }};
}
