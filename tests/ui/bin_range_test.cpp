// Bin range selection through the real controls: bin length rows, the bars' limits and
// labels, 64-bit positions, the arrow rectangles and their press-and-hold repeat.
#include <limits>

#include "run/bin_lengths.h"
#include "window_test_support.h"

using namespace window_test;

namespace {

// The bin length is chosen through the popup's row, so the window reacts to the change as it would
// for a user.
void SelectBinLength(MainWindow& window, std::int64_t seconds) {
  Find<QComboBox>(window, "IntervalPopup")->setCurrentIndex(IntervalRowOfLength(seconds));
}

// SetScrollLimits must follow the change of span; writing the state alone leaves the bars' limits
// as they were.
void SetSpan(MainWindow& window, std::int64_t earliest, std::int64_t latest) {
  window.State().EarliestAll = earliest;
  window.State().LatestAll = latest;
  window.SetScrollLimits();
}

}  // namespace

// Each private slot is one test that QtTest runs in order; each builds its own window through
// MakeWindow.
class BinRangeTest : public QObject {
  Q_OBJECT

 private slots:
  void RowsSetTheBinLength();
  void LimitsSpanTheScannedTime();
  void PositionsBeyondTheIntRange();
  void ChangingTheBinLengthResetsTheRange();
  void ArrowStepsStopAtTheEnds();
  void HoldingARectangleRepeats();
  void PressAndReleaseBetweenTicksStepsOnce();
  void DraggingUpdatesTheLabelOnly();
  void KeysMoveTheWayTheThumbMoves();
};

// Row 11 shows no text yet sets 60 s, the same length as row 12, "1 minute".
void BinRangeTest::RowsSetTheBinLength() {
  struct Row {
    int row;
    const char* text;
    std::int64_t updateInt;
  };
  const Row rows[] = {{0, "1 second", 1},   {5, "6 seconds", 6},    {10, "30 seconds", 30},   {11, "", 60},
                      {12, "1 minute", 60}, {13, "2 minutes", 120}, {22, "30 minutes", 1800}, {23, "60 minutes", 3600}};
  auto window = MakeWindow();
  auto* popup = Find<QComboBox>(*window, "IntervalPopup");
  for (const Row& row : rows) {
    popup->setCurrentIndex(row.row);
    QCOMPARE(popup->currentText(), QString(row.text));
    QCOMPARE(window->Own().UpdateInt, row.updateInt);
  }
}

// Both bars span ceiling(earliest / length) to ceiling(latest / length), and the labels show
// position times length. For 1000 to 5000 in 60 s bins: 1000 / 60 rounds up to 17, shown as 1020 s
// = 00:17:00, and 5000 / 60 rounds up to 84, shown as 5040 s = 01:24:00. An earliest of 3600
// divides exactly and stays at 60. With no reading, both ends are 0 and the labels are left blank.
void BinRangeTest::LimitsSpanTheScannedTime() {
  struct Row {
    const char* name;
    std::int64_t earliest, latest, binLength;
    std::int64_t first, last;
    const char* firstLabel;
    const char* lastLabel;
  };
  const Row rows[] = {
      {"ceiling at both ends", 1000, 5000, 60, 17, 84, "Date: 1 Jan 00\nTime: 00:17:00",
       "Date: 1 Jan 00\nTime: 01:24:00"},
      {"earliest on a boundary", 3600, 7200, 60, 60, 120, "Date: 1 Jan 00\nTime: 01:00:00",
       "Date: 1 Jan 00\nTime: 02:00:00"},
      {"no reading", 0, 0, 6, 0, 0, "Date: \nTime: ", "Date: \nTime: "},
      {"one hour bins", 1, 3601, 3600, 1, 2, "Date: 1 Jan 00\nTime: 01:00:00", "Date: 1 Jan 00\nTime: 02:00:00"},
  };
  auto window = MakeWindow();
  auto* start = Find<ScrollBar64>(*window, "StartScroll");
  auto* stop = Find<ScrollBar64>(*window, "StopScroll");
  for (const Row& row : rows) {
    SelectBinLength(*window, row.binLength);
    SetSpan(*window, row.earliest, row.latest);
    QVERIFY2(start->Minimum64() == row.first && start->Maximum64() == row.last, row.name);
    QVERIFY2(stop->Minimum64() == row.first && stop->Maximum64() == row.last, row.name);
    QVERIFY2(start->Position64() == row.first && stop->Position64() == row.last, row.name);
    QCOMPARE(Find<QLabel>(*window, "StartText")->text(), QString(row.firstLabel));
    QCOMPARE(Find<QLabel>(*window, "StopText")->text(), QString(row.lastLabel));
  }
}

