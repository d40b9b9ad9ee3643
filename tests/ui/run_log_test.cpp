// The run log and status lines: publishing pending texts at the tick, Clear Log, Save Log.
#include <QCoreApplication>
#include <QFontMetrics>
#include <QScrollBar>
#include <QStandardPaths>

#include "support/files.h"
#include "support/temp_folder.h"
#include "window_test_support.h"

using namespace window_test;

namespace {

QString LogFilePath() { return QCoreApplication::applicationDirPath() + "/ZUPFileScanLog.txt"; }

// The user's data folder as Save Log finds it; the tests run in Qt's test mode, so this is
// a test folder and never the user's own.
QString DataFolder() { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); }
QString DataLogFilePath() { return DataFolder() + "/ZUPFileScanLog.txt"; }

QString HomeRelative(const QString& path) { return "~" + path.mid(QDir::homePath().size()); }

// While it lives, the application's folder is one that cannot be written: a path below a
// regular file (a read-only folder would not stop a test run as root).
class UnwritableApplicationFolder {
 public:
  UnwritableApplicationFolder()
      : override_(MainWindow::ApplicationFolder, [folder = Folder(scratch_)] { return folder; }) {}

 private:
  static QString Folder(const zfstest::TempFolder& scratch) {
    zfstest::WriteFile(scratch.Path() / "not-a-folder", "");
    return QString::fromStdString((scratch.Path() / "not-a-folder" / "bin").string());
  }

  zfstest::TempFolder scratch_{"application-folder"};  // made before the override below
  ScopedOverride<decltype(MainWindow::ApplicationFolder)> override_;
};

// While it lives, the application runs from a folder outside the build folder, as an
// installed program does: one that can be written (as /usr/bin can by root).
class InstalledApplicationFolder {
 public:
  InstalledApplicationFolder() : previous_(MainWindow::ApplicationFolder) {
    const QString folder = Folder();
    MainWindow::ApplicationFolder = [folder] { return folder; };
  }
  ~InstalledApplicationFolder() { MainWindow::ApplicationFolder = previous_; }
  InstalledApplicationFolder(const InstalledApplicationFolder&) = delete;
  InstalledApplicationFolder& operator=(const InstalledApplicationFolder&) = delete;

  QString Folder() const { return QString::fromStdString(scratch_.Path().string()); }

 private:
  zfstest::TempFolder scratch_{"installed-bin"};
  std::function<QString()> previous_;
};

QColor TextColor(QLabel* label) { return label->palette().color(QPalette::WindowText); }

QByteArray ReadAll(const QString& path) { return QByteArray::fromStdString(zfstest::ReadFile(path.toStdString())); }

}  // namespace

class RunLogTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
  void init() {
    for (const QString& path : {LogFilePath(), DataLogFilePath()}) {
      QFile::remove(path);
      QDir(path).removeRecursively();
    }
  }
  void cleanup() { init(); }

  void StatusLinesShowTheLatestTextAndColour();
  void LogTextIsAppendedAtTheEndOncePerTick();
  void CountsAndProposedBinLengthArePublished();
  void ClearLogStartsAfreshAndKeepsPendingText();
  void SaveLogAppendsTheLogWithCrLf();
  void SaveLogGoesToTheDataFolderWhenTheApplicationFolderCannotBeWritten();
  void SaveLogFailureShowsARedStatus();
  void SaveLogOfAnInstalledProgramNeverWritesBesideIt();
};

