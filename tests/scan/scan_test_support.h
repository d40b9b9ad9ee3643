#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "run/run_state.h"
#include "scan/scan_pass.h"
#include "support/test_folders.h"

// What a scan pass left behind, taken after it returned.
struct ScanRun {
  PassResult end = PassResult::kFailed;
  std::string failure;  // which file failed and why, when end is kError
  PendingSnapshot pending;
  std::int64_t earliestAll = 0;
  std::int64_t latestAll = 0;
  std::vector<std::string> outputTypes;
  bool threadKill = false;
};

struct ScanSetup {
  std::filesystem::path folder;
  std::int64_t monitorMin = 1;
  std::int64_t monitorMax = 120;
  bool verify = true;
  std::int64_t workers = 0;  // 0: one per hardware thread, as the window runs it
};

// Runs after every scanned line, with the run state (to cancel or change settings). It runs
// on the worker of the monitor, beside the others.
using AfterLine = std::function<void(RunState&, int monitor, std::int64_t lineNumber)>;

// Runs the pass on this thread as the window would start it, with the window's line end CR.
// prepare may set further hooks before the pass starts.
inline ScanRun RunScan(const ScanSetup& setup, const AfterLine& afterLine = {},
                       const std::function<void(RunState&, PassHooks&)>& prepare = {}) {
  RunState state;
  OpenRunState(state);
  state.InputFolder.Set(setup.folder);
  state.VerifyFlag = setup.verify;
  const ScanRequest request{
      .monitorMin = setup.monitorMin, .monitorMax = setup.monitorMax, .workerCount = setup.workers};
  PassHooks hooks;
  if (afterLine) {
    hooks.afterScanLine = [&state, &afterLine](int monitor, std::int64_t line) { afterLine(state, monitor, line); };
  }
  if (prepare) prepare(state, hooks);
  ScanRun run;
  const PassEnd outcome = ScanPass(request, state, hooks);
  run.end = outcome.result;
  run.failure = outcome.status.ToString();
  run.pending = state.Pending.Take();
  run.earliestAll = state.EarliestAll;
  run.latestAll = state.LatestAll;
  run.outputTypes = state.OutputTypes;
  run.threadKill = state.ThreadKill;
  return run;
}

// The log lines of a scan, each ended by CR as the window's log holds them.
inline std::string ScanLog(const std::vector<std::string>& fileLines, bool verify = true) {
  std::string log = "\r---------- File Scan ----------\r";
  log += "Monitor   Earliest ... Latest   Errors/Readings/Invalid";
  log += verify ? "\r" : "   Verify off\r";
  for (const std::string& line : fileLines) {
    log += line + "\r";
  }
  return log;
}
