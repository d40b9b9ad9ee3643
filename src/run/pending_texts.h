#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

// Colours are 24-bit RGB.
inline constexpr std::uint32_t kBlack = 0x000000;
inline constexpr std::uint32_t kRed = 0xFF0000;

// What the user-interface thread takes at one tick: every pending item, emptied in the
// same step. An empty text means nothing new for that item.
struct PendingSnapshot {
  std::string ScanStatusString;
  std::uint32_t ScanStatusColor = kBlack;
  std::string SaveStatusString;
  std::uint32_t SaveStatusColor = kBlack;
  std::string ScanReadingCountString;
  std::string SaveBinCountText;
  std::int64_t IntervalPopupListIndex = 0;
  bool IntervalPopupUpdateFlag = false;
  std::string WriteLogString;

  bool operator==(const PendingSnapshot&) const = default;
};

// The pending display texts that passes and handlers write from any thread and the tick
// publishes. One lock guards them all; each write and the take are indivisible, so no log
// text is lost or shown twice and a status text always travels with its colour.
class PendingTexts {
 public:
  void WriteLog(std::string_view text);
  void WriteScanStatus(std::string_view text, bool alarm);
  void WriteSaveStatus(std::string_view text, bool alarm);
  void SetScanReadingCount(std::int64_t count);
  void SetSaveBinCount(std::int64_t count);
  void ProposeIntervalRow(std::int64_t row);

  // Takes every pending item and leaves them all empty.
  PendingSnapshot Take();

 private:
  static constexpr std::int64_t kNoBinCount = INT64_MIN;  // no count pending

  std::mutex mutex_;
  PendingSnapshot pending_;  // its SaveBinCountText stays empty: the count is kept below
  std::atomic<std::int64_t> saveBinCount_{kNoBinCount};
};
