// The window as it opens: every control's place, text, state and look; the size limits,
// the title-bar buttons and how controls follow a resize.
#include <QApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFrame>
#include <QGroupBox>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSettings>

#include "run/bin_lengths.h"
#include "ui/fonts.h"
#include "window_test_support.h"

using namespace window_test;

// Each test builds its own window through MakeWindow and compares it with fixed numbers and texts;
// no test reuses another's window, so the tests do not depend on the order they run in.
class WindowLayoutTest : public QObject {
  Q_OBJECT

 private slots:
  void ControlsStartAtTheirPlacesAndStates();
  void PopupsStartWithTheirRows();
  void RectangleSetsStartUnderTheBars();
  void FontsAreSmallExceptTheLog();
  void LogOpensWithHeaderAndUsersGuide();
  void RunStateStartsAsOpened();
  void WindowLimitsAndTitleBar();
  void ResizeMovesAnchoredControls();
  void RunNameFieldTakesTenCharacters();
  void InputButtonActsOnPress();
  void TabFollowsTheLayout();
  void DisabledRunNameLooksDisabled();
  void FolderDialogLeavesNoSettings();
};

// Drives one table: for each named control, its place as PlaceOf reports it, whether it is
// enabled, whether it is visible, and, where a text is given, its text.
void WindowLayoutTest::ControlsStartAtTheirPlacesAndStates() {
  struct Row {
    const char* name;
    QRect place;
    bool enabled;
    bool visible;
    const char* text;  // nullptr: not checked here
  };
  // The two count lines (Readings and Bins) open hidden with the text "0000"; the popups, the bars
  // and the Scan, Report, Preview and Save buttons open disabled.
  const Row rows[] = {
      {"InputButton", {70, 20, 200, 25}, true, true, "Select Input Data Folder"},
      {"RangeLabel", {29, 58, 100, 20}, true, true, "Monitor Range:"},
      {"MinPopup", {140, 58, 60, 20}, false, true, nullptr},
      {"ToLabel", {203, 59, 20, 20}, true, true, "to"},
      {"MaxPopup", {225, 58, 60, 20}, false, true, nullptr},
      {"ScanStatus", {70, 83, 200, 20}, true, true, ""},
      {"VerifyCheck", {20, 111, 100, 20}, true, true, "Verify Data"},
      {"ScanButton", {120, 108, 100, 25}, false, true, "Scan"},
      {"ReportButton", {230, 108, 90, 25}, false, true, "Report"},
      {"ScanRdgCountLabel", {120, 143, 60, 20}, true, false, "Readings:"},
      {"ScanRdgCountText", {187, 143, 75, 20}, true, false, "0000"},
      {"HorizLine", {20, 170, 302, 1}, true, true, nullptr},
      {"StartBox", {20, 187, 140, 63}, true, true, nullptr},
      {"StartText", {28, 209, 120, 35}, true, true, "Date: \nTime: "},
      {"StopBox", {180, 187, 140, 63}, true, true, nullptr},
      {"StopText", {188, 209, 120, 35}, true, true, "Date: \nTime: "},
      {"StartScroll", {20, 254, 140, 16}, false, true, nullptr},
      {"StopScroll", {180, 254, 140, 16}, false, true, nullptr},
      {"IntervalLabel", {36, 299, 110, 20}, true, true, "Bin Length:"},
      {"IntervalPopup", {154, 299, 120, 20}, true, true, nullptr},
      {"OutputTypeLabel", {36, 329, 110, 20}, true, true, "Output Data Types:"},
      {"OutputTypePopup", {154, 329, 150, 20}, true, true, nullptr},
      {"ExtraLabel", {36, 359, 110, 20}, true, true, "Extra Readings:"},
      {"ExtraPopup", {154, 359, 150, 20}, true, true, nullptr},
      {"RunNameLabel", {36, 389, 110, 20}, true, true, "RunName:"},
      {"RunNameField", {154, 389, 85, 20}, true, true, "MyRun"},
      {"DataTypeInFileNameCheckBox", {86, 419, 240, 20}, true, true, "Include data type in file name"},
      {"Col8AsDataTypeCheckBox", {86, 443, 240, 20}, true, true, "Include data type in column 8"},
      {"ChannelCheckBox", {86, 467, 140, 20}, true, true, "Make Channel Files"},
      {"SaveBinCountLabel", {112, 489, 50, 20}, true, false, "Bins:"},
      {"SaveBinCount", {169, 489, 80, 20}, true, false, "0000"},
      {"Status", {70, 513, 200, 20}, true, true, ""},
      {"LogField", {340, 20, 490, 505}, true, true, nullptr},
      {"PreviewButton", {62, 540, 100, 30}, false, true, "Preview"},
      {"SaveButton", {178, 540, 100, 30}, false, true, "Save"},
      {"SaveLogButton", {350, 545, 80, 25}, true, true, "Save Log"},
      {"ClearLogButton", {455, 545, 80, 25}, true, true, "Clear Log"},
      {"QuitButton", {585, 545, 80, 25}, true, true, "Quit"},
      {"VersionText", {720, 543, 110, 30}, true, true, "v1.14.0\n  Quillora Inc"},
  };
  auto window = MakeWindow();
  for (const Row& row : rows) {
    QWidget* control = Find<QWidget>(*window, row.name);
    const QString name(row.name);
    QVERIFY2(PlaceOf(*window, control) == row.place, qPrintable(name));
    QVERIFY2(control->isEnabled() == row.enabled, qPrintable(name));
    // isVisibleTo asks whether the control would show once the window shows, so the check holds
    // even for a window that has never been shown.
    QVERIFY2(control->isVisibleTo(window.get()) == row.visible, qPrintable(name));
    if (row.text == nullptr) continue;
    QString text;
    // The text comes from whichever kind the control is; a control that is neither label, button
    // nor line edit leaves the text empty, so its row must give "" or nullptr.
    if (auto* label = qobject_cast<QLabel*>(control)) {
      text = label->text();
      // Only labels are checked for colour: each must open black, not red as the status lines can
      // turn later.
      QVERIFY2(label->palette().color(QPalette::WindowText) == QColor(Qt::black), qPrintable(name));
    }
    if (auto* button = qobject_cast<QAbstractButton*>(control)) text = button->text();
    if (auto* field = qobject_cast<QLineEdit*>(control)) text = field->text();
    QVERIFY2(text == row.text, qPrintable(name + ": " + text));
  }
  QCOMPARE(Find<QGroupBox>(*window, "StartBox")->title(), QString("First Bin to Save"));
  QCOMPARE(Find<QGroupBox>(*window, "StopBox")->title(), QString("Last Bin to Save"));
  QVERIFY(Find<QCheckBox>(*window, "VerifyCheck")->isChecked());
  QVERIFY(Find<QCheckBox>(*window, "DataTypeInFileNameCheckBox")->isChecked());
  QVERIFY(Find<QCheckBox>(*window, "Col8AsDataTypeCheckBox")->isChecked());
  QVERIFY(!Find<QCheckBox>(*window, "ChannelCheckBox")->isChecked());
  // None of these push buttons may be a default or auto-default button.
  for (const char* name : {"InputButton", "ScanButton", "SaveButton", "PreviewButton", "QuitButton"}) {
    QVERIFY(!Find<QPushButton>(*window, name)->isDefault());
    QVERIFY(!Find<QPushButton>(*window, name)->autoDefault());
  }
  // Both bars span position 0 only once the bin length popup has opened.
  for (const char* name : {"StartScroll", "StopScroll"}) {
    auto* bar = Find<ScrollBar64>(*window, name);
    QCOMPARE(bar->Minimum64(), 0);
    QCOMPARE(bar->Maximum64(), 0);
    QCOMPARE(bar->Position64(), 0);
    QCOMPARE(bar->orientation(), Qt::Horizontal);
    QCOMPARE(bar->singleStep(), 1);
    QCOMPARE(bar->pageStep(), 1);
    // The bars take focus by Tab, which TabFollowsTheLayout relies on when it stops at both of
    // them.
    QVERIFY(bar->focusPolicy() & Qt::TabFocus);
  }
}

