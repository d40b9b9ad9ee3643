#include "run/pending_texts.h"

#include <utility>

void PendingTexts::WriteLog(std::string_view text) {
  std::lock_guard lock(mutex_);
  pending_.WriteLogString.append(text);
}

void PendingTexts::WriteScanStatus(std::string_view text, bool alarm) {
  std::lock_guard lock(mutex_);
  pending_.ScanStatusString.assign(text);
  pending_.ScanStatusColor = alarm ? kRed : kBlack;
}

void PendingTexts::WriteSaveStatus(std::string_view text, bool alarm) {
  std::lock_guard lock(mutex_);
  pending_.SaveStatusString.assign(text);
  pending_.SaveStatusColor = alarm ? kRed : kBlack;
}

void PendingTexts::SetScanReadingCount(std::int64_t count) {
  std::string text = std::to_string(count);
  std::lock_guard lock(mutex_);
  pending_.ScanReadingCountString = std::move(text);
}

void PendingTexts::SetSaveBinCount(std::int64_t count) {
  // Called once per bin: only the number is kept here; Take forms its text. A write under
  // the lock after this store (a status text) is taken with this count or a later one.
  saveBinCount_.store(count, std::memory_order_release);
}

void PendingTexts::ProposeIntervalRow(std::int64_t row) {
  std::lock_guard lock(mutex_);
  pending_.IntervalPopupListIndex = row;
  pending_.IntervalPopupUpdateFlag = true;
}

PendingSnapshot PendingTexts::Take() {
  PendingSnapshot taken;
  std::lock_guard lock(mutex_);
  std::swap(taken, pending_);
  // Colours and the row index stay as last written; only the texts and the flag empty.
  pending_.ScanStatusColor = taken.ScanStatusColor;
  pending_.SaveStatusColor = taken.SaveStatusColor;
  pending_.IntervalPopupListIndex = taken.IntervalPopupListIndex;
  const std::int64_t binCount = saveBinCount_.exchange(kNoBinCount, std::memory_order_acq_rel);
  if (binCount != kNoBinCount) taken.SaveBinCountText = std::to_string(binCount);
  return taken;
}
