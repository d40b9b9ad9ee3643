#include "scan/scan_pass.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "control/run_state.h"
#include "model/monitor_file.h"
#include "model/time_texts.h"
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

// One candidate: nothing when it has no file; else its status, its log line, its share of
// the overall span and its bin length suggestion. A failure leaves the line head alone in
// the log, so that "Scan error" completes it.
Status ScanCandidate(RunState& state, int monitor, ScanTypeList& types) {
  // Read anew for every candidate: a folder chosen during the pass applies from here on.
  const std::filesystem::path folder = state.InputFolder.Get();
  if (folder.empty()) {
    return Status::Error("no input folder");
  }
  const std::optional<std::filesystem::path> file = FindMonitorFile(folder, monitor);
  if (!file) {
    return Status::Ok();
  }
  state.WriteScanStatus("Scan " + MonitorBaseName(monitor) + " ...", false);
  state.Progress.StartMonitor(monitor);
  state.WriteLog(LineHead(monitor));
  FileScanTotals totals;
  if (Status scanned = ScanMonitorFile(*file, state, types, totals); !scanned.IsOk()) {
    return scanned;
  }
  state.WriteLog(FileSummaryText(totals) + state.CR);
  state.EarliestAll.store(std::min(state.EarliestAll.load(), totals.earliest));
  state.LatestAll.store(std::max(state.LatestAll.load(), totals.latest));
  if (const std::optional<int> row = SuggestedIntervalRow(totals)) {
    state.Pending.ProposeIntervalRow(*row);
  }
  return Status::Ok();
}

// After every candidate, scanned or without a file, the pass ends when ThreadKill is set.
std::optional<ScanOutcome> StepCandidate(RunState& state, int monitor, ScanTypeList& types) {
  if (Status scanned = ScanCandidate(state, monitor, types); !scanned.IsOk()) {
    return ScanOutcome{ScanEnd::kError, std::move(scanned)};
  }
  if (state.ThreadKill.load()) {
    return ScanOutcome{ScanEnd::kCancelled};
  }
  return std::nullopt;
}

ScanOutcome RunCandidates(RunState& state) {
  ScanTypeList types(state.OutputTypes);
  // The numbered monitors of the range, then the light controller whatever the range.
  const std::int64_t first = std::max<std::int64_t>(state.MonitorMin, 1);
  const std::int64_t last = std::min<std::int64_t>(state.MonitorMax, kMonitorCount);
  for (std::int64_t monitor = first; monitor <= last; ++monitor) {
    if (std::optional<ScanOutcome> end = StepCandidate(state, static_cast<int>(monitor), types)) {
      return std::move(*end);
    }
  }
  return StepCandidate(state, kLightControllerMonitor, types).value_or(ScanOutcome{ScanEnd::kComplete});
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