// Compares every row of each popup and the row selected at opening.
void WindowLayoutTest::PopupsStartWithTheirRows() {
  auto window = MakeWindow();
  auto rowsOf = [&](const char* name) {
    QStringList rows;
    auto* popup = Find<QComboBox>(*window, name);
    for (int i = 0; i < popup->count(); ++i) rows << popup->itemText(i);
    return rows;
  };
  QStringList monitors;
  // Both monitor popups hold the numbers 1 to 120 and open on 1.
  for (int i = 1; i <= 120; ++i) monitors << QString::number(i);
  QCOMPARE(rowsOf("MinPopup"), monitors);
  QCOMPARE(rowsOf("MaxPopup"), monitors);
  QCOMPARE(Find<QComboBox>(*window, "MinPopup")->currentIndex(), 0);
  QCOMPARE(Find<QComboBox>(*window, "MaxPopup")->currentIndex(), 0);
  QStringList intervals;
  // The bin length rows are built from the same table the run code uses, so the popup follows any
  // change to IntervalRowText or kIntervalRowCount.
  for (int row = 0; row < kIntervalRowCount; ++row) intervals << QString::fromStdString(IntervalRowText(row));
  QCOMPARE(rowsOf("IntervalPopup"), intervals);
  // Row 11 of that table has an empty text, and the popup keeps it as a row.
  QCOMPARE(intervals[11], QString());
  // The opening bin length matches UpdateInt 6 checked in RunStateStartsAsOpened.
  QCOMPARE(Find<QComboBox>(*window, "IntervalPopup")->currentText(), QString("6 seconds"));
  QCOMPARE(rowsOf("OutputTypePopup"),
           QStringList({"Monitor Counts", "Monitor Moves", "Monitor Positions", "Tube Counts", "Tube Moves",
                        "Tube Dwell", "Channel Counts", "Channel Moves", "Channel Positions"}));
  QCOMPARE(Find<QComboBox>(*window, "OutputTypePopup")->currentIndex(), 0);
  QCOMPARE(rowsOf("ExtraPopup"), QStringList({"Sum into bin", "Average into bin"}));
  QCOMPARE(Find<QComboBox>(*window, "ExtraPopup")->currentIndex(), 0);
}

