// The run log and the status lines: publishing the pending texts, the log header, a failed
// pass's reason, Clear Log and Save Log.
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTextCursor>

#include <filesystem>

#include "model/time_texts.h"
#include "platform/output_target.h"
#include "run/pass_end.h"
#include "ui/display_text.h"
#include "ui/main_window.h"

namespace {

const char* const kLogFileName = "ZUPFileScanLog.txt";

enum class AppendEnd { kNotOpened, kFailed, kDone };

AppendEnd AppendToFile(const QString& path, const QByteArray& bytes) {
  const std::filesystem::path log(QFile::encodeName(path).toStdString());
  if (!CheckOutputTarget(OutputTarget::kAppendedLog, log, LookAt(log)).IsOk()) return AppendEnd::kNotOpened;
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return AppendEnd::kNotOpened;
  const bool written = file.write(bytes) == bytes.size() && file.flush();
  file.close();
  return written ? AppendEnd::kDone : AppendEnd::kFailed;
}

// The user's data folder for the log, created when missing; empty when there is none.
QString UserDataFolder() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  return !folder.isEmpty() && QDir().mkpath(folder) ? folder : QString();
}

// Whether the program runs from the folder it was built in. Only there does Save Log keep
// the log beside the program, where its developer looks; an installed program never writes
// beside itself, whoever runs it (as root it could write into /usr/bin, where removing the
// package would leave the log behind).
bool InBuildFolder(const QString& applicationFolder) {
  const QString build = QFileInfo(QStringLiteral(ZFS_BUILD_FOLDER)).canonicalFilePath();
  const QString here = QFileInfo(applicationFolder).canonicalFilePath();
  return !build.isEmpty() && !here.isEmpty() && (here == build || here.startsWith(build + "/"));
}

// A path under the home folder written from "~", so that it fits the one-line status.
QString ShortPath(const QString& path) {
  const QString home = QDir::homePath();
  return path.startsWith(home + "/") ? "~" + path.mid(home.size()) : path;
}

}  // namespace

void MainWindow::PublishPendingTexts() {
  // Everything pending is taken in one step under the lock; the controls change after.
  const PendingSnapshot pending = state_.Pending.Take();
  if (!pending.ScanStatusString.empty()) {
    ShowStatus(ScanStatus, pending.ScanStatusString, pending.ScanStatusColor);
  }
  if (!pending.SaveStatusString.empty()) {
    ShowStatus(Status, pending.SaveStatusString, pending.SaveStatusColor);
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
  const QString crlf = QStringLiteral("\r\n");  // the file line end
  QString text = logText_;
  text.replace(QLatin1Char('\r'), crlf);
  text.prepend(crlf);
  const QByteArray bytes = text.toUtf8();
  const QString applicationFolder = ApplicationFolder();
  const AppendEnd beside = InBuildFolder(applicationFolder)
                               ? AppendToFile(QDir(applicationFolder).filePath(kLogFileName), bytes)
                               : AppendEnd::kNotOpened;
  if (beside == AppendEnd::kDone) return;
  if (beside == AppendEnd::kNotOpened) {
    // An installed program, or a build folder that cannot be written: the log goes to the
    // user's data folder instead, and the status line says where, since the user would
    // not look there.
    const QString folder = UserDataFolder();
    if (!folder.isEmpty() && AppendToFile(QDir(folder).filePath(kLogFileName), bytes) == AppendEnd::kDone) {
      ShowStatus(Status, ("Log in " + ShortPath(folder)).toStdString(), kBlack);
      return;
    }
  }
  // A log that could not be kept should not vanish without a word.
  ShowStatus(Status, "Unable to save log", kRed);
}

void MainWindow::LogPassFailure(const PassEnd& end) {
  if (end.result == PassResult::kFailed && !end.status.IsOk()) state_.WriteLog(end.status.ToString() + state_.CR);
}
