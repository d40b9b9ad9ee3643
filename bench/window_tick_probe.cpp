// zfs-window-tick-probe DIR: opens the window, scans DIR (Verify Data off) and saves it
// with the proposed bin length, and reports the intervals between the controller's ticks
// while each pass runs. The window must stay responsive: a tick is due every 100 ms.
// The run folder is made in a scratch folder beside a link to DIR, never beside DIR.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "ui/main_window.h"

namespace {

using Clock = std::chrono::steady_clock;

struct TickLog {
  std::vector<double> gapsMs;
  Clock::time_point last{};
  bool running = false;

  void Tick(bool passRunning) {
    const Clock::time_point now = Clock::now();
    if (passRunning && running) {
      gapsMs.push_back(std::chrono::duration<double, std::milli>(now - last).count());
    }
    running = passRunning;
    last = now;
  }

  void Report(const char* pass) const {
    if (gapsMs.empty()) {
      std::printf("%s: no tick while the pass ran\n", pass);
      return;
    }
    std::vector<double> sorted = gapsMs;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0;
    for (double gap : sorted) sum += gap;
    std::printf("%s: %zu ticks, interval mean %.1f ms, p99 %.1f ms, max %.1f ms\n", pass, sorted.size(),
                sum / static_cast<double>(sorted.size()), sorted[sorted.size() * 99 / 100], sorted.back());
  }
};

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DATA_FOLDER\n", argv[0]);
    return 2;
  }
  QTemporaryDir scratch;
  const QString input = scratch.path() + "/input";
  if (!QFile::link(QDir(QString::fromLocal8Bit(argv[1])).absolutePath(), input)) {
    std::fprintf(stderr, "cannot link the data folder into %s\n", qPrintable(scratch.path()));
    return 1;
  }
  MainWindow window;
  window.show();
  MainWindow::FolderDialog = [input](QWidget*, const QString&) { return input; };
  TickLog scanTicks;
  TickLog saveTicks;
  auto* timer = window.findChild<QTimer*>("ThreadTimer");
  enum { kScanning, kSaving, kDone } step = kScanning;
  QObject::connect(timer, &QTimer::timeout, &window, [&] {
    scanTicks.Tick(window.ScanThreadRunning());
    saveTicks.Tick(window.SaveThreadRunning());
    const bool idle = window.Own().ThreadState.empty() && !window.ScanThreadRunning() && !window.SaveThreadRunning();
    if (!idle) return;
    if (step == kScanning) {
      step = kSaving;
      window.findChild<QLineEdit*>("RunNameField")->setText("TickProbe");
      window.findChild<QPushButton*>("SaveButton")->click();
    } else if (step == kSaving) {
      step = kDone;
      scanTicks.Report("scan");
      saveTicks.Report("save");
      QString log = window.LogText();
      std::printf("%s", qPrintable(log.mid(log.lastIndexOf("\r\r")).replace('\r', '\n')));
      app.quit();
    }
  });
  QTimer::singleShot(0, &window, [&] {
    window.InputButton_MouseDown();
    window.findChild<QCheckBox*>("VerifyCheck")->click();
    window.findChild<QPushButton*>("ScanButton")->click();
  });
  return app.exec();
}
