/*
 * Moves and stretches child widgets by their anchors. Place records each child's design rectangle
 * and applies it for the current size. Every resize recomputes each rectangle from the design
 * size, not from its last placement, so repeated resizes do not compound.
 */
#include "ui/anchored_area.h"

#include <QResizeEvent>

QRect AnchoredRect(const QRect& original, QSize designSize, QSize areaSize, Anchors anchors) {
  const int dw = areaSize.width() - designSize.width();
  const int dh = areaSize.height() - designSize.height();
  QRect r = original;
  // For example, a design width of 400 and an area of 500 give dw 100. An 80-wide control anchored
  // left and right becomes 180 wide; one anchored right only moves 100 to the right.
  if (anchors.right && anchors.left) {
    r.setWidth(r.width() + dw);
  } else if (anchors.right) {
    r.moveLeft(r.left() + dw);
  }
  if (anchors.bottom && anchors.top) {
    r.setHeight(r.height() + dh);
  } else if (anchors.bottom) {
    r.moveTop(r.top() + dh);
  }
  return r;
}

AnchoredArea::AnchoredArea(QSize designSize, QWidget* parent) : QWidget(parent), designSize_(designSize) {
  resize(designSize);
}

void AnchoredArea::Place(QWidget* child, const QRect& designRect, Anchors anchors) {
  placed_.push_back({child, designRect, anchors});
  child->setGeometry(AnchoredRect(designRect, designSize_, size(), anchors));
}

void AnchoredArea::resizeEvent(QResizeEvent* event) {
  for (const Placed& p : placed_) {
    p.widget->setGeometry(AnchoredRect(p.designRect, designSize_, event->size(), p.anchors));
  }
  QWidget::resizeEvent(event);
}