// Four sets of four rectangles under the bars: a Down set steps 15 to the left and an Up set 15 to
// the right. Heights run 10 to 13 by index. A growing-up rectangle keeps its bottom at 284, and
// any other keeps its top at 274.
void WindowLayoutTest::RectangleSetsStartUnderTheBars() {
  struct Set {
    const char* name;
    int lefts[4];
    bool growsUp;
  };
  const Set sets[] = {{"StartRectangleDown", {72, 57, 42, 27}, false},
                      {"StartRectangleUp", {98, 113, 128, 143}, true},
                      {"StopRectangleDown", {232, 217, 202, 187}, false},
                      {"StopRectangleUp", {258, 273, 288, 303}, true}};
  auto window = MakeWindow();
  for (const Set& set : sets) {
    for (int index = 0; index < 4; ++index) {
      const QString name = QString(set.name) + QString::number(index);
      auto* rectangle = Find<ArrowRectangle>(*window, name);
      const int height = 10 + index;
      // For example StartRectangleUp2 has height 12, so it is expected at QRect(128, 272, 10, 12).
      const QRect expected(set.lefts[index], set.growsUp ? 284 - height : 274, 10, height);
      QVERIFY2(PlaceOf(*window, rectangle) == expected, qPrintable(name));
      QCOMPARE(rectangle->SetName(), QString(set.name));
      QCOMPARE(rectangle->Index(), index);
      // The mask drops the alpha byte, so only the red, green and blue of the fill are compared.
      QCOMPARE(rectangle->FillColor().rgb() & 0xFFFFFF, 0xFEFFFFu);
      QVERIFY(rectangle->isEnabled());
      // No rectangle takes focus, which is why none appears in the Tab order of
      // TabFollowsTheLayout.
      QCOMPARE(rectangle->focusPolicy(), Qt::NoFocus);
    }
  }
}

void WindowLayoutTest::FontsAreSmallExceptTheLog() {
  auto window = MakeWindow();
  const QFont logFont = Find<QPlainTextEdit>(*window, "LogField")->font();
  for (const char* name : {"InputButton", "RangeLabel", "MinPopup", "ScanStatus", "VerifyCheck", "StartText",
                           "IntervalPopup", "Status", "QuitButton", "VersionText"}) {
    const QFont font = Find<QWidget>(*window, name)->font();
    // Each listed control must use a smaller point size than the log area, and none may be bold,
    // italic or underlined.
    QVERIFY2(font.pointSizeF() < logFont.pointSizeF(), name);
    QVERIFY(!font.bold() && !font.italic() && !font.underline());
  }
  QVERIFY(!logFont.bold() && !logFont.italic());
  // Installed fonts are found whatever the letter case of the name asked for.
  const QString installed = QFontDatabase::families().value(0);
  QVERIFY(!installed.isEmpty());
  QVERIFY(FontAvailable(installed.toLower()));
  QVERIFY(FontAvailable(installed.toUpper()));
  QVERIFY(!FontAvailable("No Such Font Family 7"));
  // Arial at 10 points where it is installed; otherwise the small font of the others.
  const QFont runNameFont = Find<QLineEdit>(*window, "RunNameField")->font();
  // Which branch runs depends on the fonts of the machine running the test.
  if (FontAvailable("Arial")) {
    QCOMPARE(runNameFont.family(), QString("Arial"));
    QCOMPARE(runNameFont.pointSize(), 10);
  } else {
    QCOMPARE(runNameFont, Find<QWidget>(*window, "RangeLabel")->font());
  }
}

