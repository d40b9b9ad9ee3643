#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "run/bin_range.h"
#include "run/pass_progress.h"
#include "run/pending_texts.h"

// The input folder, replaced whole under a lock: a pass that looks a file up sees either
// the old folder or the new one, never a mix. An empty path means no folder.
class SharedFolder {
 public:
  std::filesystem::path Get() const;
  void Set(std::filesystem::path folder);
  bool IsNone() const { return Get().empty(); }

 private:
  mutable std::mutex mutex_;
  std::filesystem::path folder_;
};

// The run state: everything the controller, the controls and the passes share. Owned by
// the window (or the batch program); nothing else is global. Fields a pass shares with the
// user-interface thread while it runs are atomic or behind a lock; the others are set
// before a pass starts and read by it without a lock.
struct RunState {
  std::filesystem::path SaveFolder;
  std::string Htab;
  std::string CR;
  std::string CRLF;
  SharedFolder InputFolder;
  std::int64_t UpdateInt = 0;
  std::int64_t StartTime = 0;
  std::int64_t StopTime = 0;
  std::string RunName;
  bool UseOldRunName = false;
  std::atomic<bool> ThreadKill{false};
  std::atomic<std::int64_t> EarliestAll{0};
  std::atomic<std::int64_t> LatestAll{0};
  std::atomic<bool> VerifyFlag{false};
  bool PreviewFlag = false;
  std::int64_t MonitorMin = 0;
  std::int64_t MonitorMax = 0;
  std::string ThreadState = "\"\"";
  std::vector<std::string> OutputTypes;
  bool ExtraSum = false;
  bool ProduceChannelFilesFlag = false;
  bool WriteCol8AsDataTypeFlag = false;
  std::int64_t BumpArrowRepeat = 0;
  bool BumpArrowStartFlag = false;
  bool BumpArrowUpFlag = false;
  std::int64_t BumpArrowIndex = 0;
  bool DataTypeInFileNameFlag = false;
  // Workers of a pass, each on monitors of its own; 0 means one per hardware thread.
  // Copied when a pass starts, like the other settings.
  std::int64_t WorkerCount = 0;

  // The pending display texts with WriteLog, WriteScanStatus and WriteSaveStatus.
  PendingTexts Pending;
  // The monitor in hand and the readings or bins done, for the batch program's progress line.
  PassProgress Progress;

  // The bins a save covers, as its settings were copied in.
  BinRange SaveBins() const { return {UpdateInt, StartTime, StopTime}; }
  void SetSaveBins(const BinRange& bins) {
    UpdateInt = bins.binLength;
    StartTime = bins.startTime;
    StopTime = bins.stopTime;
  }

  void WriteLog(std::string_view text) { Pending.WriteLog(text); }
  void WriteScanStatus(std::string_view text, bool alarm) { Pending.WriteScanStatus(text, alarm); }
  void WriteSaveStatus(std::string_view text, bool alarm) { Pending.WriteSaveStatus(text, alarm); }
};

// The window's opening step on the run state: tab, the display line end (lineEnd; the
// window uses a carriage return, the batch program a newline), the file line end CR LF,
// StartTime 0, StopTime 2147483647, UseOldRunName false.
void OpenRunState(RunState& state, std::string_view lineEnd = "\r");
