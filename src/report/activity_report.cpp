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
#include "report/minute_reader.h"
#include "run/bin_lengths.h"
#include "run/monitor_pool.h"
#include "run/monitor_range.h"
#include "run/monitor_report.h"
#include "run/pass_frame.h"
#include "run/run_state.h"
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
void ListFiles(const RunState& state, const std::filesystem::path& folder, ActivityReport& report) {
  for (const int monitor : PassMonitors(state.MonitorMin, state.MonitorMax, true)) {
    const std::optional<std::filesystem::path> file = FindMonitorFile(folder, monitor);
    if (!file) continue;
    MonitorActivity& activity = report.files.emplace_back();
    activity.monitor = monitor;
    activity.file = *file;
  }
}

using FileWork = std::function<void(MonitorActivity&, MonitorReport&, std::size_t worker)>;

// Runs work over the chosen files of the report on the worker pool, one file per item,
// and shows each file's progress in file order. A file that cannot be read keeps its
// failure in the report and does not end the pass.
PassEnd RunOverFiles(const RunState& state, const PassSignals& passSignals, ActivityReport& report,
                     InHandDisplay& display, const std::vector<std::size_t>& chosen, const FileWork& work) {
  std::vector<std::unique_ptr<MonitorReport>> reports;
  for (const std::size_t file : chosen) reports.push_back(std::make_unique<MonitorReport>(report.files[file].monitor));
  PassItems items;
  items.count = chosen.size();
  items.workers = PassWorkerCount(state.WorkerCount, chosen.size());
  items.monitorOf = [&](std::size_t item) { return reports[item]->Monitor(); };
  items.work = [&](std::size_t item, std::size_t worker) {
    MonitorActivity& activity = report.files[chosen[item]];
    reports[item]->WriteStatus("Report " + MonitorBaseName(activity.monitor) + " ...");
    work(activity, *reports[item], worker);
    return Status::Ok();
  };
  items.watch = [&](std::size_t item) { display.Watch(*reports[item]); };
  items.commit = [&](std::size_t item, Status worked) {
    display.Commit(*reports[item]);
    return worked;
  };
  return RunPassItems(passSignals, items);
}

