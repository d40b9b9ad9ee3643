#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// One member of an arrow rectangle set: a small rounded rectangle under a scroll bar that
// reports the press and the release of the mouse button with its index in the set. The
// press grabs the mouse, so the release reaches the same rectangle wherever the pointer is.
// Its object name is the set's name followed by the index ("StartRectangleUp3"); the set's
// name and the index are also its properties "setName" and "index".
class ArrowRectangle : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString setName READ SetName CONSTANT)
  Q_PROPERTY(int index READ Index CONSTANT)

 public:
  static constexpr QRgb kOpenFill = 0xFEFFFF;
  static constexpr QRgb kPressedFill = 0x555555;
  static constexpr QRgb kReleasedFill = 0xFFFFFF;

  ArrowRectangle(const QString& setName, int index, QWidget* parent);

  QString SetName() const { return setName_; }
  int Index() const { return index_; }
  QColor FillColor() const { return fill_; }
  void SetFillColor(QColor color);

 signals:
  void MouseDown(int index);
  void MouseUp(int index);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QString setName_;
  int index_;
  QColor fill_{QColor::fromRgb(kOpenFill)};
};