void WindowLayoutTest::LogOpensWithHeaderAndUsersGuide() {
  auto window = MakeWindow();
  const QString log = window->LogText();
  // The log ends in a CR, so splitting gives one empty text after it: 32 CRs make 33 parts.
  const QStringList lines = log.split('\r');
  QCOMPARE(lines.size(), 33);  // header + 31 line ends of the guide, the last one closing the header's line
  // The header holds the opening date and time, such as "12 Mar 15 08:00:00": day of one or two
  // digits, three-letter month, two-digit year.
  static const QRegularExpression header(
      "^-------- ZUP File Scan Log   \\d{1,2} [A-Z][a-z]{2} \\d\\d \\d\\d:\\d\\d:\\d\\d --------$");
  QVERIFY2(header.match(lines[0]).hasMatch(), qPrintable(lines[0]));
  // A blank line separates the header from the guide's title.
  QCOMPARE(lines[1], QString());
  QCOMPARE(lines[2], QString("User's Guide    V1.14"));
  QCOMPARE(lines[16],
           QString("6. Multiple input readings within the time frame of a single output bin are combined either "
                   "by sum or average. The number of these 'extra' readings is reported for each bin in "
                   "column 5 of the output monitor or tube file.    "));
  QCOMPARE(lines[25], QString("   I = Ignored readings (invalid format or text)"));
  QCOMPARE(lines[32], QString());
  QCOMPARE(log.count('\r'), 32);
  // The area shows the same text, its line ends as line breaks.
  QCOMPARE(Find<QPlainTextEdit>(*window, "LogField")->toPlainText(), QString(log).replace('\r', '\n'));
  auto* area = Find<QPlainTextEdit>(*window, "LogField");
  QVERIFY(area->isReadOnly());
  QVERIFY(area->tabChangesFocus());
  QCOMPARE(area->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  QCOMPARE(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  // The selection is hidden while the area has no focus, and shown while it has.
  auto highlighted = [area] {
    const QImage shown = area->viewport()->grab().toImage();
    const QColor highlight = area->palette().color(QPalette::Active, QPalette::Highlight);
    int pixels = 0;
    for (int y = 0; y < shown.height(); ++y) {
      for (int x = 0; x < shown.width(); ++x) pixels += shown.pixelColor(x, y) == highlight ? 1 : 0;
    }
    return pixels;
  };
  // Focus changes only take effect in an active window, so the test waits for activation first.
  window->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window.get()));
  area->selectAll();
  // With everything selected, moving focus to the run name must leave no highlighted pixel in the
  // log area.
  Find<QLineEdit>(*window, "RunNameField")->setFocus();
  QCOMPARE(highlighted(), 0);
  area->setFocus();
  QVERIFY(highlighted() > 0);
}

// Checks the fields of both state objects as the window opens, then that an idle tick leaves them
// so.
void WindowLayoutTest::RunStateStartsAsOpened() {
  auto window = MakeWindow();
  const RunState& state = window->State();
  const WindowState& own = window->Own();
  // The opening ThreadState is the two-character text of two double quotes, not an empty string.
  QCOMPARE(own.ThreadState, std::string("\"\""));
  QCOMPARE(own.StartTime, 0);
  // StopTime opens at 2147483647, the largest 32-bit signed value; StartTime opens at 0.
  QCOMPARE(own.StopTime, 2147483647);
  QCOMPARE(own.UpdateInt, 6);
  QVERIFY(state.VerifyFlag);
  QVERIFY(!own.UseOldRunName);
  // CR is the line end that the log uses throughout, as the split on '\r' in
  // LogOpensWithHeaderAndUsersGuide shows.
  QCOMPARE(state.CR, std::string("\r"));
  QVERIFY(state.OutputTypes.empty());
  QCOMPARE(own.BumpArrowRepeat, 0);
  QVERIFY(state.InputFolder.IsNone());
  // A tick with nothing requested changes nothing, also in the opening state.
  window->ThreadTimer_Action();
  QCOMPARE(own.ThreadState, std::string("\"\""));
  QVERIFY(!Find<QPushButton>(*window, "ScanButton")->isEnabled());
}

