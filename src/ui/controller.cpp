// The controller: the tick, its four states, and the run buttons. Buttons only record a
// request or a cancellation; the tick starts and watches the pass threads.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "control/run_controls.h"
#include "control/run_folder.h"
#include "control/run_name.h"
#include "control/save_settings.h"
#include "control/save_space.h"
#include "control/save_start.h"
#include "control/scan_offer.h"
#include "model/monitor_file.h"
#include "run/monitor_range.h"
#include "save/save_pass.h"
#include "scan/scan_pass.h"
#include "ui/display_text.h"
#include "ui/main_window.h"
#include "ui/scroll_bar64.h"

void MainWindow::ThreadTimer_Action() {
  PublishPendingTexts();
  const std::string& threadState = own_.ThreadState;
  if (threadState == "GoScan") {
    GoScan();
  } else if (threadState == "WatchScan") {
    WatchScan();
  } else if (threadState == "GoSave") {
    GoSave();
  } else if (threadState == "WatchSave") {
    WatchSave();
  } else if (threadState == "GoReport") {
    GoReport();
  } else if (threadState == "WatchReport") {
    WatchReport();
  }
  // A save request that was refused or replaced before it started keeps no claim.
  if (own_.ThreadState != "GoSave" && own_.ThreadState != "WatchSave") {
    savePlan_.folder.Release();
    savePlanPressed_ = false;
  }
  ApplyRunControls();
  RepeatBumpArrow();
}

void MainWindow::GoScan() {
  if (state_.InputFolder.IsNone()) {
    state_.WriteScanStatus("Select input data folder", true);
    own_.ThreadState.clear();
    return;
  }
  if (SaveThread.IsRunning()) {
    // Both passes share the run state, so a scan never starts beside a save. The input
    // folder step may have enabled Scan during the save; the save is watched on.
    state_.WriteScanStatus("Save running", true);
    ScanButton->setEnabled(false);
    own_.ThreadState = "WatchSave";
    return;
  }
  runControls_.PassStarted(RunningPass::kScan);
  ApplyRunControls();
  Status->setText(QString());
  IntervalPopup->setEnabled(false);
  ScanButton->setText("Cancel");
  ScanRdgCountLabel->setVisible(true);
  ScanRdgCountText->setText("0");
  ScanRdgCountText->setVisible(true);
  ReadMonitorRange();
  MinPopup->setEnabled(false);
  MaxPopup->setEnabled(false);
  {
    const QSignalBlocker blocker(OutputTypePopup);
    OutputTypePopup->clear();
  }
  state_.VerifyFlag = VerifyCheck->isChecked();
  scanRequest_ = {.monitorMin = own_.MonitorMin, .monitorMax = own_.MonitorMax};
  NoteScannedFiles();
  ScanThread.Start([this] { ScanThread_Run(); });
  own_.ThreadState = "WatchScan";
}

void MainWindow::WatchScan() {
  if (ScanThread.IsRunning()) {
    return;
  }
  runControls_.PassEnded();
  IntervalPopup->setEnabled(true);
  MinPopup->setEnabled(true);
  MaxPopup->setEnabled(true);
  ScanButton->setText("Scan");
  ScanRdgCountLabel->setVisible(false);
  ScanRdgCountText->setVisible(false);
  const ScanOffer offer = SettleScanOffer(state_, own_.UpdateInt);
  ShowScrollLimits(offer.limits);
  FillOutputTypePopup(offer.typeRows);
  own_.ThreadState.clear();
}

