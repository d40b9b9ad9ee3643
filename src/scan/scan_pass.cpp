#include "scan/scan_pass.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/monitor_file.h"
#include "model/time_texts.h"
#include "run/monitor_pool.h"
#include "run/monitor_report.h"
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
  Status status = Status::Ok();          // which file failed and why
};

// One candidate: nothing when it has no file; else its status, its log line and its
// totals. A failure leaves the line head alone in the log, so that "Scan error" completes
// it.
Status ScanCandidate(RunState& state, CandidateResult& result) {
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
  if (Status scanned = ScanMonitorFile(*file, state, types, result.report, totals); !scanned.IsOk()) {
    return scanned;
  }
  result.report.WriteLog(FileSummaryText(totals) + state.CR);
  result.totals = totals;
  return Status::Ok();
}

// On a worker: the candidate, then the cancel test that follows every candidate, scanned
// or without a file. True when the pass ends after it.
bool StepCandidate(RunState& state, CandidateResult& result) {
  // Resources exhausted or a platform failure: reported in monitor order, like any failure.
  try {
    result.status = ScanCandidate(state, result);
  } catch (const std::exception& error) {
    result.status = Status::Error(error.what());
  } catch (...) {
    result.status = Status::Error("unexpected failure");
  }
  const bool end = !result.status.IsOk() || state.ThreadKill.load();
  if (state.Hooks.afterMonitor) state.Hooks.afterMonitor(result.report.Monitor());
  return end;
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

ScanOutcome RunCandidates(RunState& state) {
  // The numbered monitors of the range, then the light controller whatever the range.
  std::vector<std::unique_ptr<CandidateResult>> results;
  const std::int64_t first = std::max<std::int64_t>(state.MonitorMin, 1);
  const std::int64_t last = std::min<std::int64_t>(state.MonitorMax, kMonitorCount);
  for (std::int64_t monitor = first; monitor <= last; ++monitor) {
    results.push_back(std::make_unique<CandidateResult>(static_cast<int>(monitor)));
  }
  results.push_back(std::make_unique<CandidateResult>(kLightControllerMonitor));

  ScanTypeList types(state.OutputTypes);
  InHandDisplay display(state.Pending, state.Progress, PassSide::kScan);
  OrderedJobs jobs;
  jobs.work = [&](std::size_t item, std::size_t) { return StepCandidate(state, *results[item]); };
  jobs.watch = [&](std::size_t item) { display.Watch(results[item]->report); };
  jobs.commit = [&](std::size_t item) { CommitCandidate(state, *results[item], types, display); };
  jobs.stopRequested = [&] { return state.ThreadKill.load(); };
  const OrderedRunEnd end = RunInItemOrder(results.size(), PassWorkerCount(state.WorkerCount, results.size()), jobs);
  if (end.endedByItem && !results[end.committed - 1]->status.IsOk()) {
    return ScanOutcome{ScanEnd::kError, std::move(results[end.committed - 1]->status)};
  }
  if (end.endedByItem || state.ThreadKill.load()) {
    return ScanOutcome{ScanEnd::kCancelled};
  }
  return ScanOutcome{ScanEnd::kComplete};
}

ScanOutcome End(RunState& state, ScanOutcome outcome) {
  switch (outcome.end) {
    case ScanEnd::kComplete:
      state.WriteScanStatus("Scan complete", false);
      state.WriteLog("Scan complete" + state.CR);
      break;
    case ScanEnd::kCancelled:
      state.WriteScanStatus("Scan cancel", true);
      state.WriteLog("Scan cancel" + state.CR);
      break;
    case ScanEnd::kError:
      state.WriteScanStatus("Scan error", true);
      state.WriteLog("Scan error" + state.CR);
      break;
  }
  return outcome;
}

}  // namespace

ScanOutcome ScanPass(RunState& state) {
  ScanOutcome outcome;
  try {
    WriteStart(state);
    outcome = RunCandidates(state);
  } catch (const std::exception& error) {
    // Resources exhausted or a platform failure: the pass ends as a failure, on its thread.
    outcome = {ScanEnd::kError, Status::Error(error.what())};
  } catch (...) {
    outcome = {ScanEnd::kError, Status::Error("unexpected failure")};
  }
  return End(state, std::move(outcome));
}
