#pragma once

#include <QMainWindow>

// The one window of the program. It owns the run state, the pass threads and the
// controller tick; the controls arrive with the window work.
class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(QWidget* parent = nullptr);
};
