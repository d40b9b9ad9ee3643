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
  const MonitorActivity& activity = report_.files[file];
  const ReportLayout& layout = shape_->files[file].layout;
  FirstBins& bins = bins_[file];
  // The scan counts the readings on display; the bins are counted aside.
  MonitorReport binCounts(activity.monitor);
  MinuteFindings findings;
  if (activity.monitor == kLightControllerMonitor) {
    LightMinutes sink;
    MinuteLines minutes(shape_->minutes, sink, findings);
    if (!BinLinesIntoCells(signals_, *context_, layout, activity.monitor, lines, binCounts, tables, bins.grid,
                           declared_ ? nullptr : &minutes)
             .empty() ||
        signals_.Cancelled()) {
      return;
    }
    // The monitors read after it take their phases from here.
    if (!declared_) report_.phases = LightPhases::FromMinutes(shape_->minutes.firstEnd, std::move(sink.minutes));
    bins.done = true;
    return;
  }
  RhythmCollector collector(shape_->minutes, shape_->actogramBin, report_.phases);
  MinuteLines minutes(shape_->minutes, collector, findings);
  if (!BinLinesIntoCells(signals_, *context_, layout, activity.monitor, lines, binCounts, tables, bins.grid, &minutes)
           .empty() ||
      signals_.Cancelled()) {
    return;
  }
  bins.repeatedLines = findings.repeatedLines;
  bins.rhythm = collector.Finish(ReadingsCloseEnoughForSleep(findings));
  bins.done = true;
}

FileBinning::FileBinning(const PassSignals& passSignals, ActivityReport& report, const SaveContext& context,
                         bool declared, std::size_t workers)
    : signals_(passSignals), report_(report), context_(context), declared_(declared), tools_(ToolsFor(workers)) {}

void FileBinning::Run(MonitorActivity& activity, MonitorReport& counts, std::size_t worker) {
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

void FileBinning::BinLight(MonitorActivity& activity, MonitorReport& counts, BinTools& tools) {
  LightMinutes sink;
  MinuteFindings findings;
  MinuteLines minutes(report_.minutes, sink, findings);
  activity.failure = BinFileCells(signals_, context_, activity.layout, activity.monitor, activity.file, counts, tools,
                                  activity.grid, declared_ ? nullptr : &minutes);
  if (declared_ || !activity.failure.empty() || signals_.Cancelled()) return;
  report_.phases = LightPhases::FromMinutes(report_.minutes.firstEnd, std::move(sink.minutes));
}
