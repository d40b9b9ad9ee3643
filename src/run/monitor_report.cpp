/*
 * Carries a monitor's progress from its worker to the pass thread. The count is a relaxed atomic,
 * and the status is a string published once through a release/acquire flag. InHandDisplay polls
 * both and adds the monitor's last count to the committed total at its commit.
 */
#include "run/monitor_report.h"

#include <utility>

#include "run/pass_progress.h"
#include "run/pending_texts.h"

void MonitorReport::SetCount(std::int64_t count) {
  count_.store(count, std::memory_order_relaxed);
  if (countInto_ != nullptr) countInto_->CountOne();
}

void MonitorReport::WriteStatus(std::string text) {
  // A second status is dropped, since once the flag is set the pass thread may be reading status_.
  if (statusWritten_.load(std::memory_order_relaxed)) return;
  status_ = std::move(text);
  // Publishes the text to the pass thread, which reads it only after seeing the flag.
  statusWritten_.store(true, std::memory_order_release);
}

const std::string* MonitorReport::Status() const {
  return statusWritten_.load(std::memory_order_acquire) ? &status_ : nullptr;
}

std::optional<std::int64_t> MonitorReport::Count() const {
  const std::int64_t count = count_.load(std::memory_order_relaxed);
  if (count == kNoCount) return std::nullopt;
  return count;
}

void InHandDisplay::Watch(const MonitorReport& report) {
  // A new report resets what was shown, so its status and count appear even when they equal the
  // previous monitor's.
  if (shown_ != &report) {
    shown_ = &report;
    statusShown_ = false;
    countShown_.reset();
  }
  if (!statusShown_) {
    if (const std::string* status = report.Status()) {
      if (side_ == PassSide::kScan) {
        pending_.WriteScanStatus(*status, false);
      } else {
        pending_.WriteSaveStatus(*status, false);
      }
      progress_.StartMonitor(report.Monitor());
      statusShown_ = true;
    }
  }
  const std::optional<std::int64_t> count = report.Count();
  // Only a changed count is passed on; with 500 committed and 20 in hand, progress shows 520.
  if (count && count != countShown_) {
    if (side_ == PassSide::kScan) {
      pending_.SetScanReadingCount(*count);
    } else {
      pending_.SetSaveBinCount(*count);
    }
    progress_.SetDone(committedCount_ + *count);
    countShown_ = count;
  }
}

void InHandDisplay::Commit(const MonitorReport& report) {
  Watch(report);  // the worker has finished: this shows its last status and count
  pending_.WriteLog(report.Log());
  committedCount_ += report.Count().value_or(0);
  shown_ = nullptr;
}
