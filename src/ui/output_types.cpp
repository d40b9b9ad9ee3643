// Output type selection: offering the scanned types, marking them, collecting the marks.
#include <QComboBox>

#include "ui/main_window.h"

void MainWindow::FillOutputTypePopup() {}

void MainWindow::OutputTypePopup_Change() {}

void MainWindow::CollectOutputTypes() {}
