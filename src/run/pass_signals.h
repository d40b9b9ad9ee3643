#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

// Points where tests may step into a running pass (to cancel it at a chosen place).
// Empty in normal use. They run on the worker thread that handles the monitor, so several
// may run at once, for different monitors.
struct PassHooks {
  // After every scanned line of a monitor (121 for the light controller).
  std::function<void(int monitor, std::int64_t lineNumber)> afterScanLine;
  // After every completed bin of a monitor.
  std::function<void(int monitor, std::int64_t bins)> afterSaveBin;
  // After a monitor's work has ended, cancel check included; before its results are shown.
  std::function<void(int monitor)> afterMonitor;
  // Once a report's files are written and its cancel was looked at for the last time, just
  // before the first of them takes its name. On the report's thread.
  std::function<void()> beforeReportPlaced;
};

// What the loops of a pass take from the run besides their settings: the cancel flag they
// poll where they step, and the test hooks. Both must outlive the signals.
class PassSignals {
 public:
  explicit PassSignals(const std::atomic<bool>& cancel, const PassHooks& hooks = NoHooks())
      : cancel_(cancel), hooks_(hooks) {}

  bool Cancelled() const { return cancel_.load(); }
  // For a reader that polls the flag between blocks of a file.
  const std::atomic<bool>& CancelFlag() const { return cancel_; }

  void AfterScanLine(int monitor, std::int64_t lineNumber) const {
    if (hooks_.afterScanLine) hooks_.afterScanLine(monitor, lineNumber);
  }
  void AfterSaveBin(int monitor, std::int64_t bins) const {
    if (hooks_.afterSaveBin) hooks_.afterSaveBin(monitor, bins);
  }
  void AfterMonitor(int monitor) const {
    if (hooks_.afterMonitor) hooks_.afterMonitor(monitor);
  }
  void BeforeReportPlaced() const {
    if (hooks_.beforeReportPlaced) hooks_.beforeReportPlaced();
  }

  static const PassHooks& NoHooks() {
    static const PassHooks none;
    return none;
  }

 private:
  const std::atomic<bool>& cancel_;
  const PassHooks& hooks_;
};
