#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "report/activity_grid.h"
#include "report/activity_report.h"
#include "report/file_binning.h"
#include "report/monitor_rhythm.h"
#include "run/monitor_report.h"
#include "run/pass_signals.h"
#include "save/save_context.h"

// What the reading that scans a file binned by a guessed shape of the report, kept until the
// scans of all files show whether that shape is the report's.
struct FirstBins {
  bool done = false;  // the file was binned to its end
  ActivityGrid grid;
  std::int64_t repeatedLines = 0;
  bool tubeLinesOnly = false;
  std::optional<MonitorRhythm> rhythm;
};

// The first work of a report on each of its files, on a worker of the pool: the file is
// scanned with verification, and when a shape is given binned in the same reading by it,
// as FileBinning would bin it by the same shape. The light controller's minutes give the
// report's phases at once, so it is read before the monitors that need them.
class ScanningRead {
 public:
  // shape: the guessed report (its files in the report's order, their layouts, the minutes
  // and the actogram bin) with its context, or none; both must outlive the reads.
  ScanningRead(const PassSignals& passSignals, ActivityReport& report, const ActivityReport* shape,
               const SaveContext* context, bool declared, std::size_t workers);

  void Run(std::size_t file, MonitorReport& counts, std::size_t worker);
  // The bins of a file by the guessed shape; given up (moved from) by the taker.
  FirstBins& Bins(std::size_t file) { return bins_[file]; }

 private:
  void BinAlong(std::size_t file, ChosenLines& lines, BinTables& tables);

  const PassSignals& signals_;
  ActivityReport& report_;
  const ActivityReport* const shape_;
  const SaveContext* const context_;
  const bool declared_;
  const std::vector<TypeKey> noKeys_;
  std::vector<FirstBins> bins_;
  std::vector<std::unique_ptr<BinTools>> tools_;
};

// The work of a report's reading of a file by its own shape, once every file was scanned:
// its cells, and with them the light controller's minutes or a monitor's rhythm figures.
class FileBinning {
 public:
  FileBinning(const PassSignals& passSignals, ActivityReport& report, const SaveContext& context, bool declared,
              std::size_t workers);

  void Run(MonitorActivity& activity, MonitorReport& counts, std::size_t worker);

 private:
  const PassSignals& signals_;
  ActivityReport& report_;
  const SaveContext& context_;
  const bool declared_;
  std::vector<std::unique_ptr<BinTools>> tools_;
};

// Whether a monitor of the report has columns of its own and takes the light controller's
// readings in them too (when the light controller's phases are not declared).
bool TakesOwnLight(const ActivityReport& report, const MonitorActivity& activity, bool declared);

// Whether two layouts draw the same columns of the same bins.
bool SameColumns(const ReportLayout& a, const ReportLayout& b);
