// Bin range selection: the bin length popup, the two scroll bars with their date labels,
// and the arrow rectangles with their press-and-hold repeat.
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>

#include "control/interval_choice.h"
#include "control/scan_offer.h"
#include "control/scroll_rules.h"
#include "run/bin_lengths.h"
#include "run/bin_range.h"
#include "ui/arrow_rectangle.h"
#include "ui/display_text.h"
#include "ui/main_window.h"
#include "ui/scroll_bar64.h"

void MainWindow::IntervalPopup_Open() {
  {
    // Filling is not a choice; only the selection of the opening row is.
    const QSignalBlocker blocker(IntervalPopup);
    // Refills one entry per row, with a separator at kIntervalSeparatorRow, so combo indices equal
    // row numbers.
    IntervalPopup->clear();
    for (int row = 0; row < kIntervalRowCount; ++row) {
      if (row == kIntervalSeparatorRow) {
        IntervalPopup->insertSeparator(row);
      } else {
        IntervalPopup->addItem(FromCore(IntervalRowText(row)));
      }
    }
    // Going to -1 inside the blocker makes the later selection of the opening row a real index
    // change, so its signal is emitted even if that row was current before.
    IntervalPopup->setCurrentIndex(-1);
  }
  IntervalPopup->setCurrentIndex(kOpeningIntervalRow);
}

void MainWindow::IntervalPopup_Change() {
  // The bin length is read back from the selected row's text. Recomputing the limits also resets
  // both bars to the full span.
  own_.UpdateInt = UpdateIntOfRowText(ToCore(IntervalPopup->currentText()));
  SetScrollLimits();
}

void MainWindow::SetScrollLimits() {
  // The limits come from the span of the last scan, EarliestAll to LatestAll, in bins of
  // UpdateInt.
  ShowScrollLimits(ComputeScrollLimits(state_.EarliestAll, state_.LatestAll, own_.UpdateInt));
}

// Both bars span the limits, the first on the first bin, the last on the last.
void MainWindow::ShowScrollLimits(const ScrollLimits& limits) {
  StartScroll->SetRange64(limits.first, limits.last);
  StartScroll->SetPosition64(limits.first);
  StartText->setText(LabelText(ShowScrollDate(limits.first)));
  StopScroll->SetRange64(limits.first, limits.last);
  StopScroll->SetPosition64(limits.last);
  StopText->setText(LabelText(ShowScrollDate(limits.last)));
}

QString MainWindow::ShowScrollDate(qint64 position) const {
  // Formats a bar position as a date for the current bin length, using the run state's line
  // ending.
  return FromCore(::ShowScrollDate(position, own_.UpdateInt, state_.CR));
}

void MainWindow::StartScroll_ValueChanged() {
  StartText->setText(LabelText(ShowScrollDate(StartScroll->Position64())));
}

void MainWindow::StopScroll_ValueChanged() { StopText->setText(LabelText(ShowScrollDate(StopScroll->Position64()))); }

void MainWindow::BumpArrow(bool start, bool up, qint64 index) {
  ScrollBar64* bar = start ? StartScroll : StopScroll;
  QLabel* label = start ? StartText : StopText;
  // The step depends on the rectangle's index and direction and is given the bar's bounds. The
  // label is then set from the same position.
  const qint64 next = BumpArrowPosition(bar->Position64(), bar->Minimum64(), bar->Maximum64(), up, index);
  bar->SetPosition64(next);
  label->setText(LabelText(ShowScrollDate(next)));
}

void MainWindow::RepeatBumpArrow() {
  // Called at every controller tick. A press sets the counter to -1 and a release to 0; the held
  // bump repeats only when BumpArrowRepeatTick says so.
  if (BumpArrowRepeatTick(own_.BumpArrowRepeat)) {
    BumpArrow(own_.BumpArrowStartFlag, own_.BumpArrowUpFlag, own_.BumpArrowIndex);
  }
}

void MainWindow::PressRectangle(RectangleSet set, int index) {
  // The two Start sets move StartScroll and the two Up sets bump upward. The choice is kept in
  // own_ so that the repeat can redo the same bump.
  const bool start = set == kStartDown || set == kStartUp;
  const bool up = set == kStartUp || set == kStopUp;
  own_.BumpArrowStartFlag = start;
  own_.BumpArrowUpFlag = up;
  own_.BumpArrowIndex = index;
  // The press bumps once immediately; the counter is then restarted for this hold.
  BumpArrow(start, up, index);
  own_.BumpArrowRepeat = -1;
  rectangles_[set][index]->SetFillColor(QColor::fromRgb(ArrowRectangle::kPressedFill));
}

void MainWindow::ReleaseRectangle(RectangleSet set, int index) {
  // A release only resets the shared counter, so a release from any set stops whichever bump is
  // held.
  own_.BumpArrowRepeat = 0;
  rectangles_[set][index]->SetFillColor(QColor::fromRgb(ArrowRectangle::kReleasedFill));
}

// A press returns true: the release then reaches the same rectangle wherever the pointer
// is (the press grabs the mouse).
bool MainWindow::StartRectangleDown_MouseDown(int index) {
  PressRectangle(kStartDown, index);
  return true;
}

bool MainWindow::StartRectangleUp_MouseDown(int index) {
  PressRectangle(kStartUp, index);
  return true;
}

bool MainWindow::StopRectangleDown_MouseDown(int index) {
  PressRectangle(kStopDown, index);
  return true;
}

bool MainWindow::StopRectangleUp_MouseDown(int index) {
  PressRectangle(kStopUp, index);
  return true;
}

// Each release handler differs only in which set's rectangle gets the released fill.
void MainWindow::StartRectangleDown_MouseUp(int index) { ReleaseRectangle(kStartDown, index); }

void MainWindow::StartRectangleUp_MouseUp(int index) { ReleaseRectangle(kStartUp, index); }

void MainWindow::StopRectangleDown_MouseUp(int index) { ReleaseRectangle(kStopDown, index); }

void MainWindow::StopRectangleUp_MouseUp(int index) { ReleaseRectangle(kStopUp, index); }
