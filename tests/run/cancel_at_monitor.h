#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "run/pass_signals.h"
#include "run/run_state.h"

// Cancels a pass at a chosen step (a line of a scan, a bin of a save) of a chosen monitor
// once every monitor before it in the pass has ended, so that the cancel lands where one
// worker would have it, whatever the number of workers. Gives the hooks for a pass over
// the run state; must outlive the pass.
class CancelAtMonitor {
 public:
  // monitorsBefore: the monitors of the pass (with a file or not) that come before monitor.
  CancelAtMonitor(int monitor, std::int64_t step, int monitorsBefore)
      : monitor_(monitor), step_(step), monitorsBefore_(monitorsBefore) {}

  void Install(RunState& state, PassHooks& hooks) {
    hooks.afterScanLine = [this, &state](int monitor, std::int64_t line) { Step(state, monitor, line); };
    hooks.afterSaveBin = [this, &state](int monitor, std::int64_t bins) { Step(state, monitor, bins); };
    hooks.afterMonitor = [this](int monitor) {
      if (monitor >= monitor_) return;
      std::lock_guard lock(mutex_);
      ++ended_;
      changed_.notify_all();
    };
  }

 private:
  void Step(RunState& state, int monitor, std::int64_t step) {
    if (monitor != monitor_ || step != step_) return;
    // The monitors before it run on other workers and wait for nothing, so this ends.
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return ended_ >= monitorsBefore_; });
    state.ThreadKill = true;
  }

  const int monitor_;
  const std::int64_t step_;
  const int monitorsBefore_;
  std::mutex mutex_;
  std::condition_variable changed_;
  int ended_ = 0;
};
