#include "report/file_reading.h"

#include <utility>

#include "model/monitor_file.h"
#include "report/judged_lines.h"
#include "report/light_phases.h"
#include "report/minute_reader.h"
#include "scan/file_scan.h"
#include "scan/scan_type_list.h"

namespace {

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

// The file is closed however its reading ends.
struct ClosedAtEnd {
  LineReader& reader;
  ~ClosedAtEnd() { reader.Close(); }
};

// What one reading of a file bins by a layout and the minutes of the rhythm figures: its
// cells, and with them the light controller's minutes, which make the phases unless they
// are declared, or a monitor's rhythm figures, split by the phases. Returns the failure
// text; bins.done tells whether the lines were binned to their end (no failure, no cancel).
std::string BinFileLines(const PassSignals& passSignals, const SaveContext& context, const ReportLayout& layout,
                         const MinuteRange& minuteRange, std::int64_t actogramBin, bool declared, LightPhases& phases,
                         int monitor, ChosenLines& lines, MonitorReport& counts, BinTables& tables, FirstBins& bins) {
  MinuteFindings findings;
  if (monitor == kLightControllerMonitor) {
    LightMinutes sink;
    MinuteLines minutes(minuteRange, sink, findings);
    std::string failure = BinLinesIntoCells(passSignals, context, layout, monitor, lines, counts, tables, bins.grid,
                                            declared ? nullptr : &minutes);
    if (!failure.empty() || passSignals.Cancelled()) return failure;
    if (!declared) phases = LightPhases::FromMinutes(minuteRange.firstEnd, std::move(sink.minutes));
    bins.done = true;
    return "";
  }
  // The light controller's minutes, read before, give the phases of the monitor's sleep.
  RhythmCollector collector(minuteRange, actogramBin, phases);
  MinuteLines minutes(minuteRange, collector, findings);
  std::string failure = BinLinesIntoCells(passSignals, context, layout, monitor, lines, counts, tables, bins.grid,
                                          &minutes);
  if (!failure.empty() || passSignals.Cancelled()) return failure;
  bins.repeatedLines = findings.repeatedLines;
  bins.tubeLinesOnly = findings.steps.readings == 0 && findings.tubeLines > 0;
  bins.rhythm = collector.Finish(findings.steps);
  bins.done = true;
  return "";
}

std::vector<std::unique_ptr<BinTools>> ToolsFor(std::size_t workers) {
  std::vector<std::unique_ptr<BinTools>> tools;
  for (std::size_t worker = 0; worker < workers; ++worker) tools.push_back(std::make_unique<BinTools>());
  return tools;
}

}  // namespace

bool SameColumns(const ReportLayout& a, const ReportLayout& b) {
  return a.startTime == b.startTime && a.stopTime == b.stopTime && a.binLength == b.binLength &&
         a.binCount == b.binCount && a.binsPerCell == b.binsPerCell && a.columns == b.columns;
}

ScanningRead::ScanningRead(const PassSignals& passSignals, ActivityReport& report, const ActivityReport* shape,
                           const SaveContext* context, bool declared, std::size_t workers)
    : signals_(passSignals),
      report_(report),
      shape_(shape),
      context_(context),
      declared_(declared),
      bins_(report.files.size()),
      tools_(ToolsFor(workers)) {}

void ScanningRead::Run(std::size_t file, MonitorReport& counts, std::size_t worker) {
  MonitorActivity& activity = report_.files[file];
  BinTools& tools = *tools_[worker];
  const ClosedAtEnd closed{tools.reader};
  Status scanned = tools.reader.Open(activity.file, &signals_.CancelFlag());
  if (scanned.IsOk()) {
    ScanTypeList types(activity.types);
    FileLineJudge judge(types, counts, activity.totals);
    const bool binned = shape_ != nullptr && context_ != nullptr;
    JudgedChosenLines lines(tools.reader, binned ? context_->keys : noKeys_, judge, signals_, activity.monitor);
    if (binned) BinAlong(file, lines, tools.tables);
    scanned = lines.JudgeRest();
  }
  if (!scanned.IsOk() && !signals_.Cancelled()) {
    activity.failure = ReportFailureText(scanned);
    activity.totals = FileScanTotals{};
    activity.types.clear();
    bins_[file] = FirstBins();
  }
}

void ScanningRead::BinAlong(std::size_t file, ChosenLines& lines, BinTables& tables) {
  const int monitor = report_.files[file].monitor;
  // The scan counts the readings on display; the bins are counted aside. A failure here is
  // the reader's, which the scan reports.
  MonitorReport binCounts(monitor);
  [[maybe_unused]] const std::string failure = BinFileLines(
      signals_, *context_, shape_->files[file].layout, shape_->minutes, shape_->actogramBin, declared_, report_.phases,
      monitor, lines, binCounts, tables, bins_[file]);
}

FileBinning::FileBinning(const PassSignals& passSignals, ActivityReport& report, const SaveContext& context,
                         bool declared, std::size_t workers)
    : signals_(passSignals), report_(report), context_(context), declared_(declared), tools_(ToolsFor(workers)) {}

void FileBinning::Run(MonitorActivity& activity, MonitorReport& counts, std::size_t worker) {
  if (!activity.failure.empty()) return;
  BinTools& tools = *tools_[worker];
  FirstBins bins;
  bins.grid = ActivityGrid(activity.layout.columns);
  {
    const ClosedAtEnd closed{tools.reader};
    if (const Status opened = tools.reader.Open(activity.file, &signals_.CancelFlag()); !opened.IsOk()) {
      activity.failure = ReportFailureText(opened);
    } else {
      FileChosenLines lines(tools.reader, context_.keys);
      activity.failure = BinFileLines(signals_, context_, activity.layout, report_.minutes, report_.actogramBin,
                                      declared_, report_.phases, activity.monitor, lines, counts, tools.tables, bins);
    }
  }
  activity.grid = std::move(bins.grid);
  if (!bins.done || activity.monitor == kLightControllerMonitor) return;
  activity.quiet = FindQuietChannels(activity.grid, activity.layout);
  if (TakesOwnLight(report_, activity, declared_)) {
    // The light file was read whole before; should it fail now, the band shows no readings
    // rather than the monitor a failure that is not its own.
    MonitorReport lightCounts(kLightControllerMonitor);
    if (!BinFileCells(signals_, context_, activity.layout, kLightControllerMonitor, report_.Light()->file, lightCounts,
                      tools, activity.ownLight)
             .empty()) {
      activity.ownLight = ActivityGrid(0);
    }
    if (signals_.Cancelled()) return;
  }
  activity.repeatedLines = bins.repeatedLines;
  activity.tubeLinesOnly = bins.tubeLinesOnly;
  activity.rhythm = std::move(bins.rhythm);
}

bool TakesOwnLight(const ActivityReport& report, const MonitorActivity& activity, bool declared) {
  const MonitorActivity* light = report.Light();
  return !declared && activity.monitor != kLightControllerMonitor && light != nullptr && light->failure.empty() &&
         !SameColumns(activity.layout, report.layout);
}
