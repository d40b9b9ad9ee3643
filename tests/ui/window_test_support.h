#pragma once

// Helpers shared by the window tests: finding controls by name, answering the folder
// dialog and catching a quit (each undone when the test step ends, also when it fails),
// copying a fixture folder to a scratch place, and driving the tick until a pass has ended.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

#include "support/temp_folder.h"
#include "support/test_folders.h"
#include "ui/arrow_rectangle.h"
#include "ui/main_window.h"
#include "ui/scroll_bar64.h"

namespace window_test {

template <typename T>
T* Find(MainWindow& window, const QString& name) {
  T* control = window.findChild<T*>(name);
  if (control == nullptr) {
    qFatal("no control named %s", qPrintable(name));
  }
  return control;
}

// A window whose tick does not run by itself: the tests call ThreadTimer_Action().
inline std::unique_ptr<MainWindow> MakeWindow() {
  auto window = std::make_unique<MainWindow>();
  Find<QTimer>(*window, "ThreadTimer")->stop();
  window->show();
  if (!QTest::qWaitForWindowExposed(window.get())) {
    qWarning("the window was not exposed");
  }
  return window;
}

// The label's text with its shown line breaks turned back into carriage returns.
inline QString StoredText(QLabel* label) {
  QString text = label->text();
  return text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
}

// While it lives, one of the window's replaceable functions (MainWindow::FolderDialog,
// FreeSpace, QuitApplication, ApplicationFolder) is the one given; the one before is back
// when it goes, also when a failed check ends the test step early.
template <typename Seam>
class ScopedOverride {
 public:
  ScopedOverride(Seam& seam, Seam replacement) : seam_(seam), previous_(std::move(seam)) {
    seam_ = std::move(replacement);
  }
  ~ScopedOverride() { seam_ = std::move(previous_); }
  ScopedOverride(const ScopedOverride&) = delete;
  ScopedOverride& operator=(const ScopedOverride&) = delete;

 private:
  Seam& seam_;
  Seam previous_;
};

// While it lives, the folder dialog answers with folder (empty: the user cancels) instead
// of opening, and counts the questions.
class FolderDialogAnswer {
 public:
  explicit FolderDialogAnswer(const QString& folder)
      : override_(MainWindow::FolderDialog, [this, folder](QWidget*, const QString& start) {
          ++asked;
          startFolder = start;
          return folder;
        }) {}

  int asked = 0;
  QString startFolder;  // where the dialog would have opened, at the last question

 private:
  ScopedOverride<decltype(MainWindow::FolderDialog)> override_;
};

// While it lives, a quit records its exit status instead of ending the application.
class QuitCatcher {
 public:
  QuitCatcher() : override_(MainWindow::QuitApplication, [this](int exitStatus) { status = exitStatus; }) {}

  std::optional<int> status;

 private:
  ScopedOverride<decltype(MainWindow::QuitApplication)> override_;
};

// While it lives, the window finds the given free bytes on every disk, as on a full one.
class FreeSpaceAnswer {
 public:
  explicit FreeSpaceAnswer(std::uint64_t bytes)
      : override_(MainWindow::FreeSpace,
                  [bytes](const std::filesystem::path&) { return std::optional<std::uint64_t>(bytes); }) {}

 private:
  ScopedOverride<FreeSpaceQuery> override_;
};

// A scratch folder holding a copy of a fixture folder as <scratch>/input, so that run
// folders made beside it never land in the source tree.
class FixtureCopy {
 public:
  explicit FixtureCopy(const QString& fixture) : workspace_(zfstest::DataFolder(fixture.toStdString())) {}
  QString Root() const { return QString::fromStdString(workspace_.Root().string()); }
  QString InputFolder() const { return QString::fromStdString(workspace_.Input().string()); }

 private:
  zfstest::Workspace workspace_;
};

inline void ChooseFolder(MainWindow& window, const QString& folder) {
  const FolderDialogAnswer answer(folder);
  QTest::mousePress(Find<QPushButton>(window, "InputButton"), Qt::LeftButton);
  QTest::mouseRelease(Find<QPushButton>(window, "InputButton"), Qt::LeftButton);
  window.ThreadTimer_Action();
}

// Ticks until the controller is idle again (the pass has ended and its results are taken
// over) and its last texts are shown. Fails the test when that takes longer than a minute.
inline bool TickUntilIdle(MainWindow& window) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  for (;;) {
    window.ThreadTimer_Action();
    const std::string& state = window.Own().ThreadState;
    if (state != "GoScan" && state != "WatchScan" && state != "GoSave" && state != "WatchSave" && state != "GoReport" &&
        state != "WatchReport") {
      // The pass may have ended between this tick's publishing and its state step; one
      // more tick shows what it wrote last, as the running window does a tick later.
      window.ThreadTimer_Action();
      return true;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// Chooses a folder and scans it as the user does, ticking until the scan's results are
// shown. False when the scan does not end within a minute.
inline bool ScanFolder(MainWindow& window, const QString& folder) {
  ChooseFolder(window, folder);
  QTest::mouseClick(Find<QPushButton>(window, "ScanButton"), Qt::LeftButton);
  return TickUntilIdle(window);
}

// A control's place in the window's content area.
inline QRect PlaceOf(MainWindow& window, QWidget* control) {
  return QRect(control->mapTo(window.centralWidget(), QPoint(0, 0)), control->size());
}

// A choice as the user makes it: open the popup's list and click the row.
inline void ChooseOutputTypeRow(MainWindow& window, int row) {
  auto* popup = Find<QComboBox>(window, "OutputTypePopup");
  popup->showPopup();
  QAbstractItemView* list = popup->view();
  const QRect place = list->visualRect(list->model()->index(row, 0));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
  if (list->isVisible()) {
    qFatal("the list did not close");
  }
}

inline void Click(MainWindow& window, const char* buttonName) {
  QTest::mouseClick(Find<QPushButton>(window, buttonName), Qt::LeftButton);
}

}  // namespace window_test
