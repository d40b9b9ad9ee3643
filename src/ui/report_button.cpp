// The Report button: writes the activity report of the folder in hand where the batch
// program puts it by default, on the scan's pass thread with the same cancel, and opens it
// in the desktop's browser.
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QPushButton>
#include <QUrl>
#include <utility>

#include "base/path_text.h"
#include "control/report_place.h"
#include "report/activity_report.h"
#include "report/page_file.h"
#include "report/report_page.h"
#include "run/monitor_pool.h"
#include "run/pass_frame.h"
#include "ui/main_window.h"
#include "ui/scroll_bar64.h"

std::function<void(const QString& page)> MainWindow::OpenInBrowser = [](const QString& page) {
  QDesktopServices::openUrl(QUrl::fromLocalFile(page));
};

namespace {

bool IsPassState(const std::string& state) {
  return state == "GoScan" || state == "WatchScan" || state == "GoSave" || state == "WatchSave" ||
         state == "GoReport" || state == "WatchReport";
}

}  // namespace

void MainWindow::ReportButton_Action() {
  if (state_.ThreadState == "WatchReport") {
    state_.ThreadKill = true;
    return;
  }
  if (ScanThread.IsRunning() || SaveThread.IsRunning()) return;
  state_.ThreadKill = false;
  state_.ThreadState = "GoReport";
}

// Enabled after a scan of the folder in hand has ended while no pass runs; as Cancel while
// the report runs.
void MainWindow::UpdateReportButton() {
  const bool idle = !ScanThread.IsRunning() && !SaveThread.IsRunning() && !IsPassState(state_.ThreadState);
  ReportButton->setEnabled(state_.ThreadState == "WatchReport" || (idle && folderScanned_));
}

void MainWindow::SetReportControlsEnabled(bool enabled) {
  for (QWidget* control :
       {static_cast<QWidget*>(ScanButton), static_cast<QWidget*>(SaveButton), static_cast<QWidget*>(PreviewButton),
        static_cast<QWidget*>(MinPopup), static_cast<QWidget*>(MaxPopup), static_cast<QWidget*>(VerifyCheck),
        static_cast<QWidget*>(IntervalPopup), static_cast<QWidget*>(StartScroll), static_cast<QWidget*>(StopScroll)}) {
    control->setEnabled(enabled);
  }
}

void MainWindow::GoReport() {
  state_.ThreadState.clear();
  if (state_.InputFolder.IsNone()) {
    state_.WriteScanStatus("Select input data folder", true);
    return;
  }
  const ReportPlace place = PlaceReport(state_.InputFolder.Get().string(), "");
  if (place.check != ReportPlaceCheck::kUsable) {
    state_.WriteScanStatus(place.check == ReportPlaceCheck::kNoFolder ? "No folder for the report"
                                                                      : "Report not written into the input folder",
                           true);
    return;
  }
  reportPage_ = place.page;
  reportWritten_ = false;
  ReadMonitorRange();
  SetReportControlsEnabled(false);
  ReportButton->setText("Cancel");
  ScanThread.Start([this] { ReportThread_Run(); });
  state_.ThreadState = "WatchReport";
}

void MainWindow::WatchReport() {
  if (ScanThread.IsRunning()) return;
  SetReportControlsEnabled(true);
  ReportButton->setText("Report");
  state_.ThreadState.clear();
  if (reportWritten_) OpenInBrowser(QString::fromStdString(PathText(reportPage_)));
}

void MainWindow::ReportThread_Run() {
  const std::string& cr = state_.CR;
  ActivityReport report;
  PassEnd end = BuildActivityReport(state_, ReportRequest{}, report, passHooks_);
  if (end.IsComplete()) {
    // ::SaveStatus: the window has a status label of that name.
    if (::SaveStatus written = WriteFileWhole(
            reportPage_, ActivityReportPage(report, PassWorkerCount(state_.WorkerCount, report.files.size())));
        !written.IsOk()) {
      end = PassEnd::Failed(std::move(written));
    }
  }
  if (end.IsComplete()) {
    for (const MonitorActivity& file : report.files) {
      if (!file.failure.empty()) state_.WriteLog(file.failure + cr);
    }
  }
  WritePassEnd(state_,
               {.side = PassSide::kScan,
                .complete = "Report: " + PathText(reportPage_),
                .cancelled = "Report cancel",
                .failed = "Report error"},
               end);
  LogPassFailure(end);
  reportWritten_ = end.IsComplete();
}
