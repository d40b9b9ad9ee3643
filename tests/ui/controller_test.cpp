// The controller with real passes over small fixture folders: requests and refusals, the
// controls and captions in each state, the run name checks, cancelling and quitting.
#include <sys/stat.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <atomic>

#include "platform/folder_handle.h"
#include "support/files.h"
#include "support/monitor_lines.h"
#include "support/other_save.h"
#include "support/temp_folder.h"
#include "support/test_folders.h"
#include "window_test_support.h"

using namespace window_test;

namespace {

// A window over a copy of ui-small whose pass waits at its first line or bin until the gate
// opens, or until the pass is asked to cancel, so a test can look at the window while the
// pass runs.
class HeldPass {
 public:
  // Chooses the folder and starts a scan that waits. True when its thread runs.
  bool StartScan() {
    window->PassTestHooks().afterScanLine = Hook();
    ChooseFolder(*window, fixture.InputFolder());
    Click(*window, "ScanButton");
    window->ThreadTimer_Action();
    return window->ScanThreadRunning();
  }

  // Scans the folder through, then presses button (Save or Preview) and starts a save that
  // waits. True when its thread runs.
  bool StartSave(const char* button = "SaveButton") {
    window->PassTestHooks().afterScanLine = nullptr;
    if (!ScanFolder(*window, fixture.InputFolder())) return false;
    window->PassTestHooks().afterSaveBin = Hook();
    Click(*window, button);
    window->ThreadTimer_Action();
    return window->SaveThreadRunning();
  }

  FixtureCopy fixture{"ui-small"};
  std::atomic<bool> open{false};  // the gate: the held pass goes on once it is set
  // Last, so that it goes first: its pass has ended before the gate and the folder go.
  std::unique_ptr<MainWindow> window = MakeWindow();

 private:
  std::function<void(int, std::int64_t)> Hook() {
    return [this, &state = window->State()](int, std::int64_t) {
      while (!open && !state.ThreadKill) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    };
  }
};

// What the controls show in one state of the controller.
struct Controls {
  const char* scan;     // caption of ScanButton, or nullptr when disabled
  const char* save;     // likewise SaveButton
  const char* preview;  // likewise PreviewButton
  bool rangeEnabled;    // MinPopup, MaxPopup, IntervalPopup, StartScroll, StopScroll
  bool outputEnabled;   // OutputTypePopup, ExtraPopup, RunNameField
  bool scanCounts;      // ScanRdgCountLabel and ScanRdgCountText shown
  bool saveCounts;      // SaveBinCountLabel and SaveBinCount shown
};

const Controls kIdleAfterPass{.scan = "Scan",
                              .save = "Save",
                              .preview = "Preview",
                              .rangeEnabled = true,
                              .outputEnabled = true,
                              .scanCounts = false,
                              .saveCounts = false};
const Controls kDuringScan{.scan = "Cancel",
                           .save = nullptr,
                           .preview = nullptr,
                           .rangeEnabled = false,
                           .outputEnabled = true,
                           .scanCounts = true,
                           .saveCounts = false};
const Controls kDuringSave{.scan = nullptr,
                           .save = "Cancel",
                           .preview = nullptr,
                           .rangeEnabled = false,
                           .outputEnabled = false,
                           .scanCounts = false,
                           .saveCounts = true};
const Controls kDuringPreview{.scan = nullptr,
                              .save = nullptr,
                              .preview = "Cancel",
                              .rangeEnabled = false,
                              .outputEnabled = false,
                              .scanCounts = false,
                              .saveCounts = true};

void ExpectButton(MainWindow& window, const char* name, const char* caption) {
  auto* button = Find<QPushButton>(window, name);
  QVERIFY2(button->isEnabled() == (caption != nullptr), name);
  if (caption != nullptr) {
    QCOMPARE(button->text(), QString(caption));
  }
}

void ExpectControls(MainWindow& window, const Controls& expected) {
  ExpectButton(window, "ScanButton", expected.scan);
  ExpectButton(window, "SaveButton", expected.save);
  ExpectButton(window, "PreviewButton", expected.preview);
  for (const char* name : {"MinPopup", "MaxPopup", "IntervalPopup", "StartScroll", "StopScroll"}) {
    QVERIFY2(Find<QWidget>(window, name)->isEnabled() == expected.rangeEnabled, name);
  }
  for (const char* name : {"OutputTypePopup", "ExtraPopup", "RunNameField"}) {
    QVERIFY2(Find<QWidget>(window, name)->isEnabled() == expected.outputEnabled, name);
  }
  for (const char* name : {"ScanRdgCountLabel", "ScanRdgCountText"}) {
    QVERIFY2(Find<QWidget>(window, name)->isVisible() == expected.scanCounts, name);
  }
  for (const char* name : {"SaveBinCountLabel", "SaveBinCount"}) {
    QVERIFY2(Find<QWidget>(window, name)->isVisible() == expected.saveCounts, name);
  }
  // Never disabled by the controller.
  for (const char* name : {"QuitButton", "InputButton", "VerifyCheck", "ChannelCheckBox", "SaveLogButton",
                           "ClearLogButton", "StartRectangleUp3"}) {
    QVERIFY2(Find<QWidget>(window, name)->isEnabled(), name);
  }
}

QColor TextColor(QWidget* control, QPalette::ColorRole role = QPalette::WindowText) {
  return control->palette().color(role);
}

}  // namespace

