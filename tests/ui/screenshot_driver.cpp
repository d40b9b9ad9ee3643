// Developer tool behind scripts/screenshot.sh: opens the window, chooses a folder through
// the folder dialog hook, scans it, and writes a picture of the window. Not a user
// program: the window itself takes no arguments.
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
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s DATA_FOLDER OUTPUT.png\n", argv[0]);
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const QString output = QString::fromLocal8Bit(argv[2]);
  MainWindow window;
  window.show();
  MainWindow::FolderDialog = [folder](QWidget*, const QString&) { return folder; };
  int status = 1;
  QTimer::singleShot(300, &window, [&] {
    window.InputButton_MouseDown();
    window.findChild<QPushButton*>("ScanButton")->click();
  });
  auto* poll = new QTimer(&window);
  QObject::connect(poll, &QTimer::timeout, &window, [&] {
    if (window.State().ThreadState != "" || window.ScanThreadRunning()) return;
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
