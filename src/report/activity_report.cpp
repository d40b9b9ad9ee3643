#include "report/activity_report.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <unordered_set>

#include "model/ascii_case.h"
#include "model/data_type.h"
#include "model/line_reader.h"
#include "model/monitor_file.h"
#include "model/time_texts.h"
#include "report/file_binning.h"
#include "report/file_glance.h"
#include "report/file_reading.h"
#include "report/minute_reader.h"
#include "run/bin_lengths.h"
#include "run/monitor_pool.h"
#include "run/monitor_range.h"
#include "run/monitor_report.h"
#include "run/pass_frame.h"
#include "save/save_context.h"
#include "scan/scan_type_list.h"

namespace {

// The shortest length of the bin length list that is at least 95% of a file's average
// reading spacing: so readings 131 s apart get 180 s bins, whose columns all hold one,
// while a short outage in readings 60 s apart still leaves them 60 s bins.
std::int64_t SpacingLength(const FileScanTotals& totals) {
  const std::int64_t span = std::max<std::int64_t>(totals.latest - totals.earliest, 0);
  const std::int64_t gaps = totals.readings - 1;
  for (const std::int64_t length : kBinLengths) {
    if (length * 20 * gaps >= span * 19) return length;
  }
  return kBinLengths.back();
}

// The reading spacing most monitors share (the longer one on a tie), so that their
// regular readings leave no empty columns; a monitor that reads less often shows its gaps.
std::int64_t CommonSpacing(const std::vector<std::int64_t>& spacings) {
  std::map<std::int64_t, int> counts;
  for (const std::int64_t spacing : spacings) ++counts[spacing];
  std::int64_t common = 0;
  int most = 0;
  for (const auto& [spacing, count] : counts) {
    if (count >= most) {
      common = spacing;
      most = count;
    }
  }
  return common;
}

// The files of the range that exist: the numbered monitors, then the light controller.
void ListFiles(const ReportRequest& request, const std::filesystem::path& folder, ActivityReport& report) {
  for (const int monitor : PassMonitors(request.monitors.min, request.monitors.max, true)) {
    const std::optional<std::filesystem::path> file = FindMonitorFile(folder, monitor);
    if (!file) continue;
    MonitorActivity& activity = report.files.emplace_back();
    activity.monitor = monitor;
    activity.file = *file;
  }
}

using FileWork = std::function<void(std::size_t file, MonitorReport&, std::size_t worker)>;

// Runs work over the chosen files of the report on the worker pool, one file per item,
// and shows each file's progress in file order. A file that cannot be read keeps its
// failure in the report and does not end the pass.
PassEnd RunOverFiles(const ReportRequest& request, const PassSignals& passSignals, ActivityReport& report,
                     InHandDisplay& display, const std::vector<std::size_t>& chosen, const FileWork& work) {
  std::vector<std::unique_ptr<MonitorReport>> reports;
  for (const std::size_t file : chosen) reports.push_back(std::make_unique<MonitorReport>(report.files[file].monitor));
  PassItems items;
  items.count = chosen.size();
  items.workers = PassWorkerCount(request.workerCount, chosen.size());
  items.monitorOf = [&](std::size_t item) { return reports[item]->Monitor(); };
  items.work = [&](std::size_t item, std::size_t worker) {
    reports[item]->WriteStatus("Report " + MonitorBaseName(reports[item]->Monitor()) + " ...");
    work(chosen[item], *reports[item], worker);
    return Status::Ok();
  };
  items.watch = [&](std::size_t item) { display.Watch(*reports[item]); };
  items.commit = [&](std::size_t item, Status worked) {
    display.Commit(*reports[item]);
    return worked;
  };
  return RunPassItems(passSignals, items);
}

// The scans of the files, in file order: the types met over all files go to allTypes.
void GatherScans(ActivityReport& report, std::vector<std::int64_t>& spacings, std::vector<std::string>& allTypes) {
  std::unordered_set<std::uint64_t> allKeys;
  for (const MonitorActivity& activity : report.files) {
    if (!activity.failure.empty()) continue;
    for (const std::string& type : activity.types) {
      if (allKeys.insert(TypeListKeyOfText(type)).second) allTypes.push_back(type);
    }
    if (activity.totals.readings > 0) {
      report.anyReading = true;
      report.layout.startTime = std::min(report.layout.startTime, activity.totals.earliest);
      report.layout.stopTime = std::max(report.layout.stopTime, activity.totals.latest);
    }
    if (activity.monitor != kLightControllerMonitor && activity.totals.readings > 1) {
      spacings.push_back(SpacingLength(activity.totals));
    }
  }
}

std::vector<std::size_t> EveryFile(const ActivityReport& report) {
  std::vector<std::size_t> files(report.files.size());
  for (std::size_t file = 0; file < files.size(); ++file) files[file] = file;
  return files;
}

// The files among those given that are (lightController) or are not the light controller.
std::vector<std::size_t> FilesOf(const ActivityReport& report, const std::vector<std::size_t>& among,
                                 bool lightController) {
  std::vector<std::size_t> chosen;
  for (const std::size_t file : among) {
    if ((report.files[file].monitor == kLightControllerMonitor) == lightController) chosen.push_back(file);
  }
  return chosen;
}

// The files in turns: the light controller first when its minutes give the phases of every
// monitor's sleep, else all at once.
std::vector<std::vector<std::size_t>> Turns(const ActivityReport& report, const std::vector<std::size_t>& files,
                                            bool lightFirst) {
  if (!lightFirst) return {files};
  return {FilesOf(report, files, true), FilesOf(report, files, false)};
}

// The minutes of the rhythm figures: those of the layout's span, at most its last
// kMaxRhythmDays days.
void ChooseMinutes(ActivityReport& report) {
  constexpr std::int64_t kDay = 86400;
  report.minutes.firstEnd = MinuteEndOf(report.layout.ColumnStart(0) + 1);
  report.minutes.lastEnd = MinuteEndOf(report.layout.stopTime);
  if (report.minutes.lastEnd - report.minutes.firstEnd >= kMaxRhythmDays * kDay) {
    report.minutes.firstEnd = report.minutes.lastEnd - kMaxRhythmDays * kDay + 60;
    report.minutesCut = true;
  }
}

// Gives a monitor whose readings are further apart than the report's chosen bins columns of
// its own, so that its regular readings leave no empty columns between them. A bin length
// the user asked for holds for every monitor.
void ChooseOwnLayouts(ActivityReport& report, const ReportRequest& request, std::int64_t earliest,
                      std::int64_t latest) {
  for (MonitorActivity& activity : report.files) {
    activity.layout = report.layout;
    if (activity.totals.readings > 1) activity.readingSpacing = SpacingLength(activity.totals);
    if (request.binLength > 0 || activity.monitor == kLightControllerMonitor ||
        activity.readingSpacing <= report.layout.binLength) {
      continue;
    }
    activity.layout = ChooseReportLayout(earliest, latest, 0, activity.readingSpacing);
  }
}

// Lays the report out from the scans of its files: its columns, the drawn type (context),
// each file's own columns and the minutes of the rhythm figures. False when there is
// nothing to draw: the layout is then empty.
bool ShapeReport(const ReportRequest& request, ActivityReport& report, SaveContext& context) {
  report.anyReading = false;
  report.layout = ReportLayout{};
  report.layout.startTime = kNoReadingSeconds;
  report.layout.stopTime = 0;
  std::vector<std::int64_t> spacings;
  std::vector<std::string> allTypes;
  GatherScans(report, spacings, allTypes);
  if (request.first && request.last) report.anyReading = true;
  if (!report.anyReading) {
    report.layout = ReportLayout{};
    return false;
  }
  const std::int64_t earliest = request.first.value_or(report.layout.startTime);
  const std::int64_t latest = request.last.value_or(report.layout.stopTime);
  report.layout = ChooseReportLayout(earliest, latest, request.binLength, CommonSpacing(spacings));

  // A report draws monitor-wide bins: a tube choice draws its type for the whole monitor.
  std::vector<std::string> types{request.types.empty() ? DefaultReportType(allTypes)
                                                       : WithoutTubeWord(request.types.front())};
  context = NormaliseOutputTypes(types, false);
  context.monitorWideOnly = true;  // a monitor's channels are its monitor-wide lines, as in its channel files
  report.drawnType = context.types.front();
  ChooseOwnLayouts(report, request, earliest, latest);
  ChooseMinutes(report);
  report.actogramBin = request.actogramBin;
  return true;
}

// The report as the first lines and the last lines of its files lay it out, or none when
// they hold no reading.
std::optional<ActivityReport> GuessShape(const ReportRequest& request, const ActivityReport& report,
                                         SaveContext& context) {
  ActivityReport guess;
  guess.files = report.files;
  for (MonitorActivity& activity : guess.files) {
    FileGlance glance = GlanceAtFile(activity.file);
    activity.totals = glance.totals;
    activity.types = std::move(glance.types);
  }
  if (!ShapeReport(request, guess, context)) return std::nullopt;
  return guess;
}

bool SameMinutes(const MinuteRange& a, const MinuteRange& b) {
  return a.firstEnd == b.firstEnd && a.lastEnd == b.lastEnd;
}

// Takes the bins that the scanning reading made by the guessed shape for every file whose
// shape that was, and gives the files that are to be binned again: the others, and every
// monitor when the light controller's phases are to be made again.
std::vector<std::size_t> TakeFirstBins(ActivityReport& report, const std::optional<ActivityReport>& guess,
                                       const SaveContext& guessContext, const SaveContext& context, bool declared,
                                       ScanningRead& reads) {
  const bool sameShape = guess && SameColumns(guess->layout, report.layout) &&
                         SameMinutes(guess->minutes, report.minutes) && guessContext.keys == context.keys &&
                         guessContext.mode == context.mode;
  const auto binnedAsShaped = [&](std::size_t file) {
    return sameShape && reads.Bins(file).done && SameColumns(guess->files[file].layout, report.files[file].layout);
  };
  // The phases the monitors were binned with are the report's when the light controller's
  // were binned by the same shape; one that cannot be read gives none either way.
  const MonitorActivity* light = report.Light();
  bool phasesStand = true;
  if (!declared && light != nullptr && light->failure.empty()) {
    phasesStand = binnedAsShaped(static_cast<std::size_t>(light - report.files.data()));
  }
  if (!declared && light != nullptr && !(phasesStand && light->failure.empty())) report.phases = LightPhases{};
  std::vector<std::size_t> again;
  for (std::size_t file = 0; file < report.files.size(); ++file) {
    MonitorActivity& activity = report.files[file];
    if (!activity.failure.empty()) continue;
    const bool lightController = activity.monitor == kLightControllerMonitor;
    if (!binnedAsShaped(file) || (!lightController && (!phasesStand || TakesOwnLight(report, activity, declared)))) {
      again.push_back(file);
      continue;
    }
    FirstBins& bins = reads.Bins(file);
    activity.grid = std::move(bins.grid);
    if (lightController) continue;
    activity.quiet = FindQuietChannels(activity.grid, activity.layout);
    activity.repeatedLines = bins.repeatedLines;
    activity.tubeLinesOnly = bins.tubeLinesOnly;
    activity.rhythm = std::move(bins.rhythm);
  }
  return again;
}

PassEnd BuildReport(const ReportRequest& request, const PassSignals& passSignals, const PassOutput& output,
                    ActivityReport& report) {
  report = ActivityReport{};
  report.madeAt = GetTime();
  report.folder = request.folder;
  if (report.folder.empty()) return PassEnd::Failed(Status::Error("no input folder"));
  ListFiles(request, report.folder, report);
  const bool declared = request.lightsOn && request.lightSeconds;
  if (declared) report.phases = LightPhases::Declared(*request.lightsOn, *request.lightSeconds);
  const std::size_t workers = PassWorkerCount(request.workerCount, report.files.size());
  InHandDisplay display(output.pending, output.progress, PassSide::kScan);

  // Each file is binned in the reading that scans it, by the shape its first and last lines
  // suggest; a file whose shape the scans then change is binned again.
  SaveContext guessContext;
  const std::optional<ActivityReport> guess = GuessShape(request, report, guessContext);
  ScanningRead reads(passSignals, report, guess ? &*guess : nullptr, guess ? &guessContext : nullptr, declared,
                     workers);
  const FileWork scan = [&](std::size_t file, MonitorReport& counts, std::size_t worker) {
    reads.Run(file, counts, worker);
  };
  for (const std::vector<std::size_t>& files : Turns(report, EveryFile(report), guess && !declared)) {
    if (PassEnd scanned = RunOverFiles(request, passSignals, report, display, files, scan); !scanned.IsComplete()) {
      return scanned;
    }
  }
  SaveContext context;
  if (!ShapeReport(request, report, context)) {
    report.phases = LightPhases{};  // nothing is drawn in them
    return PassEnd::Complete();
  }
  const std::vector<std::size_t> again = TakeFirstBins(report, guess, guessContext, context, declared, reads);
  FileBinning binning(passSignals, report, context, declared, workers);
  const FileWork bin = [&](std::size_t file, MonitorReport& counts, std::size_t worker) {
    binning.Run(report.files[file], counts, worker);
  };
  for (const std::vector<std::size_t>& files : Turns(report, again, true)) {
    if (PassEnd binned = RunOverFiles(request, passSignals, report, display, files, bin); !binned.IsComplete()) {
      return binned;
    }
  }
  return PassEnd::Complete();
}

}  // namespace

const MonitorActivity* ActivityReport::Light() const {
  for (const MonitorActivity& file : files) {
    if (file.monitor == kLightControllerMonitor) return &file;
  }
  return nullptr;
}

std::int64_t ActivityReport::MaxCount() const {
  std::int64_t largest = 0;
  for (const MonitorActivity& file : files) {
    if (file.monitor != kLightControllerMonitor) largest = std::max(largest, file.grid.MaxCount());
  }
  return largest;
}

std::string DefaultReportType(const std::vector<std::string>& scannedTypes) {
  for (const std::string& type : scannedTypes) {
    if (TypeKeyOfText(type) == TypeKeyOfText("Ct")) return "Ct";
  }
  return scannedTypes.empty() ? std::string("Ct") : WithoutTubeWord(scannedTypes.front());
}

PassEnd BuildActivityReport(const ReportRequest& request, const PassSignals& passSignals, const PassOutput& output,
                            ActivityReport& report) {
  return GuardPass([&] { return BuildReport(request, passSignals, output, report); });
}