class ControllerTest : public QObject {
  Q_OBJECT

 private slots:
  void RequestsWithoutFolderAreRefused();
  void InputFolderStepPresetsTheRange();
  void ScanRunsAndHandsOverItsResults();
  void ScanThatFindsNoReadingSpansPositionZero();
  void MaxBelowMinScansOneMonitor();
  void SaveAndPreviewStatesAndCaptions();
  void RunNameChecks();
  void ExistingRunFolderWarnsOnce();
  void RunFolderThatCannotBeCreated();
  void UnsafeRunFoldersAndAFullDiskAreRefusedInRed();
  void LastBinLeftOfFirstIsMovedAtSave();
  void LaterRequestReplacesAnEarlierOne();
  void ScanIsRefusedWhileASaveRuns();
  void SaveIsRefusedWhileAScanRuns();
  void CancelsSurviveAFolderChosenMidPass();
  void QuitCancelsARunningPassFirst();
  void ClosingDuringAPassCancelsIt();
  void FailuresLogWhichFileAndWhy();
  void RunNameTooLongForTheFileSystem();
  void SaveWaitsForAScanOfANewlyChosenFolder();
  void TypeTextsUnfitForNamesAreRefusedAndShownEscaped();
};

void ControllerTest::RequestsWithoutFolderAreRefused() {
  auto window = MakeWindow();
  window->ScanButton_Action();
  QCOMPARE(window->Own().ThreadState, std::string("GoScan"));
  window->ThreadTimer_Action();
  window->ThreadTimer_Action();
  QCOMPARE(window->Own().ThreadState, std::string());
  auto* scanStatus = Find<QLabel>(*window, "ScanStatus");
  QCOMPARE(scanStatus->text(), QString("Select input data folder"));
  QCOMPARE(TextColor(scanStatus), QColor(Qt::red));
  QCOMPARE(Find<QPushButton>(*window, "ScanButton")->text(), QString("Scan"));
  QVERIFY(!window->ScanThreadRunning());

  window->PreviewButton_Action();
  window->ThreadTimer_Action();
  window->ThreadTimer_Action();
  QCOMPARE(Find<QLabel>(*window, "Status")->text(), QString("Select input data folder"));
  QCOMPARE(Find<QPushButton>(*window, "PreviewButton")->text(), QString("Preview"));
  QVERIFY(!window->SaveThreadRunning());

  window->SaveButton_Action();  // the run name is fine, the folder is missing
  window->ThreadTimer_Action();
  QCOMPARE(window->Own().ThreadState, std::string());
  QCOMPARE(Find<QLabel>(*window, "Status")->text(), QString("Select input data folder"));
}

void ControllerTest::InputFolderStepPresetsTheRange() {
  FixtureCopy fixture("ui-small");
  auto window = MakeWindow();
  ChooseFolder(*window, fixture.InputFolder());
  QCOMPARE(window->State().InputFolder.Get().string(), fixture.InputFolder().toStdString());
  QVERIFY(window->LogText().endsWith("\r\r---------- Input Data Folder ----------\rInput Folder: \r" +
                                     fixture.InputFolder() + "\rContents=\rMonitors: 1 - 2\rMonitor: LC\r"));
  QCOMPARE(Find<QComboBox>(*window, "MinPopup")->currentText(), QString("1"));
  QCOMPARE(Find<QComboBox>(*window, "MaxPopup")->currentText(), QString("2"));
  for (const char* name : {"ScanButton", "IntervalPopup", "MinPopup", "MaxPopup"}) {
    QVERIFY2(Find<QWidget>(*window, name)->isEnabled(), name);
  }
  QCOMPARE(Find<QLabel>(*window, "ScanStatus")->text(), QString(" "));
  QCOMPARE(Find<QLabel>(*window, "StartText")->text(), QString("Date: \nTime: "));

  FixtureCopy empty("ui-no-monitors");
  ChooseFolder(*window, empty.InputFolder());
  QVERIFY(window->LogText().endsWith("Contents=\rMonitor: LC\rNo monitor files\r"));
  QCOMPARE(Find<QLabel>(*window, "ScanStatus")->text(), QString("No monitor files"));
  QCOMPARE(TextColor(Find<QLabel>(*window, "ScanStatus")), QColor(Qt::red));
  for (const char* name : {"ScanButton", "IntervalPopup", "MinPopup", "MaxPopup", "StartScroll", "StopScroll"}) {
    QVERIFY2(!Find<QWidget>(*window, name)->isEnabled(), name);
  }

  // Cancelling the dialog leaves no folder; the log and the Scan button stay as they were.
  const QString log = window->LogText();
  ChooseFolder(*window, QString());
  QVERIFY(window->State().InputFolder.IsNone());
  QCOMPARE(window->LogText(), log);
  QVERIFY(!Find<QWidget>(*window, "ScanButton")->isEnabled());
}

