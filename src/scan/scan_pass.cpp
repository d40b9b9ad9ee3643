#include "scan/scan_pass.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "control/run_state.h"
#include "model/monitor_file.h"
#include "model/time_texts.h"
#include "scan/file_scan.h"
#include "scan/scan_type_list.h"

namespace {

enum class CandidateEnd { kDone, kFailed };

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
CandidateEnd ScanCandidate(RunState& state, int monitor, ScanTypeList& types) {
  // Read anew for every candidate: a folder chosen during the pass applies from here on.
  const std::filesystem::path folder = state.InputFolder.Get();
  if (folder.empty()) {
    return CandidateEnd::kFailed;
  }
  const std::optional<std::filesystem::path> file = FindMonitorFile(folder, monitor);
  if (!file) {
    return CandidateEnd::kDone;
  }
  state.WriteScanStatus("Scan " + MonitorBaseName(monitor) + " ...", false);
  state.Progress.StartMonitor(monitor);
  state.WriteLog(LineHead(monitor));
  FileScanTotals totals;
  if (ScanMonitorFile(*file, state, types, totals) == FileScanEnd::kFailed) {
    return CandidateEnd::kFailed;
  }
  state.WriteLog(FileSummaryText(totals) + state.CR);
  state.EarliestAll.store(std::min(state.EarliestAll.load(), totals.earliest));
  state.LatestAll.store(std::max(state.LatestAll.load(), totals.latest));
  if (const std::optional<int> row = SuggestedIntervalRow(totals)) {
    state.Pending.ProposeIntervalRow(*row);
  }
  return CandidateEnd::kDone;
}

// After every candidate, scanned or without a file, the pass ends when ThreadKill is set.
std::optional<ScanEnd> StepCandidate(RunState& state, int monitor, ScanTypeList& types) {
  if (ScanCandidate(state, monitor, types) == CandidateEnd::kFailed) {
    return ScanEnd::kError;
  }
  if (state.ThreadKill.load()) {
    return ScanEnd::kCancelled;
  }
  return std::nullopt;
}

ScanEnd RunCandidates(RunState& state) {
  ScanTypeList types(state.OutputTypes);
  // The numbered monitors of the range, then the light controller whatever the range.
  const std::int64_t first = std::max<std::int64_t>(state.MonitorMin, 1);
  const std::int64_t last = std::min<std::int64_t>(state.MonitorMax, kMonitorCount);
  for (std::int64_t monitor = first; monitor <= last; ++monitor) {
    if (const std::optional<ScanEnd> end = StepCandidate(state, static_cast<int>(monitor), types)) {
      return *end;
    }
  }
  return StepCandidate(state, kLightControllerMonitor, types).value_or(ScanEnd::kComplete);
}

ScanEnd End(RunState& state, ScanEnd end) {
  switch (end) {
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
  return end;
}

}  // namespace

ScanEnd ScanPass(RunState& state) {
  ScanEnd end = ScanEnd::kError;
  try {
    WriteStart(state);
    end = RunCandidates(state);
  } catch (...) {
    // Resources exhausted or a platform failure: the pass ends as a failure, on its thread.
    end = ScanEnd::kError;
  }
  return End(state, end);
}
