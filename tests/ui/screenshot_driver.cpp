// Developer tool behind scripts/screenshot.sh: opens the window, chooses a folder through
// the folder dialog hook, scans it (and with --report then writes its report, opening no
// browser), and writes a picture of the window. Not a user program: the window itself
// takes no arguments.
#include <QApplication>
#include <QCheckBox>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <cstdio>

#include "ui/main_window.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  const bool report = argc == 4 && QString(argv[3]) == "--report";
  if (argc != 3 && !report) {
    std::fprintf(stderr, "usage: %s DATA_FOLDER OUTPUT.png [--report]\n", argv[0]);
    return 2;
  }
  MainWindow::OpenInBrowser = [](const QString&) { return true; };
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const QString output = QString::fromLocal8Bit(argv[2]);
  MainWindow window;
  window.show();
  MainWindow::FolderDialog = [folder](QWidget*, const QString&) { return folder; };
  int status = 1;
  bool reported = !report;
  QTimer::singleShot(300, &window, [&] {
    window.InputButton_MouseDown();
    window.findChild<QPushButton*>("ScanButton")->click();
  });
  auto* poll = new QTimer(&window);
  QObject::connect(poll, &QTimer::timeout, &window, [&] {
    if (window.Own().ThreadState != "" || window.ScanThreadRunning()) return;
    if (!reported) {
      reported = true;
      window.findChild<QPushButton*>("ReportButton")->click();
      return;
    }
    poll->stop();
    // One more tick has published the last texts; give the screen a moment to paint.
    QTimer::singleShot(500, &window, [&] {
      const QPixmap shot = window.screen()->grabWindow(0, window.frameGeometry().x(), window.frameGeometry().y(),
                                                       window.frameGeometry().width(), window.frameGeometry().height());
      status = shot.save(output) ? 0 : 1;
      app.quit();
    });
  });
  QTimer::singleShot(600, poll, [poll] { poll->start(100); });
  app.exec();
  return status;
}
