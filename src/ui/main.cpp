#include <QApplication>

#include "ui/main_window.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  app.setApplicationName("ZUP File Scan");
  app.setApplicationVersion("1.14.0");
  MainWindow window;
  window.show();
  return app.exec();
}
