// The Report button: writes the activity report of the folder in hand where the batch
// program puts it by default, on the scan's pass thread with the same cancel, and opens it
// in the desktop's browser.
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QPushButton>
#include <QUrl>
#include <string>
#include <utility>

#include "base/path_text.h"
#include "control/report_run.h"
#include "run/pass_frame.h"
#include "ui/main_window.h"
#include "ui/scroll_bar64.h"

std::function<bool(const QString& page)> MainWindow::OpenInBrowser = [](const QString& page) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(page));
};

void MainWindow::ReportButton_Action() {
  if (own_.ThreadState == "WatchReport") {
    state_.ThreadKill = true;
    return;
  }
  if (ScanThread.IsRunning() || SaveThread.IsRunning()) return;
  state_.ThreadKill = false;
  own_.ThreadState = "GoReport";
}

// The scan side, which the report's pass thread and its range make its own while it runs.
void MainWindow::SetReportScanSideEnabled(bool enabled) {
  for (QWidget* control : {static_cast<QWidget*>(ScanButton), static_cast<QWidget*>(MinPopup),
                           static_cast<QWidget*>(MaxPopup), static_cast<QWidget*>(IntervalPopup)}) {
    control->setEnabled(enabled);
  }
}

void MainWindow::GoReport() {
  own_.ThreadState.clear();
  if (state_.InputFolder.IsNone()) {
    state_.WriteScanStatus("Select input data folder", true);
    return;
  }
  const ReportPagePlace placed = PlaceReportPage(state_.InputFolder.Get().string(), "");
  const ReportPlace& place = placed.place;
  if (place.check != ReportPlaceCheck::kUsable) {
    state_.WriteScanStatus(place.check == ReportPlaceCheck::kNoFolder ? "No folder for the report"
                                                                      : "Report not written into the input folder",
                           true);
    return;
  }
  reportPage_ = place.page;
  reportWritten_ = false;
  if (!placed.target.IsOk()) {
    // Nothing is built for a page that cannot be written.
    WriteReportEnd(PassEnd::Failed(placed.target));
    return;
  }
  ReadMonitorRange();
  SetReportScanSideEnabled(false);
  VerifyCheck->setEnabled(false);
  runControls_.PassStarted(RunningPass::kReport);
  ApplyRunControls();
  ReportButton->setText("Cancel");
  ScanThread.Start([this] { ReportThread_Run(); });
  own_.ThreadState = "WatchReport";
}

void MainWindow::WatchReport() {
  if (ScanThread.IsRunning()) return;
  runControls_.PassEnded();
  // As the input folder step leaves the scan side for the folder chosen last, also when
  // that was chosen while the report ran.
  SetReportScanSideEnabled(folderHasMonitors_);
  VerifyCheck->setEnabled(true);
  ReportButton->setText("Report");
  own_.ThreadState.clear();
  if (reportWritten_ && state_.ThreadKill) {
    // Cancel was pressed once the page was already taking its name: the page stays, and the
    // cancel stops what is left, the browser.
    state_.WriteScanStatus(kReportCancelTooLate, false);
    state_.WriteLog(std::string(kReportCancelTooLate) + state_.CR);
  } else if (reportWritten_ && !OpenInBrowser(QString::fromStdString(PathText(reportPage_)))) {
    // The page is there all the same: the status line says where to find it.
    const std::string text = "No browser could be opened for " + PathText(reportPage_);
    state_.WriteScanStatus(text, true);
    state_.WriteLog(text + state_.CR);
  }
}

void MainWindow::ReportThread_Run() {
  ReportRunRequest request;
  request.page = reportPage_;
  request.range = MonitorRange{static_cast<int>(own_.MonitorMin), static_cast<int>(own_.MonitorMax)};
  request.report.folder = state_.InputFolder.Get();
  request.scannedFiles = scannedFiles_;
  const ReportRun run = RunReport(request, PassSignals(state_.ThreadKill, passHooks_), state_.Output());
  if (run.end.IsComplete()) {
    for (const MonitorActivity& file : run.report.files) {
      if (!file.failure.empty()) state_.WriteLog(file.failure + state_.CR);
    }
  }
  WriteReportEnd(run.end);
  reportWritten_ = run.end.IsComplete();
}

// The status line and the log say how the report ended, and why it failed.
void MainWindow::WriteReportEnd(const PassEnd& end) {
  WritePassEnd(state_.Output(),
               {.side = PassSide::kScan,
                .complete = "Report: " + PathText(reportPage_),
                .cancelled = "Report cancel",
                .failed = "Report error"},
               end);
  LogPassFailure(end);
}
