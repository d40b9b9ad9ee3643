#pragma once

#include <QRect>
#include <QSize>
#include <QWidget>
#include <vector>

// Window edges whose distance a control keeps when the window is resized. Anchored left
// and right (or top and bottom) the control stretches; with neither it keeps its left
// (top) position.
struct Anchors {
  bool left = false;
  bool top = false;
  bool right = false;
  bool bottom = false;
};

// The place of a control laid out at `original` in an area of `designSize`, once the area
// has the size `areaSize`.
QRect AnchoredRect(const QRect& original, QSize designSize, QSize areaSize, Anchors anchors);

// The window's content area: controls at fixed places, moved and stretched by their
// anchors whenever the area is resized.
class AnchoredArea : public QWidget {
  Q_OBJECT

 public:
  AnchoredArea(QSize designSize, QWidget* parent = nullptr);

  // Places a child at its design rectangle and remembers how it follows a resize.
  void Place(QWidget* child, const QRect& designRect, Anchors anchors = {});

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Placed {
    QWidget* widget;
    QRect designRect;
    Anchors anchors;
  };
  QSize designSize_;
  std::vector<Placed> placed_;
};