void MainWindow::GoSave() {
  if (state_.InputFolder.IsNone()) {
    state_.WriteSaveStatus("Select input data folder", true);
    own_.ThreadState.clear();
    return;
  }
  if (ScanThread.IsRunning()) {
    state_.WriteSaveStatus("Scan running", true);
    own_.ThreadState = "WatchScan";
    return;
  }
  // A save's plan was made by its accepted press; a preview's is made now. A save asked for
  // without one (pressed while a scan ran, which then ended) writes into the run folder of
  // the last press, as its settings are now.
  if (own_.PreviewFlag || !savePlanPressed_) {
    savePlan_ = PlanSave(CopySaveSettings(), state_.InputFolder.Get(),
                         {static_cast<int>(own_.MonitorMin), static_cast<int>(own_.MonitorMax)});
    if (!own_.PreviewFlag) {
      savePlan_.runName = own_.RunName;
      savePlan_.runFolder = own_.SaveFolder;
    }
  }
  savePlanPressed_ = false;
  QPushButton* cancelButton = own_.PreviewFlag ? PreviewButton : SaveButton;
  cancelButton->setText("Cancel");
  runControls_.PassStarted(own_.PreviewFlag ? RunningPass::kPreview : RunningPass::kSave);
  ApplyRunControls();
  SaveBinCountLabel->setVisible(true);
  SaveBinCount->setText("0");
  SaveBinCount->setVisible(true);
  IntervalPopup->setEnabled(false);
  ScanButton->setEnabled(false);
  ScanStatus->setText(QString());
  for (QWidget* control :
       {static_cast<QWidget*>(MinPopup), static_cast<QWidget*>(MaxPopup), static_cast<QWidget*>(OutputTypePopup),
        static_cast<QWidget*>(ExtraPopup), static_cast<QWidget*>(RunNameField)}) {
    control->setEnabled(false);
  }
  SaveThread.Start([this] { SaveThread_Run(); });
  own_.ThreadState = "WatchSave";
}

// Reads the save's settings from the controls, as the save starts.
SaveSettings MainWindow::CopySaveSettings() {
  ReadMonitorRange();
  const qint64 first = StartScroll->Position64();
  const qint64 last = SavedLastBin(first, StopScroll->Position64());
  if (StopScroll->Position64() != last) {
    StopScroll->SetPosition64(last);
  }
  StartText->setText(LabelText(ShowScrollDate(first)));
  StopText->setText(LabelText(ShowScrollDate(last)));
  const BinRange bins = BinRange::OfPositions(first, last, own_.UpdateInt);
  own_.StartTime = bins.startTime;
  own_.StopTime = bins.stopTime;
  return {
      .binLength = own_.UpdateInt,
      .firstBin = first,
      .lastBin = last,
      .outputTypes = MarkedOutputTypes(),
      .sum = ExtraRowSums(ToCore(ExtraPopup->currentText())),
      .channelFiles = ChannelCheckBox->isChecked(),
      .dataTypeInFileName = DataTypeInFileNameCheckBox->isChecked(),
      .col8AsDataType = Col8AsDataTypeCheckBox->isChecked(),
      .preview = own_.PreviewFlag,
  };
}

void MainWindow::WatchSave() {
  if (SaveThread.IsRunning()) {
    return;
  }
  runControls_.PassEnded();
  IntervalPopup->setEnabled(true);
  ScanButton->setEnabled(true);
  MinPopup->setEnabled(true);
  MaxPopup->setEnabled(true);
  OutputTypePopup->setEnabled(true);
  ExtraPopup->setEnabled(true);
  RunNameField->setEnabled(true);
  (own_.PreviewFlag ? PreviewButton : SaveButton)->setText(own_.PreviewFlag ? "Preview" : "Save");
  SaveBinCountLabel->setVisible(false);
  SaveBinCount->setVisible(false);
  own_.ThreadState.clear();
}

// Save, Preview, Report and the bin range bars, by the one rule over what runs and which
// folder is in hand (control/run_controls.h); each caption says the rest.
void MainWindow::ApplyRunControls() {
  const RunControlStates enabled = runControls_.Enabled();
  SaveButton->setEnabled(enabled.save);
  PreviewButton->setEnabled(enabled.preview);
  ReportButton->setEnabled(enabled.report);
  StartScroll->setEnabled(enabled.binRange);
  StopScroll->setEnabled(enabled.binRange);
}

// The files the scan is about to read, so that a report can name one removed since.
void MainWindow::NoteScannedFiles() {
  scannedFiles_.clear();
  const std::filesystem::path folder = state_.InputFolder.Get();
  for (const int monitor : PassMonitors(own_.MonitorMin, own_.MonitorMax, true)) {
    if (std::optional<std::filesystem::path> file = FindMonitorFile(folder, monitor)) {
      scannedFiles_.emplace_back(monitor, std::move(*file));
    }
  }
}

void MainWindow::ScanThread_Run() { LogPassFailure(ScanPass(scanRequest_, state_, passHooks_)); }

