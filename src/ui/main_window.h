#pragma once

#include <QMainWindow>
#include <QString>
#include <array>
#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "control/output_type_marks.h"
#include "control/run_controls.h"
#include "control/save_space.h"
#include "run/bin_range.h"
#include "run/pass_signals.h"
#include "run/run_state.h"
#include "save/save_plan.h"
#include "scan/scan_pass.h"
#include "ui/anchored_area.h"
#include "ui/pass_thread.h"
#include "ui/window_state.h"

class ArrowRectangle;
struct PassEnd;
struct SaveSettings;
struct SaveStart;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class ScrollBar64;

// The one window of the program. It owns the run state it shares with a running pass, its
// own state, the two pass threads and the controller tick, and carries every handler of
// the controls. Controls are reached by
// their object names ("InputButton", "MinPopup", "StartScroll", "LogField", ...); the
// members of an arrow rectangle set are named after the set and their index
// ("StartRectangleUp0" to "StartRectangleUp3"). Passes never touch a control: they write
// the run state's pending texts, which the tick publishes.
class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // Asks the user for the input folder, starting at startFolder; returns the folder's
  // path, or an empty text when the user cancels. Tests replace it to answer instead.
  static std::function<QString(QWidget* parent, const QString& startFolder)> FolderDialog;

  // Asks for the free bytes on the run folder's file system before a save starts. Tests
  // replace it to stand for a full disk.
  static FreeSpaceQuery FreeSpace;

  // Asks the application to quit with an exit status when Quit finds no pass running.
  static std::function<void(int status)> QuitApplication;

  // Opens a written report page in the desktop's browser; false when no browser could be
  // opened. Tests replace it to see the page instead.
  static std::function<bool(const QString& page)> OpenInBrowser;

  // The folder that holds the application. Save Log appends there only when it lies in
  // the build folder (an installed program logs to the user's data folder). Tests point it
  // elsewhere.
  static std::function<QString()> ApplicationFolder;

  explicit MainWindow(QWidget* parent = nullptr);
  // Cancels a running pass and waits for its thread.
  ~MainWindow() override;

  // What the tick shares with a running pass.
  RunState& State() { return state_; }
  // What the window keeps for itself.
  WindowState& Own() { return own_; }
  // Where tests step into the passes this window runs; empty in normal use. Set only while
  // no pass runs.
  PassHooks& PassTestHooks() { return passHooks_; }
  // The log as stored: lines ended by a carriage return. The log area shows the same text.
  const QString& LogText() const { return logText_; }
  bool ScanThreadRunning() const { return ScanThread.IsRunning(); }
  bool SaveThreadRunning() const { return SaveThread.IsRunning(); }

 public slots:
  // The controller tick: publish pending texts, one state step, the arrow repeat.
  void ThreadTimer_Action();
  void PublishPendingTexts();
  void InitializeLogField();

  void ScanButton_Action();
  void SaveButton_Action();
  void PreviewButton_Action();
  void ReportButton_Action();
  void QuitButton_Action();
  void SaveLogButton_Action();
  void ClearLogButton_Action();

  void InputButton_MouseDown();
  void VerifyCheck_Action();
  void ChannelCheckBox_Action();
  void MaxPopup_Change();
  // Runs for every key typed into the run name field; true would swallow the key.
  bool RunNameField_KeyDown(int key);

  void IntervalPopup_Change();
  void SetScrollLimits();
  void ShowScrollLimits(const ScrollLimits& limits);
  void StartScroll_ValueChanged();
  void StopScroll_ValueChanged();
  void BumpArrow(bool start, bool up, qint64 index);
  bool StartRectangleDown_MouseDown(int index);
  bool StartRectangleUp_MouseDown(int index);
  bool StopRectangleDown_MouseDown(int index);
  bool StopRectangleUp_MouseDown(int index);
  void StartRectangleDown_MouseUp(int index);
  void StartRectangleUp_MouseUp(int index);
  void StopRectangleDown_MouseUp(int index);
  void StopRectangleUp_MouseUp(int index);

  void FillOutputTypePopup(const OutputTypeRows& offer);
  // The types the popup marks, in row order: what a save starts with.
  std::vector<std::string> MarkedOutputTypes() const;
  void OutputTypePopup_Change();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum RectangleSet { kStartDown, kStartUp, kStopDown, kStopUp };
  // A status line shows a text too wide for it with its middle left out (StatusLabel).
  enum LabelKind { kPlainLabel, kStatusLine };

  // Building (main_window_build.cpp), in the order the controls are made.
  void BuildWindow();
  void BuildRunControls();
  void BuildRangeControls();
  void BuildOutputControls();
  void BuildLogControls();
  void BuildRectangleSets();
  void ConnectHandlers();
  void ConnectRectangles();
  void SetFocusOrder();
  QLabel* MakeLabel(const char* name, const QString& text, const QRect& place, Qt::Alignment alignment,
                    Anchors anchors = {}, LabelKind kind = kPlainLabel);
  QPushButton* MakeButton(const char* name, const QString& text, const QRect& place, bool enabled,
                          Anchors anchors = {});
  QComboBox* MakePopup(const char* name, const QRect& place, bool enabled);
  QCheckBox* MakeCheckBox(const char* name, const QString& text, const QRect& place, bool ticked, Anchors anchors = {});

  // Opening (main_window.cpp).
  void RunOpeningHandlers();
  void Event_Open();
  void VersionText_Open();
  void ScanStatus_Open();
  void SaveStatus_Open();
  void LogField_Open();
  void IntervalPopup_Open();
  void MinPopup_Open();
  void MaxPopup_Open();
  void VerifyCheck_Open();
  void RunNameField_Open();
  void FillMonitorPopup(QComboBox* popup);
  void SetRunNameTextColour(const QColor& colour);

  // Controller states (controller.cpp).
  void GoScan();
  void WatchScan();
  void GoSave();
  void WatchSave();
  SaveSettings CopySaveSettings();
  void RepeatBumpArrow();
  void ReadMonitorRange();
  void NoteScannedFiles();
  void ApplyRunControls();
  void ScanThread_Run();
  void SaveThread_Run();
  void RefuseRunName(const char* statusText);
  void RefuseSaveStart(const SaveStart& start);
  // Which file failed and why, on the log line after the one that ends a failed pass
  // ("Scan error", "Save error", "Report error").
  void LogPassFailure(const PassEnd& end);

  // The Report button (report_button.cpp).
  void GoReport();
  void WatchReport();
  void ReportThread_Run();
  void WriteReportEnd(const PassEnd& end);
  void SetReportScanSideEnabled(bool enabled);

  // Bin range helpers (bin_range.cpp).
  QString ShowScrollDate(qint64 position) const;
  void PressRectangle(RectangleSet set, int index);
  void ReleaseRectangle(RectangleSet set, int index);

  // Log helpers (run_log.cpp).
  void AppendToLog(const QString& text);
  void ShowStatus(QLabel* label, const std::string& text, std::uint32_t color);

  RunState state_;
  WindowState own_;
  PassHooks passHooks_;
  ScanRequest scanRequest_;  // the request of the scan in hand
  // The plan of the save in hand: made by the accepted Save press, or as a preview starts.
  SavePlan savePlan_;
  // savePlan_ is the accepted Save press's, not yet started. Its run folder stays claimed
  // from the press until the save ends.
  bool savePlanPressed_ = false;
  // What the enabling of Save, Preview, Report and the bin range bars depends on.
  RunControlTracker runControls_;
  // The folder chosen last holds monitor files: the scan side comes back after a report.
  bool folderHasMonitors_ = false;
  // The files the last scan set out to read, by monitor.
  std::vector<std::pair<int, std::filesystem::path>> scannedFiles_;
  std::filesystem::path reportPage_;  // where the report in hand goes
  std::atomic<bool> reportWritten_{false};
  QString logText_;
  PassThread ScanThread;
  PassThread SaveThread;

  AnchoredArea* area_ = nullptr;
  QGroupBox* StartBox = nullptr;
  QLabel* StartText = nullptr;
  QPushButton* InputButton = nullptr;
  QPushButton* QuitButton = nullptr;
  QLabel* OutputTypeLabel = nullptr;
  QComboBox* OutputTypePopup = nullptr;
  QPushButton* SaveButton = nullptr;
  QPushButton* ScanButton = nullptr;
  QLabel* RangeLabel = nullptr;
  QLabel* IntervalLabel = nullptr;
  QComboBox* IntervalPopup = nullptr;
  QLabel* ExtraLabel = nullptr;
  QComboBox* ExtraPopup = nullptr;
  QComboBox* MinPopup = nullptr;
  QLabel* ToLabel = nullptr;
  QComboBox* MaxPopup = nullptr;
  QLabel* Status = nullptr;
  ScrollBar64* StartScroll = nullptr;
  QPushButton* ClearLogButton = nullptr;
  QGroupBox* StopBox = nullptr;
  QLabel* StopText = nullptr;
  ScrollBar64* StopScroll = nullptr;
  QLabel* ScanStatus = nullptr;
  QLabel* VersionText = nullptr;
  QPushButton* SaveLogButton = nullptr;
  QLabel* RunNameLabel = nullptr;
  QLabel* SaveBinCount = nullptr;
  QLabel* SaveBinCountLabel = nullptr;
  QLabel* ScanRdgCountText = nullptr;
  QLabel* ScanRdgCountLabel = nullptr;
  QPushButton* PreviewButton = nullptr;
  QPushButton* ReportButton = nullptr;
  QCheckBox* VerifyCheck = nullptr;
  QFrame* HorizLine = nullptr;
  QPlainTextEdit* LogField = nullptr;
  QLineEdit* RunNameField = nullptr;
  QTimer* ThreadTimer = nullptr;
  QCheckBox* ChannelCheckBox = nullptr;
  QCheckBox* Col8AsDataTypeCheckBox = nullptr;
  std::array<std::array<ArrowRectangle*, 4>, 4> rectangles_{};
  QCheckBox* DataTypeInFileNameCheckBox = nullptr;
};