void ControllerTest::ScanRunsAndHandsOverItsResults() {
  HeldPass held;
  QVERIFY(held.StartScan());
  auto& window = held.window;
  QCOMPARE(window->Own().ThreadState, std::string("WatchScan"));
  ExpectControls(*window, kDuringScan);
  QCOMPARE(Find<QLabel>(*window, "ScanRdgCountText")->text(), QString("0"));
  QCOMPARE(Find<QComboBox>(*window, "OutputTypePopup")->count(), 0);
  QCOMPARE(window->Own().MonitorMin, 1);
  QCOMPARE(window->Own().MonitorMax, 2);

  held.open = true;
  QVERIFY(TickUntilIdle(*window));
  ExpectControls(*window, kIdleAfterPass);
  QCOMPARE(window->Own().ThreadState, std::string());
  QCOMPARE(Find<QLabel>(*window, "ScanStatus")->text(), QString("Scan complete"));
  QVERIFY(window->LogText().endsWith("Scan complete\r"));
  // Readings 60 s apart propose the row "1 minute"; the bars span the scanned time.
  QCOMPARE(Find<QComboBox>(*window, "IntervalPopup")->currentText(), QString("1 minute"));
  QCOMPARE(window->Own().UpdateInt, 60);
  auto* start = Find<ScrollBar64>(*window, "StartScroll");
  auto* stop = Find<ScrollBar64>(*window, "StopScroll");
  QCOMPARE(start->Minimum64() * 60, window->State().EarliestAll.load());
  QCOMPARE(stop->Maximum64() * 60, window->State().LatestAll.load());
  QCOMPARE(start->Position64(), start->Minimum64());
  QCOMPARE(stop->Position64(), stop->Maximum64());
  QCOMPARE(Find<QLabel>(*window, "StartText")->text(), QString("Date: 12 Mar 15\nTime: 08:00:00"));
  QCOMPARE(Find<QLabel>(*window, "StopText")->text(), QString("Date: 12 Mar 15\nTime: 08:11:00"));
  QCOMPARE(window->State().OutputTypes, (std::vector<std::string>{"Ct", "Ct tube", "Pn"}));
}

void ControllerTest::ScanThatFindsNoReadingSpansPositionZero() {
  FixtureCopy fixture("ui-no-readings");
  auto window = MakeWindow();
  QVERIFY(ScanFolder(*window, fixture.InputFolder()));
  QCOMPARE(window->State().LatestAll.load(), 0);
  QCOMPARE(window->State().EarliestAll.load(), 0);
  for (const char* name : {"StartScroll", "StopScroll"}) {
    auto* bar = Find<ScrollBar64>(*window, name);
    QCOMPARE(bar->Minimum64(), 0);
    QCOMPARE(bar->Maximum64(), 0);
  }
  QCOMPARE(Find<QLabel>(*window, "StartText")->text(), QString("Date: \nTime: "));
}

void ControllerTest::MaxBelowMinScansOneMonitor() {
  FixtureCopy fixture("ui-small");
  auto window = MakeWindow();
  ChooseFolder(*window, fixture.InputFolder());
  Find<QComboBox>(*window, "MinPopup")->setCurrentIndex(1);
  Find<QComboBox>(*window, "MaxPopup")->setCurrentIndex(0);
  QCOMPARE(window->Own().MonitorMin, 0);  // nothing changes until the scan starts
  Click(*window, "ScanButton");
  QVERIFY(TickUntilIdle(*window));
  QCOMPARE(window->Own().MonitorMin, 2);
  QCOMPARE(window->Own().MonitorMax, 2);
  QCOMPARE(Find<QComboBox>(*window, "MaxPopup")->currentText(), QString("2"));
  QVERIFY(!window->LogText().contains("\rM1:  "));
  QVERIFY(window->LogText().contains("\rM2:  "));
}

