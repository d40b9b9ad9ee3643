#include "scan/scan_pass.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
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

// The files of each folder the pass reads, as it held them when the pass first looked at
// it: the folder at the start, and any folder chosen while the pass runs. A file gone at
// its candidate's turn then fails it, and a folder gone fails the pass, instead of being
// passed over like a monitor that never had a file. Safe to use from several workers.
class FilesAtFirstLook {
 public:
  explicit FilesAtFirstLook(std::vector<int> candidates) : candidates_(std::move(candidates)) {}

  // The file to read for monitor in folder (StartingMonitorFiles::FileOf), or why the folder
  // cannot be read.
  Status FileOf(const std::filesystem::path& folder, int monitor, std::optional<std::filesystem::path>& file) {
    const Looked* looked = nullptr;
    {
      std::lock_guard lock(guard_);
      auto found = byFolder_.find(folder);
      if (found == byFolder_.end()) {
        Looked first;
        first.status = first.files.Take(folder, candidates_);
        found = byFolder_.emplace(folder, std::move(first)).first;
      }
      looked = &found->second;  // never changed once made; the map keeps it in place
    }
    if (!looked->status.IsOk()) return looked->status;
    file = looked->files.FileOf(monitor);
    return Status::Ok();
  }

 private:
  struct Looked {
    StartingMonitorFiles files;
    Status status = Status::Ok();
  };

  const std::vector<int> candidates_;
  std::mutex guard_;
  std::map<std::filesystem::path, Looked> byFolder_;
};

// One candidate: nothing when it has no file; else its status, its log line and its
// totals. A failure leaves the line head alone in the log, so that "Scan error" completes
// it.
Status ScanCandidate(RunState& state, const PassSignals& passSignals, FilesAtFirstLook& inputs,
                     CandidateResult& result) {
  const int monitor = result.report.Monitor();
  // Read anew for every candidate: a folder chosen during the pass applies from here on.
  const std::filesystem::path folder = state.InputFolder.Get();
  if (folder.empty()) {
    return Status::Error("no input folder");
  }
  std::optional<std::filesystem::path> file;
  if (Status found = inputs.FileOf(folder, monitor, file); !found.IsOk()) {
    return found;
  }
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

PassEnd RunCandidates(const ScanRequest& request, RunState& state, const PassSignals& passSignals) {
  // The numbered monitors of the range, then the light controller whatever the range.
  const std::vector<int> candidates = PassMonitors(request.monitorMin, request.monitorMax, true);
  std::vector<std::unique_ptr<CandidateResult>> results;
  for (const int monitor : candidates) {
    results.push_back(std::make_unique<CandidateResult>(monitor));
  }
  FilesAtFirstLook inputs(candidates);
  // The folder as the pass begins, before any worker reads from it.
  if (const std::filesystem::path folder = state.InputFolder.Get(); !folder.empty()) {
    std::optional<std::filesystem::path> first;
    if (Status found = inputs.FileOf(folder, candidates.front(), first); !found.IsOk()) {
      return PassEnd::Failed(std::move(found));
    }
  }
  ScanTypeList types(state.OutputTypes);
  InHandDisplay display(state.Pending, state.Progress, PassSide::kScan);
  PassItems items;
  items.count = results.size();
  items.workers = PassWorkerCount(request.workerCount, results.size());
  items.monitorOf = [&](std::size_t item) { return results[item]->report.Monitor(); };
  items.work = [&](std::size_t item, std::size_t) { return ScanCandidate(state, passSignals, inputs, *results[item]); };
  items.watch = [&](std::size_t item) { display.Watch(results[item]->report); };
  items.commit = [&](std::size_t item, Status worked) {
    CommitCandidate(state, *results[item], types, display);
    return worked;
  };
  return RunPassItems(passSignals, items);
}

}  // namespace

PassEnd ScanPass(const ScanRequest& request, RunState& shared, const PassHooks& hooks) {
  const PassSignals passSignals(shared.ThreadKill, hooks);
  PassEnd end = GuardPass([&] {
    WriteStart(shared);
    return RunCandidates(request, shared, passSignals);
  });
  WritePassEnd(
      shared.Output(),
      {.side = PassSide::kScan, .complete = "Scan complete", .cancelled = "Scan cancel", .failed = "Scan error"}, end);
  return end;
}
