// Output type selection through the real popup, after real scans of small fixtures.
#include "window_test_support.h"

using namespace window_test;

namespace {

// Reads each row's text in popup order, so tests can compare the whole list at once: a marked type
// starts with "+ ", an unmarked one with three spaces, and the last two rows are All and then
// Select or None.
QStringList Rows(MainWindow& window) {
  auto* popup = Find<QComboBox>(window, "OutputTypePopup");
  QStringList rows;
  for (int i = 0; i < popup->count(); ++i) rows << popup->itemText(i);
  return rows;
}

// Chooses the fixture's folder, sets verification and runs a full scan; qFatal stops the whole
// test binary if the scan never becomes idle, because every check after it reads rows that only a
// finished scan fills.
std::unique_ptr<MainWindow> ScannedWindow(const FixtureCopy& fixture, bool verify = true) {
  auto window = MakeWindow();
  ChooseFolder(*window, fixture.InputFolder());
  Find<QCheckBox>(*window, "VerifyCheck")->setChecked(verify);
  Click(*window, "ScanButton");
  if (!TickUntilIdle(*window)) qFatal("the scan did not end");
  return window;
}

std::vector<std::string> Collected(MainWindow& window) { return window.MarkedOutputTypes(); }

}  // namespace

// Each slot makes its own fixture copy and window, so no test sees marks left by another.
class OutputTypeTest : public QObject {
  Q_OBJECT

 private slots:
  void ScannedTypesAreOfferedSorted();
  void ChoicesMarkSeveralTypesOrOneTubeType();
  void AllAndNone();
  void ChoosingAMarkedRowOrSelectChangesNothing();
  void ChannelFilesMakeEveryChoiceSingle();
  void OneTypeOrNoneIsOfferedMarked();
  void SaveCollectsTheMarksAndKeepsTheRows();
};

// The ui-small scan gives three types, each tube type listed just after its plain type, then All
// and Select; index 4, Select, is current, so no type starts marked.
void OutputTypeTest::ScannedTypesAreOfferedSorted() {
  FixtureCopy fixture("ui-small");
  auto window = ScannedWindow(fixture);
  QCOMPARE(Rows(*window), QStringList({"   Ct", "   Ct tube", "   Pn", "All", "Select"}));
  QCOMPARE(Find<QComboBox>(*window, "OutputTypePopup")->currentIndex(), 4);
  QVERIFY(Find<QComboBox>(*window, "OutputTypePopup")->isEnabled());
}

// Plain types gather marks: rows 0 and 2 give Ct and Pn, the last choice stays current and Select
// becomes None. Choosing the tube row leaves it the only mark, and a plain type then takes the
// mark back from it.
void OutputTypeTest::ChoicesMarkSeveralTypesOrOneTubeType() {
  FixtureCopy fixture("ui-small");
  auto window = ScannedWindow(fixture);
  ChooseOutputTypeRow(*window, 0);
  ChooseOutputTypeRow(*window, 2);
  QCOMPARE(Rows(*window), QStringList({"+ Ct", "   Ct tube", "+ Pn", "All", "None"}));
  QCOMPARE(Find<QComboBox>(*window, "OutputTypePopup")->currentIndex(), 2);
  QCOMPARE(Collected(*window), (std::vector<std::string>{"Ct", "Pn"}));
  ChooseOutputTypeRow(*window, 1);
  QCOMPARE(Rows(*window), QStringList({"   Ct", "+ Ct tube", "   Pn", "All", "None"}));
  ChooseOutputTypeRow(*window, 0);
  QCOMPARE(Rows(*window), QStringList({"+ Ct", "   Ct tube", "   Pn", "All", "None"}));
}

// All marks every plain type but not the tube type, whose mark it removes; None clears every mark
// and turns the last row back into Select.
void OutputTypeTest::AllAndNone() {
  FixtureCopy fixture("ui-small");
  auto window = ScannedWindow(fixture);
  ChooseOutputTypeRow(*window, 1);  // a marked tube type loses its mark to All
  ChooseOutputTypeRow(*window, 3);
  QCOMPARE(Rows(*window), QStringList({"+ Ct", "   Ct tube", "+ Pn", "All", "None"}));
  ChooseOutputTypeRow(*window, 4);
  QCOMPARE(Rows(*window), QStringList({"   Ct", "   Ct tube", "   Pn", "All", "Select"}));
  QVERIFY(Collected(*window).empty());
}