void ControllerTest::SaveAndPreviewStatesAndCaptions() {
  HeldPass held;
  QVERIFY(held.StartSave("PreviewButton"));
  auto& window = held.window;
  const QString root = held.fixture.Root();
  ExpectControls(*window, kDuringPreview);
  QCOMPARE(Find<QLabel>(*window, "SaveBinCount")->text(), QString("0"));
  QCOMPARE(Find<QLabel>(*window, "ScanStatus")->text(), QString());
  held.open = true;
  QVERIFY(TickUntilIdle(*window));
  ExpectControls(*window, kIdleAfterPass);
  QCOMPARE(Find<QLabel>(*window, "Status")->text(), QString("Preview complete"));
  QVERIFY(!QDir(root + "/MyRun").exists());

  held.open = false;
  Click(*window, "SaveButton");
  QVERIFY(QDir(root + "/MyRun").exists());  // made by the button, before the pass
  window->ThreadTimer_Action();
  ExpectControls(*window, kDuringSave);
  held.open = true;
  QVERIFY(TickUntilIdle(*window));
  ExpectControls(*window, kIdleAfterPass);
  QCOMPARE(Find<QLabel>(*window, "Status")->text(), QString("Save complete"));
  QVERIFY(!QDir(root + "/MyRun").entryList(QDir::Files).isEmpty());
}

void ControllerTest::RunNameChecks() {
  struct Row {
    const char* name;
    QString typed;
    bool valid;
  };
  const Row rows[] = {
      {"blanks around", "  Run1  ", true}, {"blank inside", "My Run", false}, {"underscore", "run_1", false},
      {"hyphen", "Run-2", false},          {"not ASCII", "Été", false},       {"empty", "", false},
      {"blanks only", "   ", false},
  };
  FixtureCopy fixture("ui-small");
  for (const Row& row : rows) {
    auto window = MakeWindow();
    window->State().InputFolder.Set(fixture.InputFolder().toStdString());
    auto* field = Find<QLineEdit>(*window, "RunNameField");
    field->setText(row.typed);
    window->SaveButton_Action();  // the button is disabled before a scan
    window->PublishPendingTexts();
    const QString name(row.name);
    if (row.valid) {
      QVERIFY2(window->Own().ThreadState == "GoSave", qPrintable(name));
      QCOMPARE(window->Own().RunName, std::string("Run1"));
      QVERIFY(QDir(fixture.Root() + "/Run1").exists());
      continue;
    }
    QVERIFY2(window->Own().ThreadState != "GoSave", qPrintable(name));
    QCOMPARE(Find<QLabel>(*window, "Status")->text(), QString("Invalid RunName"));
    QCOMPARE(TextColor(field, QPalette::Text), QColor(Qt::red));
    // Any key typed into the field turns its text black again.
    QTest::keyClick(field, Qt::Key_End);
    QCOMPARE(TextColor(field, QPalette::Text), QColor(Qt::black));
  }
}

void ControllerTest::ExistingRunFolderWarnsOnce() {
  FixtureCopy fixture("ui-small");
  QVERIFY(QDir().mkpath(fixture.Root() + "/MyRun"));
  zfstest::WriteFile((fixture.Root() + "/MyRun/notes.txt").toStdString(), "a file of its own");
  auto window = MakeWindow();
  window->State().InputFolder.Set(fixture.InputFolder().toStdString());
  window->SaveButton_Action();
  window->PublishPendingTexts();
  QCOMPARE(Find<QLabel>(*window, "Status")->text(), QString("RunName files already exist"));
  QVERIFY(window->Own().ThreadState != "GoSave");
  QVERIFY(window->Own().UseOldRunName);
  // A key typed in between makes the next press warn again.
  QTest::keyClick(Find<QLineEdit>(*window, "RunNameField"), Qt::Key_End);
  window->SaveButton_Action();
  QVERIFY(window->Own().ThreadState != "GoSave");
  // The second press in a row goes ahead into the folder.
  window->SaveButton_Action();
  QCOMPARE(window->Own().ThreadState, std::string("GoSave"));
  QVERIFY(!window->Own().PreviewFlag);
  QCOMPARE(QString::fromStdString(window->Own().SaveFolder.string()), fixture.Root() + "/MyRun");
  // A character composed through an input method is a key typed as well.
  window->SaveButton_Action();
  QVERIFY(window->Own().UseOldRunName);
  QInputMethodEvent composed;
  composed.setCommitString("\u00e9");
  QApplication::sendEvent(Find<QLineEdit>(*window, "RunNameField"), &composed);
  QVERIFY(!window->Own().UseOldRunName);
  QCOMPARE(Find<QLineEdit>(*window, "RunNameField")->text(), QString("MyRun\u00e9"));
}

