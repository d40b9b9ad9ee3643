#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "run/pass_output.h"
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

// The run state: what the window's tick shares with a running pass, and nothing else.
// Owned by the window (or the batch program). A pass gets its settings in a request made
// when it starts (ScanRequest, SavePlan, ReportRequest); the window keeps its own state.
// Fields a pass shares with the user-interface thread while it runs are atomic or behind a
// lock; the scan's types are written by the scan and read only once it has ended.
struct RunState {
  // The line end of log lines, set once by OpenRunState.
  std::string CR;
  // Read anew by the scan at every candidate, so a folder chosen meanwhile applies.
  SharedFolder InputFolder;
  std::atomic<bool> ThreadKill{false};
  // Read by the scan for every line: the Verify box applies at once.
  std::atomic<bool> VerifyFlag{false};
  // The span and the data types (in order of first appearance) the last scan found.
  std::atomic<std::int64_t> EarliestAll{0};
  std::atomic<std::int64_t> LatestAll{0};
  std::vector<std::string> OutputTypes;

  // The pending display texts with WriteLog, WriteScanStatus and WriteSaveStatus.
  PendingTexts Pending;
  // The monitor in hand and the readings or bins done, for the batch program's progress line.
  PassProgress Progress;

  // Where a pass reports: the pending texts, the progress and the line end.
  PassOutput Output() { return {Pending, Progress, CR}; }

  void WriteLog(std::string_view text) { Pending.WriteLog(text); }
  void WriteScanStatus(std::string_view text, bool alarm) { Pending.WriteScanStatus(text, alarm); }
  void WriteSaveStatus(std::string_view text, bool alarm) { Pending.WriteSaveStatus(text, alarm); }
};

// The opening step on the run state: the line end of log lines (lineEnd; the window uses a
// carriage return, the batch program a newline).
void OpenRunState(RunState& state, std::string_view lineEnd = "\r");