void WindowLayoutTest::WindowLimitsAndTitleBar() {
  auto window = MakeWindow();
  QCOMPARE(window->windowTitle(), QString("ZUP File Scan"));
  // The central area opens at its smallest, 850 by 590; a resize below that stays there and one
  // above stops at 1200 by 800.
  QCOMPARE(window->centralWidget()->size(), QSize(850, 590));
  // No maximize button, but minimize and close are kept.
  QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
  QVERIFY(window->windowFlags() & Qt::WindowMinimizeButtonHint);
  QVERIFY(window->windowFlags() & Qt::WindowCloseButtonHint);
  // The menu bar shows, though it holds no actions.
  QVERIFY(window->menuBar()->isVisible());
  QVERIFY(window->menuBar()->actions().isEmpty());
  window->resize(400, 300);
  QCOMPARE(window->centralWidget()->size(), QSize(850, 590));
  window->resize(3000, 3000);
  QCOMPARE(window->centralWidget()->size(), QSize(1200, 800));
}

// At the largest size the window is 350 wider and 210 higher than at the smallest. The log area
// grows by both: 490 by 505 becomes 840 by 715.
void WindowLayoutTest::ResizeMovesAnchoredControls() {
  struct Row {
    const char* name;
    QRect place;  // at 1200 x 800: 350 wider, 210 higher
  };
  // Preview and Save keep their top at 540 and grow 210 in height (30 to 240). The bottom row
  // moves down 210 (545 to 755). Every control to the left of the log stays where it opened.
  const Row rows[] = {
      {"LogField", {340, 20, 840, 715}},        {"PreviewButton", {62, 540, 100, 240}},
      {"SaveButton", {178, 540, 100, 240}},     {"SaveLogButton", {350, 755, 80, 25}},
      {"ClearLogButton", {455, 755, 80, 25}},   {"QuitButton", {585, 755, 80, 25}},
      {"VersionText", {720, 753, 110, 30}},     {"InputButton", {70, 20, 200, 25}},
      {"Status", {70, 513, 200, 20}},           {"RunNameField", {154, 389, 85, 20}},
      {"ChannelCheckBox", {86, 467, 140, 20}},  {"StopScroll", {180, 254, 140, 16}},
      {"StopRectangleUp3", {303, 271, 10, 13}}, {"StartText", {28, 209, 120, 35}},
  };
  auto window = MakeWindow();
  window->resize(window->maximumSize());
  QCOMPARE(window->centralWidget()->size(), QSize(1200, 800));
  for (const Row& row : rows) {
    QVERIFY2(PlaceOf(*window, Find<QWidget>(*window, row.name)) == row.place, row.name);
  }
  // Shrinking back to the smallest size puts the anchored controls back at their opening places.
  window->resize(window->minimumSize());
  QCOMPARE(PlaceOf(*window, Find<QWidget>(*window, "LogField")), QRect(340, 20, 490, 505));
  QCOMPARE(PlaceOf(*window, Find<QWidget>(*window, "QuitButton")), QRect(585, 545, 80, 25));
}

void WindowLayoutTest::RunNameFieldTakesTenCharacters() {
  auto window = MakeWindow();
  auto* field = Find<QLineEdit>(*window, "RunNameField");
  // The field opens holding "MyRun", so it is emptied before typing.
  field->clear();
  // Fourteen keys are typed; only the first ten stay.
  QTest::keyClicks(field, "Abcdefghijklmn");
  QCOMPARE(field->text(), QString("Abcdefghij"));
}

