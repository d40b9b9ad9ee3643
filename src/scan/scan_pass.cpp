#include "scan/scan_pass.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/monitor_file.h"
#include "model/time_texts.h"
#include "run/monitor_pool.h"
#include "run/monitor_range.h"
#include "run/monitor_report.h"
#include "run/pass_frame.h"
#include "run/run_state.h"
#include "scan/file_scan.h"
#include "scan/scan_type_list.h"

namespace {

std::string LineHead(int monitor) {
  return monitor == kLightControllerMonitor ? std::string("LC:  ") : "M" + std::to_string(monitor) + ":  ";
}

void WriteStart(RunState& state) {
  const std::string& cr = state.CR;
  state.WriteLog(cr);
  state.WriteLog("---------- File Scan ----------" + cr);
  std::string header = "Monitor   Earliest ... Latest   Errors/Readings/Invalid";
  if (!state.VerifyFlag.load()) {
    header += "   Verify off";
  }
  state.WriteLog(header + cr);
  state.EarliestAll.store(kNoReadingSeconds);
  state.LatestAll.store(0);
  state.OutputTypes.clear();
}

// What one candidate leaves for its turn in monitor order.
struct CandidateResult {
  explicit CandidateResult(int monitor) : report(monitor) {}

  MonitorReport report;                  // status, log line and reading count
  std::vector<std::string> types;        // its data types in order of first appearance
  std::optional<FileScanTotals> totals;  // when its file was read (to the end or a cancel)
};

// One candidate: nothing when it has no file; else its status, its log line and its
// totals. A failure leaves the line head alone in the log, so that "Scan error" completes
// it.
Status ScanCandidate(RunState& state, const PassSignals& passSignals, CandidateResult& result) {
  const int monitor = result.report.Monitor();
  // Read anew for every candidate: a folder chosen during the pass applies from here on.
  const std::filesystem::path folder = state.InputFolder.Get();
  if (folder.empty()) {
    return Status::Error("no input folder");
  }
  const std::optional<std::filesystem::path> file = FindMonitorFile(folder, monitor);
  if (!file) {
    return Status::Ok();
  }
  result.report.WriteStatus("Scan " + MonitorBaseName(monitor) + " ...");
  result.report.WriteLog(LineHead(monitor));
  ScanTypeList types(result.types);
  FileScanTotals totals;
  if (Status scanned = ScanMonitorFile(*file, state.VerifyFlag, passSignals, types, result.report, totals);
      !scanned.IsOk()) {
    return scanned;
  }
  result.report.WriteLog(FileSummaryText(totals) + state.CR);
  result.totals = totals;
  return Status::Ok();
}

// On the pass thread, in monitor order: the candidate's log line, its share of the overall
// span and types, and its bin length suggestion.
void CommitCandidate(RunState& state, const CandidateResult& result, ScanTypeList& types, InHandDisplay& display) {
  display.Commit(result.report);
  if (!result.totals) {
    return;
  }
  const FileScanTotals& totals = *result.totals;
  state.EarliestAll.store(std::min(state.EarliestAll.load(), totals.earliest));
  state.LatestAll.store(std::max(state.LatestAll.load(), totals.latest));
  types.Merge(result.types);
  if (const std::optional<int> row = SuggestedIntervalRow(totals)) {
    state.Pending.ProposeIntervalRow(*row);
  }
}

PassEnd RunCandidates(RunState& state, const PassSignals& passSignals) {
  // The numbered monitors of the range, then the light controller whatever the range.
  std::vector<std::unique_ptr<CandidateResult>> results;
  for (const int monitor : PassMonitors(state.MonitorMin, state.MonitorMax, true)) {
    results.push_back(std::make_unique<CandidateResult>(monitor));
  }
  ScanTypeList types(state.OutputTypes);
  InHandDisplay display(state.Pending, state.Progress, PassSide::kScan);
  PassItems items;
  items.count = results.size();
  items.workers = PassWorkerCount(state.WorkerCount, results.size());
  items.monitorOf = [&](std::size_t item) { return results[item]->report.Monitor(); };
  items.work = [&](std::size_t item, std::size_t) { return ScanCandidate(state, passSignals, *results[item]); };
  items.watch = [&](std::size_t item) { display.Watch(results[item]->report); };
  items.commit = [&](std::size_t item, Status worked) {
    CommitCandidate(state, *results[item], types, display);
    return worked;
  };
  return RunPassItems(passSignals, items);
}

}  // namespace

PassEnd ScanPass(RunState& state, const PassHooks& hooks) {
  const PassSignals passSignals(state.ThreadKill, hooks);
  PassEnd end = GuardPass([&] {
    WriteStart(state);
    return RunCandidates(state, passSignals);
  });
  WritePassEnd(
      state, {.side = PassSide::kScan, .complete = "Scan complete", .cancelled = "Scan cancel", .failed = "Scan error"},
      end);
  return end;
}
