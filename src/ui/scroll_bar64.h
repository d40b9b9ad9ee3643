#pragma once

#include <QScrollBar>
#include <QtGlobal>

// A horizontal scroll bar whose range and position are 64-bit. Bin positions reach
// 2177539199, beyond the toolkit's int range, so the bar keeps the 64-bit values itself
// and shows them on the int slider as an offset from the minimum; a span wider than the
// int range is shown scaled, so a step of the slider then moves several positions.
class ScrollBar64 : public QScrollBar {
  Q_OBJECT

 public:
  explicit ScrollBar64(QWidget* parent = nullptr);

  qint64 Minimum64() const { return minimum_; }
  qint64 Maximum64() const { return maximum_; }
  qint64 Position64() const { return position_; }

  // Sets the range (maximum below minimum is raised to the minimum) and keeps the
  // position inside it. Emits ValueChanged64 when the position moves.
  void SetRange64(qint64 minimum, qint64 maximum);
  // Moves to a position, clamped to the range. Emits ValueChanged64 when it moves.
  void SetPosition64(qint64 position);

 signals:
  // Every change of the 64-bit position, by the user (also while dragging) or by code.
  void ValueChanged64(qint64 position);

 protected:
  // Right and Down step to a later position, Left and Up to an earlier one, as the thumb
  // moves; the toolkit's scroll bar turns the horizontal arrows round.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void OnSliderValueChanged(int value);
  void ShowOnSlider();
  void MoveTo(qint64 position);

  qint64 minimum_ = 0;
  qint64 maximum_ = 100;
  qint64 position_ = 0;
  qint64 scale_ = 1;  // positions per slider step
};