void ControllerTest::RunFolderThatCannotBeCreated() {
  auto window = MakeWindow();
  // Nothing can be made in /proc, whoever runs the test.
  window->State().InputFolder.Set("/proc/sys");
  window->SaveButton_Action();
  window->PublishPendingTexts();
  QCOMPARE(Find<QLabel>(*window, "Status")->text(), QString("Unable to create folder"));
  QVERIFY(window->Own().ThreadState != "GoSave");
  QCOMPARE(window->Own().RunName, std::string("MyRun"));
}

void ControllerTest::UnsafeRunFoldersAndAFullDiskAreRefusedInRed() {
  FixtureCopy fixture("ui-small");
  auto window = MakeWindow();
  QVERIFY(ScanFolder(*window, fixture.InputFolder()));
  QVERIFY(QDir().mkpath(fixture.Root() + "/elsewhere"));
  QVERIFY(QFile::link(fixture.Root() + "/elsewhere", fixture.Root() + "/LinkRun"));
  auto* field = Find<QLineEdit>(*window, "RunNameField");
  auto* status = Find<QLabel>(*window, "Status");
  struct Row {
    const char* name;
    QString run;
    QString text;
  };
  const Row rows[] = {
      {"run folder a link", "LinkRun", "RunName folder is a link"},
      {"run name equals the input folder's name", "input", "RunName is the input folder"},
  };
  for (const Row& row : rows) {
    field->setText(row.run);
    for (int press = 1; press <= 2; ++press) {  // refused at every press
      Click(*window, "SaveButton");
      window->ThreadTimer_Action();
      QVERIFY2(status->text() == row.text, row.name);
      QCOMPARE(TextColor(status), QColor(Qt::red));
      QVERIFY2(!window->SaveThreadRunning(), row.name);
      QVERIFY2(window->Own().ThreadState.empty(), row.name);
    }
  }
  QVERIFY(QDir(fixture.Root() + "/elsewhere").isEmpty());

  // Another save holds the folder: past the warning about an existing folder, refused at
  // every press until it lets go; from the accepted press on, this save holds it.
  QVERIFY(QDir().mkpath(fixture.Root() + "/BusyRun"));
  zfstest::WriteFile((fixture.Root() + "/BusyRun/notes.txt").toStdString(), "a file of its own");
  FolderHandle otherSave;
  QVERIFY(zfstest::ClaimAsAnotherSave(otherSave, (fixture.Root() + "/BusyRun").toStdString()) == LockOutcome::kTaken);
  field->setText("BusyRun");
  Click(*window, "SaveButton");
  window->ThreadTimer_Action();
  QCOMPARE(status->text(), QString("RunName files already exist"));
  for (int press = 1; press <= 2; ++press) {
    Click(*window, "SaveButton");
    window->ThreadTimer_Action();
    QCOMPARE(status->text(), QString("RunName folder in use by another save"));
    QCOMPARE(TextColor(status), QColor(Qt::red));
    QVERIFY(!window->SaveThreadRunning());
  }
  otherSave.Close();
  Click(*window, "SaveButton");
  QCOMPARE(window->Own().ThreadState, std::string("GoSave"));
  QVERIFY(zfstest::ClaimAsAnotherSave(otherSave, (fixture.Root() + "/BusyRun").toStdString()) == LockOutcome::kBusy);
  QVERIFY(TickUntilIdle(*window));
  QCOMPARE(status->text(), QString("Save complete"));
  QVERIFY(zfstest::ClaimAsAnotherSave(otherSave, (fixture.Root() + "/BusyRun").toStdString()) == LockOutcome::kTaken);
  otherSave.Close();

  field->setText("FullRun");
  {
    const FreeSpaceAnswer fullDisk(1000);
    Click(*window, "SaveButton");
    QVERIFY(window->Own().ThreadState != "GoSave");
    window->ThreadTimer_Action();
  }
  QCOMPARE(status->text(), QString("Not enough disk space"));
  QCOMPARE(TextColor(status), QColor(Qt::red));
  QVERIFY(!window->SaveThreadRunning());
  ExpectControls(*window, kIdleAfterPass);
  QVERIFY(!QDir(fixture.Root() + "/FullRun").exists());  // a save that cannot fit makes no folder
  // With room again the same press saves.
  Click(*window, "SaveButton");
  QVERIFY(TickUntilIdle(*window));
  QCOMPARE(status->text(), QString("Save complete"));
  QVERIFY(!QDir(fixture.Root() + "/FullRun").isEmpty());
  QVERIFY(zfstest::FilesOf(fixture.InputFolder().toStdString()) == zfstest::FilesOf(zfstest::DataFolder("ui-small")));
}

