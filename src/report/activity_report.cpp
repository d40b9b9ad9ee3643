#include "report/activity_report.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <unordered_set>

#include "control/bin_lengths.h"
#include "control/monitor_pool.h"
#include "control/monitor_report.h"
#include "control/run_state.h"
#include "model/ascii_case.h"
#include "model/data_type.h"
#include "model/line_reader.h"
#include "model/monitor_file.h"
#include "model/time_texts.h"
#include "save/bin_loop.h"
#include "save/save_context.h"
#include "scan/scan_type_list.h"

namespace {

// Why a file could not be read, in the system's words where it gives them, naming the
// file as the page shows it.
std::string FailureText(const Status& status) {
  std::string text = status.What() + " " + status.File().filename().string();
  if (!status.Reason().empty()) text += ": " + status.Reason();
  return text;
}

bool Killed(const RunState& state) { return state.ThreadKill.load(); }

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
  std::vector<int> monitors;
  for (std::int64_t m = std::max<std::int64_t>(state.MonitorMin, 1);
       m <= std::min<std::int64_t>(state.MonitorMax, kMonitorCount); ++m) {
    monitors.push_back(static_cast<int>(m));
  }
  monitors.push_back(kLightControllerMonitor);
  for (const int monitor : monitors) {
    const std::optional<std::filesystem::path> file = FindMonitorFile(folder, monitor);
    if (!file) continue;
    MonitorActivity& activity = report.files.emplace_back();
    activity.monitor = monitor;
    activity.file = *file;
  }
}

// Runs work over every file of the report on the worker pool, one file per item, and
// shows each file's progress in file order. True when every item ran without a cancel.
bool RunOverFiles(RunState& state, ActivityReport& report, InHandDisplay& display,
                  const std::function<void(MonitorActivity&, MonitorReport&, std::size_t worker)>& work) {
  std::vector<std::unique_ptr<MonitorReport>> reports;
  for (const MonitorActivity& activity : report.files) reports.push_back(std::make_unique<MonitorReport>(activity.monitor));
  OrderedJobs jobs;
  jobs.work = [&](std::size_t item, std::size_t worker) {
    reports[item]->WriteStatus("Report " + MonitorBaseName(report.files[item].monitor) + " ...");
    work(report.files[item], *reports[item], worker);
    return Killed(state);
  };
  jobs.watch = [&](std::size_t item) { display.Watch(*reports[item]); };
  jobs.commit = [&](std::size_t item) { display.Commit(*reports[item]); };
  jobs.stopRequested = [&] { return Killed(state); };
  const OrderedRunEnd end = RunInItemOrder(report.files.size(), PassWorkerCount(state.WorkerCount, report.files.size()),
                                           jobs);
  return !end.endedByItem && !Killed(state);
}

void ScanFile(RunState& state, MonitorActivity& activity, MonitorReport& counts) {
  ScanTypeList types(activity.types);
  const Status scanned = ScanMonitorFile(activity.file, state, types, counts, activity.totals);
  if (!scanned.IsOk() && !Killed(state)) {
    activity.failure = FailureText(scanned);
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
      if (allKeys.insert(ScanTypeKeyOfText(type)).second) allTypes.push_back(type);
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

// What one worker reuses from file to file.
struct BinTools {
  BinTables tables;
  LineReader reader;
};

void BinFile(RunState& state, const SaveContext& context, const ReportLayout& layout, MonitorActivity& activity,
             MonitorReport& counts, BinTools& tools) {
  activity.grid = ActivityGrid(layout.columns);
  LineReader& reader = tools.reader;
  struct ClosedAtEnd {
    LineReader& reader;
    ~ClosedAtEnd() { reader.Close(); }
  } closedAtEnd{reader};
  if (const Status opened = reader.Open(activity.file, &state.ThreadKill); !opened.IsOk()) {
    activity.failure = FailureText(opened);
    return;
  }
  const BinLoopSettings settings{activity.monitor, layout.startTime, layout.stopTime, layout.binLength, true};
  SaveTally tally;
  GridBinWriter writer(layout, tally, activity.grid);
  const SaveStatus binned = BinMonitorFile(reader, context, settings, tools.tables, &writer, state, counts, tally);
  if (Killed(state)) return;
  if (!binned.IsOk()) {
    activity.failure = FailureText(binned);
    activity.grid = ActivityGrid(0);
    return;
  }
  if (activity.monitor != kLightControllerMonitor) activity.quiet = FindQuietChannels(activity.grid, layout);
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

std::string MonitorWideType(std::string_view type) {
  std::string text(type);
  if (const std::size_t tube = AsciiFindIgnoringCase(text, "tube"); tube != std::string::npos) text.erase(tube, 4);
  return std::string(TrimBlanks(text));
}

std::string DefaultReportType(const std::vector<std::string>& scannedTypes) {
  for (const std::string& type : scannedTypes) {
    if (MakeTypeKey(type) == MakeTypeKey("Ct")) return "Ct";
  }
  return scannedTypes.empty() ? std::string("Ct") : MonitorWideType(scannedTypes.front());
}

ReportEnd BuildActivityReport(RunState& state, const ReportRequest& request, ActivityReport& report) {
  report = ActivityReport{};
  report.madeAt = GetTime();
  report.folder = state.InputFolder.Get();
  if (report.folder.empty()) return ReportEnd::kFailed;
  state.VerifyFlag.store(true);
  report.layout.startTime = kNoReadingSeconds;
  report.layout.stopTime = 0;
  ListFiles(state, report.folder, report);
  InHandDisplay display(state.Pending, state.Progress, PassSide::kScan);
  const auto scan = [&](MonitorActivity& activity, MonitorReport& counts, std::size_t) {
    ScanFile(state, activity, counts);
  };
  if (!RunOverFiles(state, report, display, scan)) return ReportEnd::kCancelled;
  std::vector<std::int64_t> spacings;
  std::vector<std::string> allTypes;
  GatherScans(report, spacings, allTypes);
  if (request.first && request.last) report.anyReading = true;
  if (!report.anyReading) {
    report.layout = ReportLayout{};
    return ReportEnd::kComplete;
  }
  const std::int64_t earliest = request.first.value_or(report.layout.startTime);
  const std::int64_t latest = request.last.value_or(report.layout.stopTime);
  report.layout = ChooseReportLayout(earliest, latest, request.binLength, CommonSpacing(spacings));

  std::vector<std::string> types{request.types.empty() ? DefaultReportType(allTypes)
                                                       : MonitorWideType(request.types.front())};
  const SaveContext context = NormaliseOutputTypes(types, false);
  report.drawnType = context.types.front();
  std::vector<std::unique_ptr<BinTools>> tools;
  for (std::size_t worker = 0; worker < PassWorkerCount(state.WorkerCount, report.files.size()); ++worker) {
    tools.push_back(std::make_unique<BinTools>());
  }
  const auto bin = [&](MonitorActivity& activity, MonitorReport& counts, std::size_t worker) {
    if (activity.failure.empty()) BinFile(state, context, report.layout, activity, counts, *tools[worker]);
  };
  if (!RunOverFiles(state, report, display, bin)) return ReportEnd::kCancelled;
  return ReportEnd::kComplete;
}