void ScanFile(const PassSignals& passSignals, MonitorActivity& activity, MonitorReport& counts) {
  // A report checks every line whatever the window's Verify box says: its figures stand on
  // the lines it accepts.
  static const std::atomic<bool> kVerifyEveryLine{true};
  ScanTypeList types(activity.types);
  const Status scanned = ScanMonitorFile(activity.file, kVerifyEveryLine, passSignals, types, counts, activity.totals);
  if (!scanned.IsOk() && !passSignals.Cancelled()) {
    activity.failure = ReportFailureText(scanned);
    activity.totals = FileScanTotals{};
    activity.types.clear();
  }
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

// The files of the report that are (lightController) or are not the light controller.
std::vector<std::size_t> FilesOf(const ActivityReport& report, bool lightController) {
  std::vector<std::size_t> chosen;
  for (std::size_t file = 0; file < report.files.size(); ++file) {
    if ((report.files[file].monitor == kLightControllerMonitor) == lightController) chosen.push_back(file);
  }
  return chosen;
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

// The light controller's minutes as lit (a light channel above 0), dark, or without a reading.
class LightMinutes final : public MinuteSink {
 public:
  void Minute(std::int64_t, const ChannelCounts* counts) override {
    signed char lit = -1;
    if (counts != nullptr) {
      lit = 0;
      for (int channel = 0; channel < kLightChannels; ++channel) lit = (*counts)[channel] > 0 ? 1 : lit;
    }
    minutes.push_back(lit);
  }
  std::vector<signed char> minutes;
};

bool SameColumns(const ReportLayout& a, const ReportLayout& b) {
  return a.startTime == b.startTime && a.binLength == b.binLength && a.binCount == b.binCount &&
         a.binsPerCell == b.binsPerCell;
}

// The work of the second pass over the files: cells, light minutes or rhythm figures.
class FileBinning {
 public:
  FileBinning(const PassSignals& passSignals, ActivityReport& report, const SaveContext& context, bool declared,
              std::size_t workers)
      : signals_(passSignals), report_(report), context_(context), declared_(declared) {
    for (std::size_t worker = 0; worker < workers; ++worker) tools_.push_back(std::make_unique<BinTools>());
  }

  // Each file is read once: its cells, and with them the light controller's minutes or a
  // monitor's rhythm figures.
  void Run(MonitorActivity& activity, MonitorReport& counts, std::size_t worker) {
    if (!activity.failure.empty()) return;
    BinTools& tools = *tools_[worker];
    if (activity.monitor == kLightControllerMonitor) {
      BinLight(activity, counts, tools);
      return;
    }
    // The light controller's minutes, read before, give the phases of the monitor's sleep.
    RhythmCollector collector(report_.minutes, report_.actogramBin, report_.phases);
    MinuteFindings findings;
    MinuteLines minutes(report_.minutes, collector, findings);
    activity.failure = BinFileCells(signals_, context_, activity.layout, activity.monitor, activity.file, counts, tools,
                                    activity.grid, &minutes);
    if (!activity.failure.empty() || signals_.Cancelled()) return;
    activity.quiet = FindQuietChannels(activity.grid, activity.layout);
    const MonitorActivity* light = report_.Light();
    if (!declared_ && light != nullptr && light->failure.empty() && !SameColumns(activity.layout, report_.layout)) {
      // The light file was read whole before; should it fail now, the band shows no readings
      // rather than the monitor a failure that is not its own.
      MonitorReport lightCounts(kLightControllerMonitor);
      if (!BinFileCells(signals_, context_, activity.layout, kLightControllerMonitor, light->file, lightCounts, tools,
                        activity.ownLight)
               .empty()) {
        activity.ownLight = ActivityGrid(0);
      }
      if (signals_.Cancelled()) return;
    }
    activity.repeatedLines = findings.repeatedLines;
    activity.rhythm = collector.Finish(ReadingsCloseEnoughForSleep(findings));
  }

 private:
  void BinLight(MonitorActivity& activity, MonitorReport& counts, BinTools& tools) {
    LightMinutes sink;
    MinuteFindings findings;
    MinuteLines minutes(report_.minutes, sink, findings);
    activity.failure = BinFileCells(signals_, context_, activity.layout, activity.monitor, activity.file, counts, tools,
                                    activity.grid, declared_ ? nullptr : &minutes);
    if (declared_ || !activity.failure.empty() || signals_.Cancelled()) return;
    report_.phases = LightPhases::FromMinutes(report_.minutes.firstEnd, std::move(sink.minutes));
  }

  const PassSignals& signals_;
  ActivityReport& report_;
  const SaveContext& context_;
  const bool declared_;
  std::vector<std::unique_ptr<BinTools>> tools_;
};

PassEnd BuildReport(RunState& state, const PassSignals& passSignals, const ReportRequest& request,
                    ActivityReport& report) {
  report = ActivityReport{};
  report.madeAt = GetTime();
  report.folder = state.InputFolder.Get();
  if (report.folder.empty()) return PassEnd::Failed(Status::Error("no input folder"));
  report.layout.startTime = kNoReadingSeconds;
  report.layout.stopTime = 0;
  ListFiles(state, report.folder, report);
  InHandDisplay display(state.Pending, state.Progress, PassSide::kScan);
  const auto scan = [&](MonitorActivity& activity, MonitorReport& counts, std::size_t) {
    ScanFile(passSignals, activity, counts);
  };
  std::vector<std::size_t> everyFile(report.files.size());
  for (std::size_t file = 0; file < everyFile.size(); ++file) everyFile[file] = file;
  if (PassEnd scanned = RunOverFiles(state, passSignals, report, display, everyFile, scan); !scanned.IsComplete()) {
    return scanned;
  }
  std::vector<std::int64_t> spacings;
  std::vector<std::string> allTypes;
  GatherScans(report, spacings, allTypes);
  if (request.first && request.last) report.anyReading = true;
  if (!report.anyReading) {
    report.layout = ReportLayout{};
    return PassEnd::Complete();
  }
  const std::int64_t earliest = request.first.value_or(report.layout.startTime);
  const std::int64_t latest = request.last.value_or(report.layout.stopTime);
  report.layout = ChooseReportLayout(earliest, latest, request.binLength, CommonSpacing(spacings));

  // A report draws monitor-wide bins: a tube choice draws its type for the whole monitor.
  std::vector<std::string> types{request.types.empty() ? DefaultReportType(allTypes)
                                                       : WithoutTubeWord(request.types.front())};
  const SaveContext context = NormaliseOutputTypes(types, false);
  report.drawnType = context.types.front();
  ChooseOwnLayouts(report, request, earliest, latest);
  ChooseMinutes(report);
  report.actogramBin = request.actogramBin;
  const bool declared = request.lightsOn && request.lightSeconds;
  if (declared) report.phases = LightPhases::Declared(*request.lightsOn, *request.lightSeconds);
  FileBinning binning(passSignals, report, context, declared, PassWorkerCount(state.WorkerCount, report.files.size()));
  const FileWork bin = [&](MonitorActivity& activity, MonitorReport& counts, std::size_t worker) {
    binning.Run(activity, counts, worker);
  };
  // The light controller first: its minutes give the phases of every monitor's sleep.
  for (const bool lightController : {true, false}) {
    PassEnd binned = RunOverFiles(state, passSignals, report, display, FilesOf(report, lightController), bin);
    if (!binned.IsComplete()) return binned;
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

PassEnd BuildActivityReport(RunState& state, const ReportRequest& request, ActivityReport& report,
                            const PassHooks& hooks) {
  const PassSignals passSignals(state.ThreadKill, hooks);
  return GuardPass([&] { return BuildReport(state, passSignals, request, report); });
}
