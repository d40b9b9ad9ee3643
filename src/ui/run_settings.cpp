// The input folder step and the plain run settings controls: monitor range, Verify Data,
// Make Channel Files and the run name field.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "model/monitor_format.h"
#include "model/time_texts.h"
#include "run/monitor_range.h"
#include "scan/input_folder.h"
#include "ui/display_text.h"
#include "ui/fonts.h"
#include "ui/main_window.h"
#include "ui/scroll_bar64.h"

namespace {

std::filesystem::path PathOf(const QString& folder) {
  return std::filesystem::path(QFile::encodeName(folder).toStdString());
}

}  // namespace

void MainWindow::InputButton_MouseDown() {
  const QString chosen = FolderDialog(this, QDir::currentPath());
  // The dialog took the release of the mouse button; the button must not stay down.
  InputButton->setDown(false);
  state_.InputFolder.Set(chosen.isEmpty() ? std::filesystem::path() : PathOf(chosen));
  if (chosen.isEmpty()) {
    runControls_.FolderDialogCancelled();
    ApplyRunControls();
    return;
  }
  // The new folder is not scanned yet: Save, Preview, Report and the bin range wait for its
  // scan. A running pass keeps its button, the way to cancel it.
  runControls_.FolderChosen();
  ApplyRunControls();
  const InputFolderFindings found = DiscoverInputFolder(state_.InputFolder.Get(), state_.CR);
  folderHasMonitors_ = found.anyMonitor;
  state_.WriteLog(found.logText);
  // A running report holds the scan side until it ends (the Scan button would cancel it);
  // its end restores that side for the folder chosen here.
  const bool reportRunning = own_.ThreadState == "WatchReport";
  if (!found.anyMonitor) {
    state_.WriteScanStatus("No monitor files", true);
    // While a scan runs the button is its Cancel, which must stay within reach.
    ScanButton->setEnabled(ScanThread.IsRunning() && !reportRunning);
    IntervalPopup->setEnabled(false);
    MinPopup->setEnabled(false);
    MaxPopup->setEnabled(false);
  } else {
    state_.WriteScanStatus(" ", false);
    ScanButton->setEnabled(!reportRunning);
    // A running save reads the bin length as it goes: the popup waits for its end.
    IntervalPopup->setEnabled(!SaveThread.IsRunning() && !reportRunning);
    MinPopup->setCurrentIndex(found.firstMonitor - 1);
    MinPopup->setEnabled(!reportRunning);
    MaxPopup->setCurrentIndex(found.lastMonitor - 1);
    MaxPopup->setEnabled(!reportRunning);
  }
  StartText->setText(LabelText(ShowScrollDate(0)));
  StopText->setText(LabelText(ShowScrollDate(0)));
  // The bins of a running save stay as it started; the next save sets them afresh anyway.
  if (!SaveThread.IsRunning()) {
    own_.StartTime = 0;
    own_.StopTime = kNoReadingSeconds;
  }
}

void MainWindow::MinPopup_Open() { FillMonitorPopup(MinPopup); }

void MainWindow::MaxPopup_Open() { FillMonitorPopup(MaxPopup); }

void MainWindow::FillMonitorPopup(QComboBox* popup) {
  popup->clear();
  for (int monitor = 1; monitor <= kMonitorCount; ++monitor) {
    popup->addItem(QString::number(monitor));
  }
  popup->setCurrentIndex(0);
}

void MainWindow::MaxPopup_Change() {}

void MainWindow::ReadMonitorRange() {
  const MonitorRange chosen{MinPopup->currentText().toInt(), MaxPopup->currentText().toInt()};
  const MonitorRange range = ResolveMonitorRange(chosen);
  if (range.max != chosen.max) {
    MaxPopup->setCurrentIndex(range.max - 1);
  }
  own_.MonitorMin = range.min;
  own_.MonitorMax = range.max;
}

void MainWindow::VerifyCheck_Open() { state_.VerifyFlag = VerifyCheck->isChecked(); }

void MainWindow::VerifyCheck_Action() { state_.VerifyFlag = VerifyCheck->isChecked(); }

void MainWindow::ChannelCheckBox_Action() {}

void MainWindow::RunNameField_Open() {
  if (FontAvailable("Arial")) {
    RunNameField->setFont(QFont("Arial", 10));
  }
}

bool MainWindow::RunNameField_KeyDown(int) {
  SetRunNameTextColour(Qt::black);
  own_.UseOldRunName = false;
  return false;
}

void MainWindow::SetRunNameTextColour(const QColor& colour) {
  // The disabled look keeps its own grey text, so that a field a pass has disabled does
  // not look editable.
  QPalette colors = RunNameField->palette();
  colors.setColor(QPalette::Active, QPalette::Text, colour);
  colors.setColor(QPalette::Inactive, QPalette::Text, colour);
  RunNameField->setPalette(colors);
}
