/*
 * Keeps a few facts as window events arrive, and derives from them alone which run controls are
 * enabled.
 */
#include "control/run_controls.h"

RunControlStates EnabledRunControls(const RunControlFacts& facts) {
  // Idle with folderScanned true but folderInHand false (a dialog cancelled): Save, Preview and
  // the bars on, Report off.
  const bool idleAfterScan = facts.running == RunningPass::kNone && facts.folderScanned;
  return {
      .save = facts.running == RunningPass::kSave || idleAfterScan,
      .preview = facts.running == RunningPass::kPreview || idleAfterScan,
      .report = facts.running == RunningPass::kReport || (idleAfterScan && facts.folderInHand),
      .binRange = idleAfterScan,
  };
}

void RunControlTracker::FolderChosen() {
  facts_.folderInHand = true;
  facts_.folderScanned = false;
}

void RunControlTracker::FolderDialogCancelled() { facts_.folderInHand = false; }

void RunControlTracker::PassStarted(RunningPass pass) {
  facts_.running = pass;
  // Only a scan sets folderScanned; FolderChosen clears it, so a newly chosen folder disables the
  // controls until its scan starts.
  if (pass == RunningPass::kScan) facts_.folderScanned = true;
}

void RunControlTracker::PassEnded() { facts_.running = RunningPass::kNone; }
