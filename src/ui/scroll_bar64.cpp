#include "ui/scroll_bar64.h"

#include <QKeyEvent>
#include <QSignalBlocker>
#include <algorithm>
#include <limits>

namespace {

constexpr qint64 kSliderMax = std::numeric_limits<int>::max();

// b - a for a <= b, exact over the whole 64-bit range (a signed difference could overflow).
quint64 Distance(qint64 a, qint64 b) { return static_cast<quint64>(b) - static_cast<quint64>(a); }

}  // namespace

ScrollBar64::ScrollBar64(QWidget* parent) : QScrollBar(Qt::Horizontal, parent) {
  setSingleStep(1);
  setPageStep(1);
  setTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  connect(this, &QScrollBar::valueChanged, this, &ScrollBar64::OnSliderValueChanged);
  ShowOnSlider();
}

void ScrollBar64::SetRange64(qint64 minimum, qint64 maximum) {
  minimum_ = minimum;
  maximum_ = std::max(minimum, maximum);
  scale_ = static_cast<qint64>(Distance(minimum_, maximum_) / static_cast<quint64>(kSliderMax) + 1);
  MoveTo(std::clamp(position_, minimum_, maximum_));
}

void ScrollBar64::SetPosition64(qint64 position) { MoveTo(std::clamp(position, minimum_, maximum_)); }

void ScrollBar64::MoveTo(qint64 position) {
  const bool moved = position != position_;
  position_ = position;
  ShowOnSlider();
  if (moved) {
    emit ValueChanged64(position_);
  }
}

void ScrollBar64::ShowOnSlider() {
  const QSignalBlocker blocker(this);
  setRange(0, static_cast<int>(Distance(minimum_, maximum_) / static_cast<quint64>(scale_)));
  setValue(static_cast<int>(Distance(minimum_, position_) / static_cast<quint64>(scale_)));
}

void ScrollBar64::OnSliderValueChanged(int value) {
  // The last slider step stands for the maximum, which a scaled span may not reach exactly.
  // Below the maximum the step lies within the range, so the unsigned sum is exact.
  const qint64 position = value >= maximum()
                              ? maximum_
                              : static_cast<qint64>(static_cast<quint64>(minimum_) +
                                                    static_cast<quint64>(value) * static_cast<quint64>(scale_));
  if (position != position_) {
    position_ = std::min(position, maximum_);
    emit ValueChanged64(position_);
  }
}

void ScrollBar64::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Down:
      triggerAction(SliderSingleStepAdd);
      break;
    case Qt::Key_Left:
    case Qt::Key_Up:
      triggerAction(SliderSingleStepSub);
      break;
    default:
      QScrollBar::keyPressEvent(event);
      return;
  }
  event->accept();
}