// Choosing Select with nothing marked, or a row already marked, leaves every row as it was; a
// marked row is not unmarked.
void OutputTypeTest::ChoosingAMarkedRowOrSelectChangesNothing() {
  FixtureCopy fixture("ui-small");
  auto window = ScannedWindow(fixture);
  ChooseOutputTypeRow(*window, 4);  // "Select", already selected
  QCOMPARE(Rows(*window), QStringList({"   Ct", "   Ct tube", "   Pn", "All", "Select"}));
  ChooseOutputTypeRow(*window, 0);
  ChooseOutputTypeRow(*window, 0);  // the marked row again
  QCOMPARE(Rows(*window), QStringList({"+ Ct", "   Ct tube", "   Pn", "All", "None"}));
}

// With the channel box ticked, a new choice replaces the old mark instead of adding to it.
void OutputTypeTest::ChannelFilesMakeEveryChoiceSingle() {
  FixtureCopy fixture("ui-small");
  auto window = ScannedWindow(fixture);
  ChooseOutputTypeRow(*window, 0);
  QTest::mouseClick(Find<QCheckBox>(*window, "ChannelCheckBox"), Qt::LeftButton);
  QCOMPARE(Rows(*window), QStringList({"+ Ct", "   Ct tube", "   Pn", "All", "None"}));  // ticking changes no row
  ChooseOutputTypeRow(*window, 2);
  QCOMPARE(Rows(*window), QStringList({"   Ct", "   Ct tube", "+ Pn", "All", "None"}));
  ChooseOutputTypeRow(*window, 3);  // All only removes every mark
  QCOMPARE(Rows(*window), QStringList({"   Ct", "   Ct tube", "   Pn", "All", "None"}));

  // Ticked when a scan of several types ends: the offered "Select" turns into "None" at once.
  Click(*window, "ScanButton");
  QVERIFY(TickUntilIdle(*window));
  QCOMPARE(Rows(*window), QStringList({"   Ct", "   Ct tube", "   Pn", "All", "None"}));
}

// A scan that yields a single type offers only that row, already marked and collected.
void OutputTypeTest::OneTypeOrNoneIsOfferedMarked() {
  FixtureCopy oneType("ui-one-type");
  auto window = ScannedWindow(oneType);
  QCOMPARE(Rows(*window), QStringList({"+ Pn"}));
  QCOMPARE(Collected(*window), (std::vector<std::string>{"Pn"}));
  // Without verification the scan gathers no type: "Ct" is offered, marked.
  FixtureCopy small("ui-small");
  auto unverified = ScannedWindow(small, false);
  QCOMPARE(Rows(*unverified), QStringList({"+ Ct"}));
  QCOMPARE(Collected(*unverified), (std::vector<std::string>{"Ct"}));
}

// The window's timer tick starts the pass, which disables the popup until it is idle; the log line
// names one file for the two marked types, and the marks survive the run.
void OutputTypeTest::SaveCollectsTheMarksAndKeepsTheRows() {
  FixtureCopy fixture("ui-small");
  auto window = ScannedWindow(fixture);
  ChooseOutputTypeRow(*window, 2);
  ChooseOutputTypeRow(*window, 0);
  Click(*window, "PreviewButton");
  window->ThreadTimer_Action();
  QVERIFY(!Find<QComboBox>(*window, "OutputTypePopup")->isEnabled());
  QVERIFY(TickUntilIdle(*window));
  QVERIFY(window->LogText().contains("---------- Preview Monitor Files ----------"));
  QVERIFY(window->LogText().contains("\rCtPnM001:  R=12    E=0    S=0    X=0    I=0\r"));
  QCOMPARE(Rows(*window), QStringList({"+ Ct", "   Ct tube", "+ Pn", "All", "None"}));
}

// QTEST_MAIN builds the application object and runs each private slot in the order declared.
QTEST_MAIN(OutputTypeTest)
#include "output_type_test.moc"
