#include <QApplication>

#include "app_version.h"
#include "ui/main_window.h"

// Names the application and its version, shows the one window and runs the event loop until it
// exits.
int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  app.setApplicationName("ZUP File Scan");
  app.setApplicationVersion(kVersionText);
  MainWindow window;
  window.show();
  return app.exec();
}
