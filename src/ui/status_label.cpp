/*
 * Elides a one-line status text in the middle when it is too wide, and offers the whole text as a
 * tooltip only then; fitting or multi-line text is left to QLabel.
 */
#include "ui/status_label.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

QString StatusLabel::ShownText() const {
  const QString whole = text();
  if (whole.contains(QLatin1Char('\n'))) return whole;
  // The room is the contents width less both margins; a text that fits comes back unchanged.
  return fontMetrics().elidedText(whole, Qt::ElideMiddle, contentsRect().width() - 2 * margin());
}

bool StatusLabel::event(QEvent* event) {
  // Any other event, or a tooltip for a text that fits, gets QLabel's own handling.
  if (event->type() == QEvent::ToolTip && ShownText() != text()) {
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
    return true;
  }
  return QLabel::event(event);
}

void StatusLabel::paintEvent(QPaintEvent* event) {
  const QString shown = ShownText();
  if (shown == text()) {
    QLabel::paintEvent(event);
    return;
  }
  QPainter painter(this);
  drawFrame(&painter);
  const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
  style()->drawItemText(&painter, room, QStyle::visualAlignment(layoutDirection(), alignment()), palette(), isEnabled(),
                        shown, foregroundRole());
}