void ControllerTest::LastBinLeftOfFirstIsMovedAtSave() {
  FixtureCopy fixture("ui-small");
  auto window = MakeWindow();
  QVERIFY(ScanFolder(*window, fixture.InputFolder()));
  auto* start = Find<ScrollBar64>(*window, "StartScroll");
  auto* stop = Find<ScrollBar64>(*window, "StopScroll");
  start->SetPosition64(start->Minimum64() + 5);
  stop->SetPosition64(start->Minimum64() + 2);
  QCOMPARE(window->Own().StartTime, 0);  // moving a bar does not touch the times
  Click(*window, "PreviewButton");
  window->ThreadTimer_Action();
  QCOMPARE(stop->Position64(), start->Position64());
  QCOMPARE(window->Own().StartTime, start->Position64() * 60);
  QCOMPARE(window->Own().StopTime, window->Own().StartTime);
  QCOMPARE(Find<QLabel>(*window, "StopText")->text(), Find<QLabel>(*window, "StartText")->text());
  QVERIFY(TickUntilIdle(*window));
  QVERIFY(window->LogText().contains("\rOutput Bins: 1\r"));
}

void ControllerTest::LaterRequestReplacesAnEarlierOne() {
  FixtureCopy fixture("ui-small");
  auto window = MakeWindow();
  QVERIFY(ScanFolder(*window, fixture.InputFolder()));
  // Scan, then a valid Save before the tick: only the save starts.
  Click(*window, "ScanButton");
  Click(*window, "SaveButton");
  window->ThreadTimer_Action();
  QVERIFY(window->SaveThreadRunning() || window->Own().ThreadState == "WatchSave");
  QVERIFY(!window->ScanThreadRunning());
  QVERIFY(TickUntilIdle(*window));
  // A refused Save leaves the scan request standing.
  Click(*window, "ScanButton");
  Find<QLineEdit>(*window, "RunNameField")->setText("bad name");
  Click(*window, "SaveButton");
  window->ThreadTimer_Action();
  QCOMPARE(window->Own().ThreadState, std::string("WatchScan"));
  QVERIFY(TickUntilIdle(*window));
}

void ControllerTest::ScanIsRefusedWhileASaveRuns() {
  HeldPass held;
  QVERIFY(held.StartSave());
  auto& window = held.window;
  // Choosing the folder again enables Scan while the save runs; a scan request is refused.
  // The bin range of the running save stays as it started.
  const std::int64_t startTime = window->Own().StartTime;
  const std::int64_t stopTime = window->Own().StopTime;
  ChooseFolder(*window, held.fixture.InputFolder());
  QCOMPARE(window->Own().StartTime, startTime);
  QCOMPARE(window->Own().StopTime, stopTime);
  QVERIFY(Find<QPushButton>(*window, "ScanButton")->isEnabled());
  QVERIFY(!Find<QComboBox>(*window, "IntervalPopup")->isEnabled());
  Click(*window, "ScanButton");
  window->ThreadTimer_Action();
  window->PublishPendingTexts();
  QVERIFY(!window->ScanThreadRunning());
  QCOMPARE(Find<QLabel>(*window, "ScanStatus")->text(), QString("Save running"));
  QCOMPARE(TextColor(Find<QLabel>(*window, "ScanStatus")), QColor(Qt::red));
  QCOMPARE(window->Own().ThreadState, std::string("WatchSave"));
  ExpectButton(*window, "ScanButton", nullptr);
  ExpectButton(*window, "SaveButton", "Cancel");
  // The save goes on and its end restores the controls.
  held.open = true;
  QVERIFY(TickUntilIdle(*window));
  QCOMPARE(Find<QLabel>(*window, "Status")->text(), QString("Save complete"));
  ExpectButton(*window, "ScanButton", "Scan");
  // The folder chosen during the save is not scanned yet: Save waits for its scan.
  ExpectButton(*window, "SaveButton", nullptr);
  QCOMPARE(Find<QPushButton>(*window, "SaveButton")->text(), QString("Save"));
}

void ControllerTest::SaveIsRefusedWhileAScanRuns() {
  HeldPass held;
  QVERIFY(held.StartScan());
  auto& window = held.window;
  // The buttons are disabled during a scan; a request that reaches the tick anyway
  // is refused and the scan is watched on.
  window->PreviewButton_Action();
  window->ThreadTimer_Action();
  window->PublishPendingTexts();
  QVERIFY(!window->SaveThreadRunning());
  QCOMPARE(Find<QLabel>(*window, "Status")->text(), QString("Scan running"));
  QCOMPARE(window->Own().ThreadState, std::string("WatchScan"));
  held.open = true;
  QVERIFY(TickUntilIdle(*window));
  ExpectControls(*window, kIdleAfterPass);
  QCOMPARE(Find<QLabel>(*window, "ScanStatus")->text(), QString("Scan complete"));
}