void MainWindow::SaveThread_Run() {
  const PassEnd end = SavePass(savePlan_, PassSignals(state_.ThreadKill, passHooks_), state_.Output());
  LogPassFailure(end);
  RemoveRunFolderOfFailedSave(savePlan_.folder, end);
}

void MainWindow::ScanButton_Action() {
  if (ScanThread.IsRunning()) {
    state_.ThreadKill = true;
    return;
  }
  own_.ThreadState = "GoScan";
  // Beside a running save the scan is refused at the next tick; clearing the flag now would
  // drop a Cancel of the save that the save has not seen yet.
  if (!SaveThread.IsRunning()) {
    state_.ThreadKill = false;
  }
}

void MainWindow::PreviewButton_Action() {
  if (SaveThread.IsRunning()) {
    state_.ThreadKill = true;
    return;
  }
  own_.PreviewFlag = true;
  own_.ThreadState = "GoSave";
  state_.ThreadKill = false;
}

void MainWindow::SaveButton_Action() {
  if (SaveThread.IsRunning()) {
    state_.ThreadKill = true;
    return;
  }
  state_.ThreadKill = false;
  const std::optional<std::string> name = CheckRunName(ToCore(RunNameField->text()));
  if (!name) {
    RefuseRunName("Invalid RunName");
    return;
  }
  if (state_.InputFolder.IsNone()) {
    state_.WriteSaveStatus("Select input data folder", true);
    return;
  }
  if (ScanThread.IsRunning()) {
    // The button is disabled during a scan; a press that comes anyway is refused at the tick
    // ("Scan running"), and the settings the scan reads are left alone.
    own_.PreviewFlag = false;
    own_.ThreadState = "GoSave";
    return;
  }
  // The settings the tick copies as the save starts, read now for the names the save would
  // create and its room on the disk; the tick copies them again from the same controls.
  const bool previewAsked = own_.PreviewFlag;
  own_.PreviewFlag = false;
  const SaveSettings settings = CopySaveSettings();
  SaveStart start = StartSave(settings,
                              {.inputFolder = state_.InputFolder.Get(),
                               .monitors = {static_cast<int>(own_.MonitorMin), static_cast<int>(own_.MonitorMax)},
                               .runName = *name,
                               .useExisting = own_.UseOldRunName,
                               .freeBytes = FreeSpace},
                              state_.Output());
  own_.RunName = *name;
  own_.SaveFolder = start.plan.runFolder;
  if (!start.Started()) {
    own_.PreviewFlag = previewAsked;  // a preview asked for before this press still runs
    RefuseSaveStart(start);
    return;
  }
  own_.UseOldRunName = false;
  savePlan_ = std::move(start.plan);
  savePlanPressed_ = true;
  own_.ThreadState = "GoSave";
}

// Says why a save did not start. A folder that exists is told once: the next press in a
// row goes ahead into it. A link, the input folder or a folder in use is refused at every
// press.
void MainWindow::RefuseSaveStart(const SaveStart& start) {
  switch (start.refusal) {
    case SaveStartRefusal::kUnfitTypeTag:
      // The type comes from the files; the user can leave it out of the names.
      state_.WriteSaveStatus("Data type unfit for file names", true);
      return;
    case SaveStartRefusal::kNameTooLong:
      RefuseRunName("RunName too long");
      return;
    case SaveStartRefusal::kRunFolder:
      state_.WriteSaveStatus(RunFolderRefusalText(start.folderCheck), true);
      if (start.folderCheck == RunFolderCheck::kExists) {
        own_.UseOldRunName = true;
      } else if (start.folderCheck == RunFolderCheck::kCannotCreate) {
        own_.UseOldRunName = false;
      }
      return;
    case SaveStartRefusal::kNoSpace:
      state_.WriteSaveStatus(kNotEnoughSpaceText, true);
      own_.UseOldRunName = false;
      return;
    case SaveStartRefusal::kNone:
      return;
  }
}

// The save status and the run name field in red, until the next key typed into the field.
void MainWindow::RefuseRunName(const char* statusText) {
  state_.WriteSaveStatus(statusText, true);
  SetRunNameTextColour(QColor::fromRgb(kRed));
}

void MainWindow::QuitButton_Action() {
  if (ScanThread.IsRunning() || SaveThread.IsRunning()) {
    state_.ThreadKill = true;
    return;
  }
  QuitApplication(0);
}