void WindowLayoutTest::InputButtonActsOnPress() {
  auto window = MakeWindow();
  // The helper answers the folder dialog hook with an empty text, which the window takes as a
  // cancel.
  const FolderDialogAnswer cancel{QString()};
  QTest::mousePress(Find<QPushButton>(*window, "InputButton"), Qt::LeftButton);
  // The dialog is asked on the press itself, once, starting in the current folder.
  QCOMPARE(cancel.asked, 1);
  QCOMPARE(cancel.startFolder, QDir::currentPath());
  QTest::mouseRelease(Find<QPushButton>(*window, "InputButton"), Qt::LeftButton);
  // The release asks nothing more, and the cancel leaves no input folder chosen.
  QCOMPARE(cancel.asked, 1);
  QVERIFY(window->State().InputFolder.IsNone());
}

void WindowLayoutTest::TabFollowsTheLayout() {
  const QStringList expected = {"InputButton",
                                "MinPopup",
                                "MaxPopup",
                                "VerifyCheck",
                                "ScanButton",
                                "ReportButton",
                                "StartScroll",
                                "StopScroll",
                                "IntervalPopup",
                                "OutputTypePopup",
                                "ExtraPopup",
                                "RunNameField",
                                "DataTypeInFileNameCheckBox",
                                "Col8AsDataTypeCheckBox",
                                "ChannelCheckBox",
                                "PreviewButton",
                                "SaveButton",
                                "LogField",
                                "SaveLogButton",
                                "ClearLogButton",
                                "QuitButton"};
  // Tab skips disabled controls, so every expected stop is enabled first.
  auto window = MakeWindow();
  // Every control enabled, as after a scan, so that Tab stops at each.
  for (const QString& name : expected) Find<QWidget>(*window, name)->setEnabled(true);
  window->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window.get()));
  Find<QWidget>(*window, "InputButton")->setFocus();
  QStringList visited;
  // Records the focused control, then presses Tab, once for each of the 21 expected stops.
  for (int i = 0; i < expected.size(); ++i) {
    visited << QApplication::focusWidget()->objectName();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  QCOMPARE(visited, expected);
  // The Tab after the last stop (QuitButton) wraps round to the first.
  QCOMPARE(QApplication::focusWidget()->objectName(), QString("InputButton"));  // round again
}

void WindowLayoutTest::DisabledRunNameLooksDisabled() {
  auto window = MakeWindow();
  auto* field = Find<QLineEdit>(*window, "RunNameField");
  auto backgroundOf = [field] {
    const QImage shown = field->grab().toImage();
    // Samples one pixel near the right edge at mid-height and takes it as the field's background
    // colour.
    return shown.pixelColor(shown.width() - 4, shown.height() / 2);
  };
  const QColor enabled = backgroundOf();
  QCOMPARE(enabled, QColor(Qt::white));
  field->setEnabled(false);
  // Disabling must change that background, so the field no longer looks white and editable.
  QVERIFY2(backgroundOf() != enabled, "a disabled run name field looks editable");
  // A red name after a refused save stays grey while disabled, and red again when enabled.
  field->setEnabled(true);
  field->setText("no run!");
  // A run name of "no run!" makes the save refuse and turn the name's text red.
  window->SaveButton_Action();
  // The red is set for the active state only; the disabled text colour must stay something other
  // than red.
  QCOMPARE(field->palette().color(QPalette::Active, QPalette::Text), QColor(0xFF, 0, 0));
  QVERIFY(field->palette().color(QPalette::Disabled, QPalette::Text) != QColor(0xFF, 0, 0));
}

void WindowLayoutTest::FolderDialogLeavesNoSettings() {
  // The toolkit's dialog would keep its history in this file of the user's.
  const QFileInfo settingsFile(QSettings(QSettings::UserScope, "QtProject").fileName());
  const bool existed = settingsFile.exists();
  const QDateTime modified = settingsFile.lastModified();
  auto window = MakeWindow();
  bool answered = false;
  QTimer closer;
  // Polls every 10 ms for a modal file dialog and rejects it as a user's cancel would.
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
      answered = true;
      dialog->reject();  // the user cancels
    }
  });
  closer.start(10);
  // The timer fires inside the dialog's own event loop, so this call returns only after the dialog
  // has been rejected.
  window->InputButton_MouseDown();  // the real dialog
  QVERIFY(answered);
  QFileInfo after(settingsFile.filePath());
  // The settings file must be as it was: still absent, or present with the same modification time.
  QCOMPARE(after.exists(), existed);
  if (existed) QCOMPARE(after.lastModified(), modified);
}

// Creates the application and runs every private slot in the order declared.
QTEST_MAIN(WindowLayoutTest)
#include "window_layout_test.moc"