// A folder chosen while a pass runs must not take away the way to cancel it: the Scan
// button stays the scan's Cancel, and a Scan press beside a save keeps the save's Cancel.
void ControllerTest::CancelsSurviveAFolderChosenMidPass() {
  HeldPass held;
  FixtureCopy empty("ui-no-monitors");
  QVERIFY(held.StartScan());
  auto& window = held.window;
  ChooseFolder(*window, empty.InputFolder());
  ExpectButton(*window, "ScanButton", "Cancel");
  Click(*window, "ScanButton");
  QVERIFY(TickUntilIdle(*window));
  QCOMPARE(Find<QLabel>(*window, "ScanStatus")->text(), QString("Scan cancel"));

  QVERIFY(held.StartSave());
  ChooseFolder(*window, held.fixture.InputFolder());
  QVERIFY(!window->State().ThreadKill);
  Click(*window, "SaveButton");  // Cancel, not yet seen by the held pass
  Click(*window, "ScanButton");
  QVERIFY(window->State().ThreadKill);
  QVERIFY(TickUntilIdle(*window));
  QCOMPARE(Find<QLabel>(*window, "Status")->text(), QString("Save cancel"));
}

void ControllerTest::QuitCancelsARunningPassFirst() {
  HeldPass held;
  const QuitCatcher quit;
  QVERIFY(held.StartScan());
  auto& window = held.window;
  Click(*window, "QuitButton");
  QVERIFY(!quit.status);
  QVERIFY(window->State().ThreadKill);
  QVERIFY(TickUntilIdle(*window));
  window->ThreadTimer_Action();
  QCOMPARE(Find<QLabel>(*window, "ScanStatus")->text(), QString("Scan cancel"));
  QVERIFY(window->LogText().endsWith("Scan cancel\r"));
  ExpectControls(*window, kIdleAfterPass);
  Click(*window, "QuitButton");
  QCOMPARE(quit.status, std::optional<int>(0));
}

void ControllerTest::ClosingDuringAPassCancelsIt() {
  HeldPass held;
  QVERIFY(held.StartSave());
  auto& window = held.window;
  QVERIFY(window->close());
  QVERIFY(!window->SaveThreadRunning());
  window->PublishPendingTexts();
  QVERIFY(window->LogText().endsWith("Save cancel\r"));
  window.reset();  // and the window goes without waiting on anything
}

// The status lines keep their texts; the reason follows the monitor's line in the log, and
// a save that failed before creating a file leaves no run folder behind.
void ControllerTest::FailuresLogWhichFileAndWhy() {
  FixtureCopy fixture("ui-small");
  auto window = MakeWindow();
  QVERIFY(ScanFolder(*window, fixture.InputFolder()));
  const QString monitor1 = fixture.InputFolder() + "/Monitor1.txt";
  QVERIFY(QFile::remove(monitor1));
  QCOMPARE(mkfifo(monitor1.toLocal8Bit().constData(), 0600), 0);
  const QString reason = "cannot open " + monitor1 + ": not a regular file but a FIFO\r";

  Click(*window, "SaveButton");
  QVERIFY(TickUntilIdle(*window));
  QCOMPARE(Find<QLabel>(*window, "Status")->text(), QString("Save error"));
  QVERIFY2(window->LogText().endsWith("Ignored\rSave error\r" + reason), qPrintable(window->LogText().right(200)));
  QVERIFY(!QDir(fixture.Root() + "/MyRun").exists());

  Click(*window, "ScanButton");
  QVERIFY(TickUntilIdle(*window));
  QCOMPARE(Find<QLabel>(*window, "ScanStatus")->text(), QString("Scan error"));
  QVERIFY2(window->LogText().endsWith("\rM1:  Scan error\r" + reason), qPrintable(window->LogText().right(200)));
}

// The window's run names are short, but the type tag in the file names may be long.
void ControllerTest::RunNameTooLongForTheFileSystem() {
  const zfstest::TempFolder scratch("long-type");
  const QString root = QString::fromStdString(scratch.Path().string());
  QVERIFY(QDir().mkpath(root + "/input"));
  const std::string longType(250, 'T');
  zfstest::WriteFile(scratch.Path() / "input" / "Monitor1.txt",
                     zfstest::MonitorLine({"1", "12 Mar 15", "00:01:00", "1", "0", "0", "0", longType, "0", "0"},
                                          zfstest::EveryChannel(1)) +
                         "\r\n");
  auto window = MakeWindow();
  QVERIFY(ScanFolder(*window, root + "/input"));
  Click(*window, "SaveButton");
  window->PublishPendingTexts();
  QCOMPARE(Find<QLabel>(*window, "Status")->text(), QString("RunName too long"));
  QCOMPARE(TextColor(Find<QLineEdit>(*window, "RunNameField"), QPalette::Text), QColor(Qt::red));
  QVERIFY(window->Own().ThreadState != "GoSave");
  QCOMPARE(QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"input"});
}

