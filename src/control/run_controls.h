#pragma once

// When Save, Preview, Report and the bin range bars (StartScroll, StopScroll) are enabled:
// one rule over a few facts, which the window keeps as its events come. A folder's span and
// types come from its own scan, so none of these controls may act on a folder chosen since
// the last scan started: a save would write the old folder's span, a report the old range.

enum class RunningPass { kNone, kScan, kSave, kPreview, kReport };

struct RunControlFacts {
  RunningPass running = RunningPass::kNone;
  bool folderInHand = false;  // a folder is chosen and the dialog was not cancelled since
  // A scan has started since the folder chosen last was chosen. A cancelled dialog leaves it
  // as it was, as it leaves the controls.
  bool folderScanned = false;
};

// Enabled or not. A running pass keeps its own button enabled, as its Cancel.
struct RunControlStates {
  bool save = false;
  bool preview = false;
  bool report = false;
  bool binRange = false;  // both bars

  bool operator==(const RunControlStates&) const = default;
};

// Idle after a scan of the folder chosen last: Save, Preview and the bars enabled; Report
// too while that folder is in hand. While a pass runs, only its own button.
RunControlStates EnabledRunControls(const RunControlFacts& facts);

// The facts as the window's events change them. How a pass ended does not matter: the
// controls come back alike after a complete, cancelled or failed pass.
class RunControlTracker {
 public:
  void FolderChosen();
  void FolderDialogCancelled();
  // A scan started marks the folder in hand as scanned.
  void PassStarted(RunningPass pass);
  void PassEnded();

  const RunControlFacts& Facts() const { return facts_; }
  RunControlStates Enabled() const { return EnabledRunControls(facts_); }

 private:
  RunControlFacts facts_;
};