void RunLogTest::StatusLinesShowTheLatestTextAndColour() {
  auto window = MakeWindow();
  RunState& state = window->State();
  auto* scan = Find<QLabel>(*window, "ScanStatus");
  auto* save = Find<QLabel>(*window, "Status");
  // Two writes within one tick: only the second text and its colour appear.
  state.WriteScanStatus("first", false);
  state.WriteScanStatus("Scan error", true);
  window->ThreadTimer_Action();
  QCOMPARE(scan->text(), QString("Scan error"));
  QCOMPARE(TextColor(scan), QColor(Qt::red));
  // A normal text after a red one turns the line black again.
  state.WriteScanStatus("Scan complete", false);
  window->ThreadTimer_Action();
  QCOMPARE(scan->text(), QString("Scan complete"));
  QCOMPARE(TextColor(scan), QColor(Qt::black));
  // An empty text withdraws what was pending; its colour is never applied.
  state.WriteScanStatus("never shown", true);
  state.WriteScanStatus("", true);
  window->ThreadTimer_Action();
  QCOMPARE(scan->text(), QString("Scan complete"));
  QCOMPARE(TextColor(scan), QColor(Qt::black));
  // A single blank looks empty and takes its colour.
  state.WriteSaveStatus(" ", true);
  window->ThreadTimer_Action();
  QCOMPARE(save->text(), QString(" "));
  QCOMPARE(TextColor(save), QColor(Qt::red));
  QCOMPARE(scan->text(), QString("Scan complete"));
}

void RunLogTest::LogTextIsAppendedAtTheEndOncePerTick() {
  auto window = MakeWindow();
  RunState& state = window->State();
  auto* area = Find<QPlainTextEdit>(*window, "LogField");
  const QString before = window->LogText();
  int insertions = 0;
  connect(area->document(), &QTextDocument::contentsChange, this, [&](int, int, int) { ++insertions; });
  // A text without line end and one ending in CR within one tick make one line.
  state.WriteLog("M1:  ");
  state.WriteLog("0 / 10 / 0\r");
  window->ThreadTimer_Action();
  QCOMPARE(insertions, 1);
  QCOMPARE(window->LogText(), before + "M1:  0 / 10 / 0\r");
  QCOMPARE(area->toPlainText(), QString(window->LogText()).replace('\r', '\n'));
  QCOMPARE(area->verticalScrollBar()->value(), area->verticalScrollBar()->maximum());
  // Nothing pending: nothing inserted.
  window->ThreadTimer_Action();
  QCOMPARE(insertions, 1);
  QCOMPARE(window->LogText(), before + "M1:  0 / 10 / 0\r");
}

void RunLogTest::CountsAndProposedBinLengthArePublished() {
  auto window = MakeWindow();
  RunState& state = window->State();
  state.Pending.SetScanReadingCount(42);
  state.Pending.SetSaveBinCount(7);
  state.Pending.ProposeIntervalRow(12);
  window->ThreadTimer_Action();
  QCOMPARE(Find<QLabel>(*window, "ScanRdgCountText")->text(), QString("42"));
  QCOMPARE(Find<QLabel>(*window, "SaveBinCount")->text(), QString("7"));
  // The proposed row is selected as a user's choice would be: the bin length follows.
  QCOMPARE(Find<QComboBox>(*window, "IntervalPopup")->currentText(), QString("1 minute"));
  QCOMPARE(window->Own().UpdateInt, 60);
  // Taken once: a later tick leaves a user's new choice alone.
  Find<QComboBox>(*window, "IntervalPopup")->setCurrentIndex(23);
  window->ThreadTimer_Action();
  QCOMPARE(window->Own().UpdateInt, 3600);
  // A proposal of the row already selected is handled all the same: the bars span the
  // time scanned so far.
  state.EarliestAll = 3600;
  state.LatestAll = 7200;
  state.Pending.ProposeIntervalRow(23);
  window->ThreadTimer_Action();
  QCOMPARE(Find<ScrollBar64>(*window, "StopScroll")->Position64(), 2);
}