namespace {

// Save, Preview and the bin range, which wait for a scan of the folder chosen last.
void ExpectSaveControls(MainWindow& window, bool enabled) {
  for (const char* name : {"SaveButton", "PreviewButton", "StartScroll", "StopScroll"}) {
    QVERIFY2(Find<QWidget>(window, name)->isEnabled() == enabled, name);
  }
}

// A folder input/ in a scratch folder whose Monitor1.txt holds two readings of one type.
QString TypedFolder(const zfstest::TempFolder& scratch, const std::string& type) {
  const QString root = QString::fromStdString(scratch.Path().string());
  QDir().mkpath(root + "/input");
  std::string text;
  for (const char* time : {"00:01:00", "00:02:00"}) {
    text += zfstest::MonitorLine({"1", "12 Mar 15", time, "1", "0", "0", "0", type, "0", "0"},
                                 zfstest::EveryChannel(1)) +
            "\r\n";
  }
  zfstest::WriteFile(scratch.Path() / "input" / "Monitor1.txt", text);
  return root + "/input";
}

}  // namespace

// Scanning one folder and then choosing another must not let Save write the new folder
// with the old folder's span: Save, Preview and the bin range wait for the new scan, also
// when the folder was chosen while a scan ran.
void ControllerTest::SaveWaitsForAScanOfANewlyChosenFolder() {
  FixtureCopy first("ui-small");
  FixtureCopy second("ui-one-type");
  auto window = MakeWindow();
  QVERIFY(ScanFolder(*window, first.InputFolder()));
  ExpectSaveControls(*window, true);

  ChooseFolder(*window, second.InputFolder());
  ExpectSaveControls(*window, false);
  ExpectButton(*window, "ScanButton", "Scan");
  Click(*window, "SaveButton");
  Click(*window, "PreviewButton");
  QVERIFY(TickUntilIdle(*window));
  QVERIFY(!window->SaveThreadRunning());
  QVERIFY(!QDir(second.Root() + "/MyRun").exists());

  Click(*window, "ScanButton");
  QVERIFY(TickUntilIdle(*window));
  ExpectSaveControls(*window, true);

  // A folder chosen while a scan runs: the scan's end does not bring Save back.
  HeldPass held;
  QVERIFY(held.StartScan());
  ChooseFolder(*held.window, second.InputFolder());
  held.open = true;
  QVERIFY(TickUntilIdle(*held.window));
  ExpectSaveControls(*held.window, false);
  held.window->PassTestHooks().afterScanLine = nullptr;
  Click(*held.window, "ScanButton");
  QVERIFY(TickUntilIdle(*held.window));
  ExpectSaveControls(*held.window, true);
}

// A type text from the files that cannot stand in a file name: Save is refused before the
// run folder is made, a preview shows the names escaped, and left out of the names the
// type saves.
void ControllerTest::TypeTextsUnfitForNamesAreRefusedAndShownEscaped() {
  const zfstest::TempFolder scratch("unfit-type");
  const QString input = TypedFolder(scratch, "Ct\x1b[2J");
  const QString root = QString::fromStdString(scratch.Path().string());
  auto window = MakeWindow();
  QVERIFY(ScanFolder(*window, input));
  Click(*window, "SaveButton");
  window->PublishPendingTexts();
  QCOMPARE(Find<QLabel>(*window, "Status")->text(), QString("Data type unfit for file names"));
  QCOMPARE(TextColor(Find<QLabel>(*window, "Status")), QColor(Qt::red));
  QVERIFY(window->Own().ThreadState != "GoSave");
  QCOMPARE(QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"input"});

  Click(*window, "PreviewButton");
  QVERIFY(TickUntilIdle(*window));
  QVERIFY2(window->LogText().contains("\rCt\\x1b[2JM001:  R=2    E=0"), qPrintable(window->LogText().right(300)));
  QVERIFY(!window->LogText().contains(QChar(0x1b)));

  Find<QCheckBox>(*window, "DataTypeInFileNameCheckBox")->setChecked(false);
  Click(*window, "SaveButton");
  QVERIFY(TickUntilIdle(*window));
  QCOMPARE(Find<QLabel>(*window, "Status")->text(), QString("Save complete"));
  QCOMPARE(QDir(root + "/MyRun").entryList(QDir::Files), (QStringList{"MyRunM001.txt"}));
}

QTEST_MAIN(ControllerTest)
#include "controller_test.moc"