// 2177539199 is above the 32-bit int limit of 2147483647, so the bar keeps 64-bit positions beside
// its int slider.
void BinRangeTest::PositionsBeyondTheIntRange() {
  auto window = MakeWindow();
  SelectBinLength(*window, 1);
  SetSpan(*window, 1, 2177539199);  // the last second count: 31 Dec 68 23:59:59
  auto* stop = Find<ScrollBar64>(*window, "StopScroll");
  QCOMPARE(stop->Maximum64(), 2177539199);
  QCOMPARE(stop->Position64(), 2177539199);
  QCOMPARE(Find<QLabel>(*window, "StopText")->text(), QString("Date: 31 Dec 68\nTime: 23:59:59"));
  // The slider shows the span scaled; its ends are the bar's ends, and a step in between
  // moves the position by the scale.
  QCOMPARE(stop->value(), stop->maximum());
  stop->setValue(0);
  QCOMPARE(stop->Position64(), 1);
  stop->setValue(1);
  // Slider value 1 lands on position 3, so each slider step is two seconds over this span.
  QCOMPARE(stop->Position64(), 3);
  stop->setValue(stop->maximum());
  QCOMPARE(stop->Position64(), 2177539199);
  // Stepping from code is exact to the second.
  stop->SetPosition64(2177539000);
  window->BumpArrow(false, true, 2);
  // The rectangle of index 2 steps by 100, so 2177539000 becomes 2177539100. That is 99 s before
  // 23:59:59, which is 23:58:20.
  QCOMPARE(stop->Position64(), 2177539100);
  QCOMPARE(Find<QLabel>(*window, "StopText")->text(), QString("Date: 31 Dec 68\nTime: 23:58:20"));

  // The bar itself spans any 64-bit range: its ends stay its ends, a step lies between.
  ScrollBar64 widest;
  // The full qint64 range: the slider's middle value must land near zero, between half of each
  // end.
  widest.SetRange64(std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
  widest.SetPosition64(std::numeric_limits<qint64>::max());
  QCOMPARE(widest.value(), widest.maximum());
  widest.setValue(0);
  QCOMPARE(widest.Position64(), std::numeric_limits<qint64>::min());
  widest.setValue(widest.maximum() / 2);
  QVERIFY(widest.Position64() > std::numeric_limits<qint64>::min() / 2 &&
          widest.Position64() < std::numeric_limits<qint64>::max() / 2);
  widest.setValue(widest.maximum());
  QCOMPARE(widest.Position64(), std::numeric_limits<qint64>::max());
}

// A new length recomputes both ends from the span and drops the positions set before it. In 120 s
// bins, 1000 / 120 = 8.33 rounds up to 9, and 5000 / 120 = 41.67 rounds up to 42.
void BinRangeTest::ChangingTheBinLengthResetsTheRange() {
  auto window = MakeWindow();
  SelectBinLength(*window, 60);
  SetSpan(*window, 1000, 5000);
  auto* start = Find<ScrollBar64>(*window, "StartScroll");
  auto* stop = Find<ScrollBar64>(*window, "StopScroll");
  start->SetPosition64(40);
  stop->SetPosition64(50);
  SelectBinLength(*window, 120);
  QCOMPARE(start->Position64(), 9);  // ceiling(1000 / 120)
  QCOMPARE(stop->Position64(), 42);  // ceiling(5000 / 120)
  QCOMPARE(window->Own().UpdateInt, 120);
}

// The rectangles of index 0 to 3 step by 1, 10, 100 and 1000, and stop at the bar's ends. Down2
// from 50 would reach -50, so it stops at 17; Up3 from 54 stops at 84. The fill is 0x555555 while
// pressed and white after release; the mask drops the alpha byte.
void BinRangeTest::ArrowStepsStopAtTheEnds() {
  struct Row {
    const char* rectangle;
    std::int64_t from;
    std::int64_t to;
  };
  // The bars span 17 to 84 (1000 to 5000 s in 60 s bins); each row presses one member.
  const Row rows[] = {{"StopRectangleDown2", 50, 17},  {"StopRectangleDown0", 50, 49}, {"StopRectangleUp1", 50, 60},
                      {"StopRectangleUp3", 54, 84},    {"StartRectangleUp0", 83, 84},  {"StartRectangleUp1", 84, 84},
                      {"StartRectangleDown1", 30, 20}, {"StartRectangleDown3", 30, 17}};
  auto window = MakeWindow();
  SelectBinLength(*window, 60);
  SetSpan(*window, 1000, 5000);
  for (const Row& row : rows) {
    auto* rectangle = Find<ArrowRectangle>(*window, row.rectangle);
    auto* bar = Find<ScrollBar64>(*window, QString(row.rectangle).startsWith("Start") ? "StartScroll" : "StopScroll");
    bar->SetPosition64(row.from);
    QVERIFY(!bar->isEnabled());  // the rectangles move a disabled bar all the same
    QTest::mousePress(rectangle, Qt::LeftButton);
    QCOMPARE(rectangle->FillColor().rgb() & 0xFFFFFF, 0x555555u);
    QTest::mouseRelease(rectangle, Qt::LeftButton);
    QVERIFY2(bar->Position64() == row.to, row.rectangle);
    QCOMPARE(rectangle->FillColor().rgb() & 0xFFFFFF, 0xFFFFFFu);
  }
  // A rectangle never pressed keeps its opening colour.
  QCOMPARE(Find<ArrowRectangle>(*window, "StartRectangleUp2")->FillColor().rgb() & 0xFFFFFF, 0xFEFFFFu);
  QCOMPARE(Find<QLabel>(*window, "StartText")->text(), QString("Date: 1 Jan 00\nTime: 00:17:00"));
}

// With 1 s bins, Up3 steps by 1000, and the first step comes with the press. The first five ticks
// leave the position at 1001; after that, each tick adds 1000. Once the button is released,
// further ticks move nothing and BumpArrowRepeat is back to 0.
void BinRangeTest::HoldingARectangleRepeats() {
  auto window = MakeWindow();
  SelectBinLength(*window, 1);
  SetSpan(*window, 1, 100000);
  auto* start = Find<ScrollBar64>(*window, "StartScroll");
  auto* rectangle = Find<ArrowRectangle>(*window, "StartRectangleUp3");
  QTest::mousePress(rectangle, Qt::LeftButton);
  QCOMPARE(start->Position64(), 1001);  // the first step comes with the press
  const std::int64_t expectedAfterTick[] = {1001, 1001, 1001, 1001, 1001, 2001, 3001, 4001, 5001, 6001};
  for (std::int64_t expected : expectedAfterTick) {
    window->ThreadTimer_Action();
    QCOMPARE(start->Position64(), expected);
  }
  QTest::mouseRelease(rectangle, Qt::LeftButton);
  window->ThreadTimer_Action();
  window->ThreadTimer_Action();
  QCOMPARE(start->Position64(), 6001);
  QCOMPARE(window->Own().BumpArrowRepeat, 0);
}

// A click is a press and a release before any tick: one step of 10 from the end, 84, to 74, and
// ten later ticks add nothing.
void BinRangeTest::PressAndReleaseBetweenTicksStepsOnce() {
  auto window = MakeWindow();
  SelectBinLength(*window, 60);
  SetSpan(*window, 1000, 5000);
  auto* stop = Find<ScrollBar64>(*window, "StopScroll");
  QTest::mouseClick(Find<ArrowRectangle>(*window, "StopRectangleDown1"), Qt::LeftButton);
  for (int i = 0; i < 10; ++i) window->ThreadTimer_Action();
  QCOMPARE(stop->Position64(), 74);
}

// Over the span 17 to 84, slider value 3 is position 20, shown as 00:20:00. The window's StartTime
// stays 0 even after the thumb is let go.
void BinRangeTest::DraggingUpdatesTheLabelOnly() {
  auto window = MakeWindow();
  SelectBinLength(*window, 60);
  SetSpan(*window, 1000, 5000);
  auto* start = Find<ScrollBar64>(*window, "StartScroll");
  start->setEnabled(true);
  start->setSliderDown(true);
  start->setSliderPosition(3);  // dragging the thumb: the value follows while tracking
  QCOMPARE(start->Position64(), 20);
  QCOMPARE(Find<QLabel>(*window, "StartText")->text(), QString("Date: 1 Jan 00\nTime: 00:20:00"));
  start->setSliderDown(false);
  QCOMPARE(window->Own().StartTime, 0);
}

// On both bars, Right and Down add one bin and Left and Up take one away. The span 600 to 6000 in
// 60 s bins runs from 10 to 100, so position 50 can move either way. The label read through
// StoredText must change with each key.
void BinRangeTest::KeysMoveTheWayTheThumbMoves() {
  struct Row {
    const char* name;
    Qt::Key key;
    std::int64_t step;
  };
  const Row rows[] = {
      {"Right", Qt::Key_Right, +1}, {"Down", Qt::Key_Down, +1}, {"Left", Qt::Key_Left, -1}, {"Up", Qt::Key_Up, -1}};
  auto window = MakeWindow();
  SelectBinLength(*window, 60);
  SetSpan(*window, 600, 6000);
  for (const char* name : {"StartScroll", "StopScroll"}) {
    auto* bar = Find<ScrollBar64>(*window, name);
    bar->setEnabled(true);
    bar->setFocus();
    for (const Row& row : rows) {
      bar->SetPosition64(50);
      const QString before = StoredText(
          Find<QLabel>(*window, name == QString("StartScroll") ? "StartText" : "StopText"));
      QTest::keyClick(bar, row.key);
      QVERIFY2(bar->Position64() == 50 + row.step, row.name);
      const QString after = StoredText(
          Find<QLabel>(*window, name == QString("StartScroll") ? "StartText" : "StopText"));
      QVERIFY2(after != before, row.name);
    }
  }
}

// QTEST_MAIN supplies main, which runs every slot. The moc include is needed because the Q_OBJECT
// class is defined in this .cpp file.
QTEST_MAIN(BinRangeTest)
#include "bin_range_test.moc"
