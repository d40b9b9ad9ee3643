#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/worker_data_alignment.h"

class PassProgress;
class PendingTexts;

// What one monitor of a pass reports while a worker runs it: its log text, its status
// text and its running count (readings of a scan, bins of a save). The worker writes it;
// the pass thread shows the status and the count while the monitor is in hand and
// publishes the log text when the monitor's turn comes (InHandDisplay), so that the user
// sees the monitors one after another, each log line whole, as one worker shows them.
// Workers rewrite their monitor's count at every reading or bin, so each report lies on
// cache lines of its own: reports made one after another would otherwise share a line.
class alignas(kWorkerDataAlignment) MonitorReport {
 public:
  explicit MonitorReport(int monitor) : monitor_(monitor) {}
  // Also counts every rise of the count into progress at once: for a caller that runs its
  // monitors one after another on one thread, without an InHandDisplay.
  MonitorReport(int monitor, PassProgress& progress) : monitor_(monitor), countInto_(&progress) {}
  MonitorReport(const MonitorReport&) = delete;
  MonitorReport& operator=(const MonitorReport&) = delete;

  int Monitor() const { return monitor_; }

  // Worker side. The status is written at most once; the log text is read only after
  // the worker has finished with the monitor.
  void WriteLog(std::string_view text) { log_.append(text); }
  void WriteStatus(std::string text);
  // Called each time the count rises by one.
  void SetCount(std::int64_t count);

  // Pass-thread side, any time.
  const std::string* Status() const;  // none before the worker wrote it
  std::optional<std::int64_t> Count() const;
  // Pass-thread side, once the worker has finished with the monitor.
  const std::string& Log() const { return log_; }

 private:
  static constexpr std::int64_t kNoCount = INT64_MIN;

  const int monitor_;
  PassProgress* const countInto_ = nullptr;
  std::string log_;
  std::string status_;
  std::atomic<bool> statusWritten_{false};
  std::atomic<std::int64_t> count_{kNoCount};
};

// Which side of the window a pass reports to: the scan's status line and reading count,
// or the save's status line and bin count.
enum class PassSide { kScan, kSave };

// Carries the report of the monitor in hand into the pending texts: its status text once,
// its count whenever it changed (Watch, while the monitor runs), and at its commit what is
// still unshown and then its log text. The progress display follows the monitor in hand
// too: its monitor, and the counts of the monitors committed plus its own. Pass thread only.
class InHandDisplay {
 public:
  InHandDisplay(PendingTexts& pending, PassProgress& progress, PassSide side)
      : pending_(pending), progress_(progress), side_(side) {}

  void Watch(const MonitorReport& report);
  void Commit(const MonitorReport& report);

 private:
  PendingTexts& pending_;
  PassProgress& progress_;
  const PassSide side_;
  std::int64_t committedCount_ = 0;       // readings or bins of the monitors committed
  const MonitorReport* shown_ = nullptr;  // the report the fields below belong to
  bool statusShown_ = false;
  std::optional<std::int64_t> countShown_;
};
