// The run log and the status lines: publishing the pending texts, the log header, Clear
// Log and Save Log.
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

#include "model/time_texts.h"
#include "ui/display_text.h"
#include "ui/main_window.h"

namespace {

const char* const kLogFileName = "ZUPFileScanLog.txt";

}  // namespace

void MainWindow::PublishPendingTexts() {
  // Everything pending is taken in one step under the lock; the controls change after.
  const PendingSnapshot pending = state_.Pending.Take();
  if (!pending.ScanStatusString.empty()) {
    ShowStatus(ScanStatus, pending.ScanStatusString, pending.ScanStatusColor);
  }
  if (!pending.SaveStatusString.empty()) {
    ShowStatus(SaveStatus, pending.SaveStatusString, pending.SaveStatusColor);
  }
  if (!pending.ScanReadingCountString.empty()) {
    ScanRdgCountText->setText(FromCore(pending.ScanReadingCountString));
  }
  if (!pending.SaveBinCountText.empty()) {
    SaveBinCount->setText(FromCore(pending.SaveBinCountText));
  }
  if (pending.IntervalPopupUpdateFlag) {
    const int row = static_cast<int>(pending.IntervalPopupListIndex);
    if (IntervalPopup->currentIndex() == row) {
      IntervalPopup_Change();  // the popup reports no change for its own row; a proposal still applies
    } else {
      IntervalPopup->setCurrentIndex(row);
    }
  }
  if (!pending.WriteLogString.empty()) {
    AppendToLog(FromCore(pending.WriteLogString));
  }
}

void MainWindow::ShowStatus(QLabel* label, const std::string& text, std::uint32_t color) {
  label->setText(LabelText(FromCore(text)));
  QPalette colors = label->palette();
  colors.setColor(QPalette::WindowText, QColor::fromRgb(color));
  label->setPalette(colors);
}

void MainWindow::AppendToLog(const QString& text) {
  logText_ += text;
  // One insertion at the end, never a rewrite of the whole text.
  QTextCursor cursor(LogField->document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(DisplayText(text));
  LogField->verticalScrollBar()->setValue(LogField->verticalScrollBar()->maximum());
}

void MainWindow::InitializeLogField() {
  QString when = FromCore(Seconds2String(GetTime()));
  when.replace(QLatin1Char(','), QLatin1Char(' '));
  const QString header = "-------- ZUP File Scan Log   " + when + "--------" + FromCore(state_.CR);
  logText_.prepend(header);
  QTextCursor cursor(LogField->document());
  cursor.movePosition(QTextCursor::Start);
  cursor.insertText(DisplayText(header));
}

void MainWindow::ClearLogButton_Action() {
  logText_.clear();
  LogField->clear();
  InitializeLogField();
}

void MainWindow::SaveLogButton_Action() {
  const QString crlf = FromCore(state_.CRLF);
  QString text = logText_;
  text.replace(QLatin1Char('\r'), crlf);
  text.prepend(crlf);
  QFile file(QDir(QCoreApplication::applicationDirPath()).filePath(kLogFileName));
  const QByteArray bytes = text.toUtf8();
  const bool saved = file.open(QIODevice::WriteOnly | QIODevice::Append) && file.write(bytes) == bytes.size() &&
                     file.flush();
  file.close();
  if (!saved) {
    // A log that could not be kept should not vanish without a word.
    ShowStatus(SaveStatus, "Unable to save log", kRed);
  }
}
