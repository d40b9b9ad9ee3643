/*
 * Paints a rounded rectangle in its fill colour and turns left-button press and release into
 * MouseDown and MouseUp signals that carry its index. SetFillColor repaints at once, so a pressed
 * or released fill shows immediately.
 */
#include "ui/arrow_rectangle.h"

#include <QMouseEvent>
#include <QPainter>

ArrowRectangle::ArrowRectangle(const QString& setName, int index, QWidget* parent)
    : QWidget(parent), setName_(setName), index_(index) {
  setObjectName(setName + QString::number(index));
  setFocusPolicy(Qt::NoFocus);
}

void ArrowRectangle::SetFillColor(QColor color) {
  fill_ = color;
  update();
}

void ArrowRectangle::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // With a 1-pixel pen, the half-pixel inset below keeps the outline on whole pixels inside the
  // widget.
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(fill_);
  // Corner arcs 4 wide and 4 high: a radius of 2.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
}

void ArrowRectangle::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    emit MouseDown(index_);
  }
}

void ArrowRectangle::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    emit MouseUp(index_);
  }
}