void RunLogTest::ClearLogStartsAfreshAndKeepsPendingText() {
  auto window = MakeWindow();
  window->State().WriteLog("pending line\r");
  Click(*window, "ClearLogButton");
  const QStringList lines = window->LogText().split('\r');
  QCOMPARE(lines.size(), 2);
  QVERIFY(lines[0].startsWith("-------- ZUP File Scan Log   "));
  QVERIFY(lines[0].endsWith(" --------"));
  QCOMPARE(lines[1], QString());
  window->ThreadTimer_Action();
  QCOMPARE(window->LogText(), lines[0] + "\rpending line\r");
  QCOMPARE(Find<QPlainTextEdit>(*window, "LogField")->toPlainText(), lines[0] + "\npending line\n");
}

void RunLogTest::SaveLogAppendsTheLogWithCrLf() {
  auto window = MakeWindow();
  QByteArray log = window->LogText().toUtf8();
  log.replace("\r", "\r\n");
  Click(*window, "SaveLogButton");
  const QByteArray once = "\r\n" + log;
  QCOMPARE(ReadAll(LogFilePath()), once);
  QVERIFY(once.startsWith("\r\n-------- ZUP File Scan Log"));
  QVERIFY(once.contains("\r\n\r\nUser's Guide    V1.14\r\n"));
  QCOMPARE(once.count("\r\n"), window->LogText().count('\r') + 1);
  // A second save appends a second full copy; nothing reports it.
  Click(*window, "SaveLogButton");
  QCOMPARE(ReadAll(LogFilePath()), once + once);
  QCOMPARE(Find<QLabel>(*window, "Status")->text(), QString());
}

void RunLogTest::SaveLogGoesToTheDataFolderWhenTheApplicationFolderCannotBeWritten() {
  const UnwritableApplicationFolder unwritable;
  auto window = MakeWindow();
  QByteArray log = window->LogText().toUtf8();
  log.replace("\r", "\r\n");
  Click(*window, "SaveLogButton");
  Click(*window, "SaveLogButton");
  QCOMPARE(ReadAll(DataLogFilePath()), "\r\n" + log + "\r\n" + log);
  QVERIFY(!QFile::exists(LogFilePath()));
  // The status line tells where the log went, as a normal outcome.
  auto* status = Find<QLabel>(*window, "Status");
  QVERIFY(DataFolder().startsWith(QDir::homePath() + "/"));
  QCOMPARE(status->text(), "Log in " + HomeRelative(DataFolder()));
  // The line is centred: a text wider than the label would lose both its ends.
  const QString installed = "Log in ~/.local/share/ZUP File Scan";
  QVERIFY(QFontMetrics(status->font()).horizontalAdvance(installed) <= status->width());
  QCOMPARE(TextColor(status), QColor(Qt::black));
}

void RunLogTest::SaveLogFailureShowsARedStatus() {
  const UnwritableApplicationFolder unwritable;
  auto window = MakeWindow();
  // A folder where the log file should be in the data folder: that fails too.
  QVERIFY(QDir().mkpath(DataLogFilePath()));
  const QString logBefore = window->LogText();
  Click(*window, "SaveLogButton");
  auto* status = Find<QLabel>(*window, "Status");
  QCOMPARE(status->text(), QString("Unable to save log"));
  QCOMPARE(TextColor(status), QColor(Qt::red));
  QCOMPARE(window->LogText(), logBefore);
  QVERIFY(!QFile::exists(LogFilePath()));
}

void RunLogTest::SaveLogOfAnInstalledProgramNeverWritesBesideIt() {
  const InstalledApplicationFolder installed;
  auto window = MakeWindow();
  QByteArray log = window->LogText().toUtf8();
  log.replace("\r", "\r\n");
  Click(*window, "SaveLogButton");
  QCOMPARE(ReadAll(DataLogFilePath()), "\r\n" + log);
  QCOMPARE(QDir(installed.Folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
  auto* status = Find<QLabel>(*window, "Status");
  QCOMPARE(status->text(), "Log in " + HomeRelative(DataFolder()));
  QCOMPARE(TextColor(status), QColor(Qt::black));
}

QTEST_MAIN(RunLogTest)
#include "run_log_test.moc"
