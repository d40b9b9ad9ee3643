#include "ui/main_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include "app_version.h"
#include "ui/arrow_rectangle.h"
#include "ui/display_text.h"
#include "ui/scroll_bar64.h"

std::function<QString(QWidget*, const QString&)> MainWindow::FolderDialog = [](QWidget* parent,
                                                                               const QString& startFolder) {
  // The program keeps no settings and no recently used folders. A desktop's own dialog
  // (GTK's on GNOME) records the chosen folder in the user's recent files and settings, so
  // the toolkit's own dialog is used. The option alone is not enough: the toolkit builds
  // the desktop's dialog before it reads the options, and that alone writes to the user's
  // home folder; the application-wide setting keeps it from being built at all. The
  // toolkit's dialog keeps its history in a settings file of the user's, which goes to a
  // scratch folder that is removed with it.
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
  const QTemporaryDir scratch;
  if (scratch.isValid()) {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, scratch.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, scratch.path());
  }
  return QFileDialog::getExistingDirectory(parent, "Select Input Data Folder", startFolder,
                                           QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
};

FreeSpaceQuery MainWindow::FreeSpace = FreeBytesOnDisk;

std::function<void(int)> MainWindow::QuitApplication = [](int status) { QCoreApplication::exit(status); };

std::function<QString()> MainWindow::ApplicationFolder = [] { return QCoreApplication::applicationDirPath(); };

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
  BuildWindow();
  RunOpeningHandlers();
  Event_Open();
  ThreadTimer->start();
}

MainWindow::~MainWindow() {
  state_.ThreadKill = true;
  ScanThread.Wait();
  SaveThread.Wait();
}

void MainWindow::RunOpeningHandlers() {
  IntervalPopup_Open();
  MinPopup_Open();
  MaxPopup_Open();
  SaveStatus_Open();
  ScanStatus_Open();
  VersionText_Open();
  VerifyCheck_Open();
  LogField_Open();
  RunNameField_Open();
}

void MainWindow::Event_Open() {
  OpenRunState(state_, "\r");
  InitializeLogField();
  StartText->setText(LabelText(ShowScrollDate(0)));
  StopText->setText(LabelText(ShowScrollDate(0)));
}

void MainWindow::VersionText_Open() {
  VersionText->setText(
      LabelText(QString("v%1.%2.%3\r  Quillora Inc").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionPatch)));
}

void MainWindow::ScanStatus_Open() { ScanStatus->setText(QString()); }

void MainWindow::SaveStatus_Open() { Status->setText(QString()); }

void MainWindow::LogField_Open() {}

void MainWindow::closeEvent(QCloseEvent* event) {
  // A pass still running is cancelled and waited for, so its files are closed before the
  // program ends; a pass stops within one line or one bin.
  if (ScanThread.IsRunning() || SaveThread.IsRunning()) {
    state_.ThreadKill = true;
  }
  ScanThread.Wait();
  SaveThread.Wait();
  ThreadTimer->stop();
  event->accept();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == RunNameField && event->type() == QEvent::KeyPress) {
    return RunNameField_KeyDown(static_cast<QKeyEvent*>(event)->key());
  }
  // A character composed through an input method (a dead key, a compose sequence) reaches
  // the field without a key press of its own; it is a key typed all the same.
  if (watched == RunNameField && event->type() == QEvent::InputMethod &&
      !static_cast<QInputMethodEvent*>(event)->commitString().isEmpty()) {
    return RunNameField_KeyDown(0);
  }
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::ConnectHandlers() {
  connect(ThreadTimer, &QTimer::timeout, this, &MainWindow::ThreadTimer_Action);
  connect(InputButton, &QPushButton::pressed, this, &MainWindow::InputButton_MouseDown);
  connect(ScanButton, &QPushButton::clicked, this, &MainWindow::ScanButton_Action);
  connect(SaveButton, &QPushButton::clicked, this, &MainWindow::SaveButton_Action);
  connect(PreviewButton, &QPushButton::clicked, this, &MainWindow::PreviewButton_Action);
  connect(ReportButton, &QPushButton::clicked, this, &MainWindow::ReportButton_Action);
  connect(QuitButton, &QPushButton::clicked, this, &MainWindow::QuitButton_Action);
  connect(SaveLogButton, &QPushButton::clicked, this, &MainWindow::SaveLogButton_Action);
  connect(ClearLogButton, &QPushButton::clicked, this, &MainWindow::ClearLogButton_Action);
  connect(VerifyCheck, &QCheckBox::clicked, this, &MainWindow::VerifyCheck_Action);
  connect(ChannelCheckBox, &QCheckBox::clicked, this, &MainWindow::ChannelCheckBox_Action);
  connect(MaxPopup, &QComboBox::currentIndexChanged, this, &MainWindow::MaxPopup_Change);
  connect(IntervalPopup, &QComboBox::currentIndexChanged, this, &MainWindow::IntervalPopup_Change);
  connect(StartScroll, &ScrollBar64::ValueChanged64, this, &MainWindow::StartScroll_ValueChanged);
  connect(StopScroll, &ScrollBar64::ValueChanged64, this, &MainWindow::StopScroll_ValueChanged);
  // A choice from code changes the index; a user's choice of the row already selected
  // only activates it. Handling a choice twice changes nothing more.
  connect(OutputTypePopup, &QComboBox::currentIndexChanged, this, &MainWindow::OutputTypePopup_Change);
  connect(OutputTypePopup, &QComboBox::activated, this, &MainWindow::OutputTypePopup_Change);
  RunNameField->installEventFilter(this);
}

void MainWindow::ConnectRectangles() {
  for (ArrowRectangle* r : rectangles_[kStartDown]) {
    connect(r, &ArrowRectangle::MouseDown, this, &MainWindow::StartRectangleDown_MouseDown);
    connect(r, &ArrowRectangle::MouseUp, this, &MainWindow::StartRectangleDown_MouseUp);
  }
  for (ArrowRectangle* r : rectangles_[kStartUp]) {
    connect(r, &ArrowRectangle::MouseDown, this, &MainWindow::StartRectangleUp_MouseDown);
    connect(r, &ArrowRectangle::MouseUp, this, &MainWindow::StartRectangleUp_MouseUp);
  }
  for (ArrowRectangle* r : rectangles_[kStopDown]) {
    connect(r, &ArrowRectangle::MouseDown, this, &MainWindow::StopRectangleDown_MouseDown);
    connect(r, &ArrowRectangle::MouseUp, this, &MainWindow::StopRectangleDown_MouseUp);
  }
  for (ArrowRectangle* r : rectangles_[kStopUp]) {
    connect(r, &ArrowRectangle::MouseDown, this, &MainWindow::StopRectangleUp_MouseDown);
    connect(r, &ArrowRectangle::MouseUp, this, &MainWindow::StopRectangleUp_MouseUp);
  }
}
