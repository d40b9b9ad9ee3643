// Building the window: every control at its place, with its text, rows, state and
// anchors, made in a fixed order; the keyboard focus then follows the layout.
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "ui/anchored_area.h"
#include "ui/arrow_rectangle.h"
#include "ui/display_text.h"
#include "ui/main_window.h"
#include "ui/scroll_bar64.h"
#include "ui/status_label.h"
#include "ui/users_guide.h"

namespace {

// The size the layout's places are given in, and the window's smallest and starting size; the menu
// bar's height is added when the bar sits in the window.
constexpr QSize kDesignSize(850, 590);
// The largest the content area may grow to, again without the menu bar.
constexpr QSize kLargestSize(1200, 800);
// kAllEdges serves only the log area; kLeftTopBottom only Save and Preview; kLeftBottom the
// buttons and version text along the bottom; controls made without anchors get the default
// Anchors{}.
constexpr Anchors kLeftTop{true, true, false, false};
constexpr Anchors kLeftTopBottom{true, true, false, true};
constexpr Anchors kLeftBottom{true, false, false, true};
constexpr Anchors kAllEdges{true, true, true, true};
// The controller tick's interval: ten ticks a second.
constexpr int kTickMilliseconds = 100;

// The platform's small system font; where the platform has none smaller than its
// regular font, the regular one a size smaller.
QFont SmallSystemFont() {
  const QFont general = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  QFont small = QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont);
  // A font sized in pixels reports a point size of -1, which also falls back. Example: a regular
  // font of 10 points and a smallest of 10 points gives 9 points.
  if (small.pointSizeF() <= 0 || small.pointSizeF() >= general.pointSizeF()) {
    small = general;
    small.setPointSizeF(general.pointSizeF() - 1);
  }
  return small;
}

// Lefts of index 0 to 3 of each set, and whether the set grows upward.
struct RectangleSetLayout {
  const char* name;
  // lefts[i] is the left edge of the rectangle of index i; index 0 sits nearest the gap between a
  // down set and its up set (Start: 72 and 98), and each higher index steps 15 further out.
  std::array<int, 4> lefts;
  // An upward set keeps its bottom at kRectangleUpBottom and its top rises as the height grows;
  // the others keep their top at kRectangleDownTop and reach downward.
  bool growsUp;
};
// Listed in the order of RectangleSet, since BuildRectangleSets reads kRectangleSets[set] with the
// enum value as the index.
constexpr std::array<RectangleSetLayout, 4> kRectangleSets = {{
    {"StartRectangleDown", {72, 57, 42, 27}, false},
    {"StartRectangleUp", {98, 113, 128, 143}, true},
    {"StopRectangleDown", {232, 217, 202, 187}, false},
    {"StopRectangleUp", {258, 273, 288, 303}, true},
}};
// Heights run 10 to 13 by index, so index 0 of either kind spans 274 to 284; index 3 reaches down
// to 287 or up to 271.
constexpr int kRectangleDownTop = 274;
constexpr int kRectangleUpBottom = 284;

}  // namespace

// The area comes first because every Make* function places its control in area_; handlers,
// rectangle connections and the focus order follow only once every member pointer is set, since
// they read those pointers and would otherwise see null.
void MainWindow::BuildWindow() {
  setWindowTitle("ZUP File Scan");
  // With CustomizeWindowHint the listed hints are the only ones: a title, a system menu, minimize
  // and close, and no maximize button.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  menuBar()->setVisible(true);  // shown, with no menus of our own
  area_ = new AnchoredArea(kDesignSize, this);
  // The children take this font from the area unless they set their own; the log area does.
  area_->setFont(SmallSystemFont());
  QPalette labelColors = area_->palette();
  labelColors.setColor(QPalette::WindowText, Qt::black);  // label texts are black whatever the theme
  area_->setPalette(labelColors);
  setCentralWidget(area_);
  // The limits are the content area's; the menu bar, where it sits in the window, comes on top.
  const int menuHeight = menuBar()->isNativeMenuBar() ? 0 : menuBar()->sizeHint().height();
  setMinimumSize(kDesignSize.width(), kDesignSize.height() + menuHeight);
  setMaximumSize(kLargestSize.width(), kLargestSize.height() + menuHeight);
  resize(kDesignSize.width(), kDesignSize.height() + menuHeight);

  BuildRunControls();
  BuildRangeControls();
  BuildOutputControls();
  BuildRectangleSets();
  // Made after the rectangle sets rather than inside a Build* function; it sits at 419, between
  // the run name field at 389 and the column 8 box at 443.
  DataTypeInFileNameCheckBox = MakeCheckBox("DataTypeInFileNameCheckBox", "Include data type in file name",
                                            {86, 419, 240, 20}, true, kLeftTop);
  ConnectHandlers();
  ConnectRectangles();
  SetFocusOrder();
}

// Tab walks the left column from top to bottom, then the log and the buttons under it, left
// to right; the making order would jump about the window.
void MainWindow::SetFocusOrder() {
  const std::array<QWidget*, 21> order = {InputButton,
                                          MinPopup,
                                          MaxPopup,
                                          VerifyCheck,
                                          ScanButton,
                                          ReportButton,
                                          StartScroll,
                                          StopScroll,
                                          IntervalPopup,
                                          OutputTypePopup,
                                          ExtraPopup,
                                          RunNameField,
                                          DataTypeInFileNameCheckBox,
                                          Col8AsDataTypeCheckBox,
                                          ChannelCheckBox,
                                          PreviewButton,
                                          SaveButton,
                                          LogField,
                                          SaveLogButton,
                                          ClearLogButton,
                                          QuitButton};
  // Each call links one widget to the next, so the 21 entries make 20 links; all of them must
  // already exist, which is why this runs last in BuildWindow.
  for (std::size_t i = 1; i < order.size(); ++i) {
    setTabOrder(order[i - 1], order[i]);
  }
}

void MainWindow::BuildRunControls() {
  StartBox = new QGroupBox("First Bin to Save", area_);
  StartBox->setObjectName("StartBox");
  area_->Place(StartBox, {20, 187, 140, 63});
  // LabelText turns the carriage return into a line feed, so this shows as two lines; Event_Open
  // replaces it with the date for position 0.
  StartText = new QLabel(LabelText("Date:\rTime:"), StartBox);
  StartText->setObjectName("StartText");
  StartText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // The geometry is relative to the box, written as the design position minus the box's: 28 - 20 =
  // 8 across and 209 - 187 = 22 down.
  StartText->setGeometry(28 - 20, 209 - 187, 120, 35);
  InputButton = MakeButton("InputButton", "Select Input Data Folder", {70, 20, 200, 25}, true);
  // Input and Quit start enabled; Save, Scan, Report and Preview start disabled.
  QuitButton = MakeButton("QuitButton", "Quit", {585, 545, 80, 25}, true, kLeftBottom);
  OutputTypeLabel = MakeLabel("OutputTypeLabel", "Output Data Types:", {36, 329, 110, 20}, Qt::AlignRight);
  OutputTypePopup = MakePopup("OutputTypePopup", {154, 329, 150, 20}, true);
  OutputTypePopup->addItems({"Monitor Counts", "Monitor Moves", "Monitor Positions", "Tube Counts", "Tube Moves",
                             "Tube Dwell", "Channel Counts", "Channel Moves", "Channel Positions"});
  SaveButton = MakeButton("SaveButton", "Save", {178, 540, 100, 30}, false, kLeftTopBottom);
  ScanButton = MakeButton("ScanButton", "Scan", {120, 108, 100, 25}, false);
  // In the free place right of Scan: no control of the layout moves for it.
  ReportButton = MakeButton("ReportButton", "Report", {230, 108, 90, 25}, false);
  RangeLabel = MakeLabel("RangeLabel", "Monitor Range:", {29, 58, 100, 20}, Qt::AlignRight);
  IntervalLabel = MakeLabel("IntervalLabel", "Bin Length:", {36, 299, 110, 20}, Qt::AlignRight);
  IntervalPopup = MakePopup("IntervalPopup", {154, 299, 120, 20}, true);
  // Only a starting row; IntervalPopup_Open runs after the build.
  IntervalPopup->addItem("60 minutes");
  ExtraLabel = MakeLabel("ExtraLabel", "Extra Readings:", {36, 359, 110, 20}, Qt::AlignRight);
  ExtraPopup = MakePopup("ExtraPopup", {154, 359, 150, 20}, true);
  ExtraPopup->addItems({"Sum into bin", "Average into bin"});
}

void MainWindow::BuildRangeControls() {
  // Both bounds start disabled with one row each; MinPopup_Open and MaxPopup_Open run after the
  // build.
  MinPopup = MakePopup("MinPopup", {140, 58, 60, 20}, false);
  MinPopup->addItem("1");
  // LabelText drops the final line end: "to\r" becomes "to\n" and then "to".
  ToLabel = MakeLabel("ToLabel", "to\r", {203, 59, 20, 20}, Qt::AlignHCenter);
  MaxPopup = MakePopup("MaxPopup", {225, 58, 60, 20}, false);
  MaxPopup->addItem("120");
  // A status line, so a text too wide for its 200 points keeps its start and end; SaveStatus_Open
  // clears it at opening.
  Status = MakeLabel("Status", "Create Status", {70, 513, 200, 20}, Qt::AlignHCenter, {}, kStatusLine);
  // Starts disabled, under the first bin box: the box ends at 187 + 63 = 250 and the bar starts at
  // 254.
  StartScroll = new ScrollBar64(area_);
  StartScroll->setObjectName("StartScroll");
  StartScroll->setEnabled(false);
  area_->Place(StartScroll, {20, 254, 140, 16});
  ClearLogButton = MakeButton("ClearLogButton", "Clear Log", {455, 545, 80, 25}, true, kLeftBottom);
  StopBox = new QGroupBox("Last Bin to Save", area_);
  StopBox->setObjectName("StopBox");
  area_->Place(StopBox, {180, 187, 140, 63});
  StopText = new QLabel(LabelText("Date:\rTime:"), StopBox);
  StopText->setObjectName("StopText");
  StopText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  StopText->setGeometry(188 - 180, 209 - 187, 120, 35);
  StopScroll = new ScrollBar64(area_);
  StopScroll->setObjectName("StopScroll");
  StopScroll->setEnabled(false);
  area_->Place(StopScroll, {180, 254, 140, 16});
  ScanStatus = MakeLabel("ScanStatus", "Scan Status", {70, 83, 200, 20}, Qt::AlignHCenter, {}, kStatusLine);
  // VersionText_Open replaces this text at opening with one built from the version numbers.
  VersionText = MakeLabel("VersionText", "V1.14\r   Quillora Inc", {720, 543, 110, 30}, Qt::AlignLeft, kLeftBottom);
  SaveLogButton = MakeButton("SaveLogButton", "Save Log", {350, 545, 80, 25}, true, kLeftBottom);
}

void MainWindow::BuildOutputControls() {
  RunNameLabel = MakeLabel("RunNameLabel", "RunName:", {36, 389, 110, 20}, Qt::AlignRight);
  SaveBinCount = MakeLabel("SaveBinCount", "0000", {169, 489, 80, 20}, Qt::AlignLeft);
  // The bin and reading counts, with their labels, start hidden.
  SaveBinCount->setVisible(false);
  SaveBinCountLabel = MakeLabel("SaveBinCountLabel", "Bins:", {112, 489, 50, 20}, Qt::AlignRight);
  SaveBinCountLabel->setVisible(false);
  ScanRdgCountText = MakeLabel("ScanRdgCountText", "0000", {187, 143, 75, 20}, Qt::AlignLeft);
  ScanRdgCountText->setVisible(false);
  ScanRdgCountLabel = MakeLabel("ScanRdgCountLabel", "Readings:", {120, 143, 60, 20}, Qt::AlignRight);
  ScanRdgCountLabel->setVisible(false);
  PreviewButton = MakeButton("PreviewButton", "Preview", {62, 540, 100, 30}, false, kLeftTopBottom);
  VerifyCheck = MakeCheckBox("VerifyCheck", "Verify Data", {20, 111, 100, 20}, true);
  // A one-point black bar drawn by its style sheet's background with no frame; it runs from 20 to
  // 322 across the left column.
  HorizLine = new QFrame(area_);
  HorizLine->setObjectName("HorizLine");
  HorizLine->setFrameShape(QFrame::NoFrame);
  HorizLine->setStyleSheet("background-color: #000000;");
  area_->Place(HorizLine, {20, 170, 302, 1});
  // The log controls are made here, between the line and the run name field, in the fixed making
  // order.
  BuildLogControls();
  RunNameField = new QLineEdit("MyRun", area_);
  RunNameField->setObjectName("RunNameField");
  // At most 10 characters; "MyRun" stands in the field at start.
  RunNameField->setMaxLength(10);
  RunNameField->setAlignment(Qt::AlignLeft);
  RunNameField->setFrame(true);
  QPalette fieldColors = RunNameField->palette();
  // Active and inactive get the same colours, so the field looks the same with or without the
  // focus.
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    fieldColors.setColor(group, QPalette::Base, Qt::white);
    fieldColors.setColor(group, QPalette::Text, Qt::black);
  }
  // Disabled (while a pass runs) it keeps the toolkit's grey text on the window's colour,
  // so that it does not look editable.
  fieldColors.setColor(QPalette::Disabled, QPalette::Base, fieldColors.color(QPalette::Disabled, QPalette::Window));
  RunNameField->setPalette(fieldColors);
  area_->Place(RunNameField, {154, 389, 85, 20}, kLeftTop);
  // Owned by the window, so it is deleted with it; it is only started by the constructor, after
  // Event_Open.
  ThreadTimer = new QTimer(this);
  ThreadTimer->setObjectName("ThreadTimer");
  ThreadTimer->setInterval(kTickMilliseconds);
  ChannelCheckBox = MakeCheckBox("ChannelCheckBox", "Make Channel Files", {86, 467, 140, 20}, false, kLeftTop);
  Col8AsDataTypeCheckBox = MakeCheckBox("Col8AsDataTypeCheckBox", "Include data type in column 8", {86, 443, 240, 20},
                                        true, kLeftTop);
}

void MainWindow::BuildLogControls() {
  LogField = new QPlainTextEdit(area_);
  LogField->setObjectName("LogField");
  // Its own regular font instead of the small one the area passes down.
  LogField->setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
  LogField->setReadOnly(true);
  // Read-only but selectable by mouse and keyboard, so the log can be copied.
  LogField->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  LogField->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  LogField->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  LogField->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Tab moves the focus on instead of typing into the log, keeping it in the tab order.
  LogField->setTabChangesFocus(true);
  LogField->setBackgroundVisible(false);
  QPalette logColors = LogField->palette();
  logColors.setColor(QPalette::Base, Qt::white);
  logColors.setColor(QPalette::Text, Qt::black);
  // Without the focus the selection is not shown: it is drawn in the area's own colours.
  logColors.setColor(QPalette::Inactive, QPalette::Highlight, Qt::white);
  logColors.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
  LogField->setPalette(logColors);
  // logText_ keeps the carriage returns; only the shown copy gets line feeds, so LogText() and the
  // area hold the same lines.
  logText_ = QString::fromStdString(UsersGuideText("\r"));
  LogField->setPlainText(DisplayText(logText_));
  // Anchored on all edges; it takes the right column, 340 to 830 across and 20 to 525 down.
  area_->Place(LogField, {340, 20, 490, 505}, kAllEdges);
}

void MainWindow::BuildRectangleSets() {
  // Made in the order StopRectangleUp 3..0, StopRectangleDown 0..3, StartRectangleDown
  // 3..0, StartRectangleUp 0..3; the order only decides which is stacked above which.
  const std::array<std::pair<RectangleSet, bool>, 4> order = {
      {{kStopUp, true}, {kStopDown, false}, {kStartDown, true}, {kStartUp, false}}};
  for (const auto& [set, descending] : order) {
    const RectangleSetLayout& layout = kRectangleSets[set];
    for (int i = 0; i < 4; ++i) {
      // A descending set is made from index 3 down to 0. Example: StopRectangleUp first makes
      // index 3, 13 high, top 284 - 13 = 271, left 303.
      const int index = descending ? 3 - i : i;
      const int height = 10 + index;
      const int top = layout.growsUp ? kRectangleUpBottom - height : kRectangleDownTop;
      auto* rectangle = new ArrowRectangle(layout.name, index, area_);
      area_->Place(rectangle, {layout.lefts[index], top, 10, height}, kLeftTop);
      // Kept by set and index for ConnectRectangles, which BuildWindow runs after this.
      rectangles_[set][index] = rectangle;
    }
  }
}

QLabel* MainWindow::MakeLabel(const char* name, const QString& text, const QRect& place, Qt::Alignment alignment,
                              Anchors anchors, LabelKind kind) {
  // Both kinds get their text through LabelText, so a final line end never shows as an empty line.
  QLabel* label = kind == kStatusLine ? new StatusLabel(LabelText(text), area_) : new QLabel(LabelText(text), area_);
  label->setObjectName(name);
  label->setAlignment(alignment | Qt::AlignVCenter);
  // Label texts cannot be selected or clicked.
  label->setTextInteractionFlags(Qt::NoTextInteraction);
  // A font larger than the layout assumes (a desktop theme's) must not clip the start of a
  // right-aligned text: such a label grows to the left, its right edge stays.
  QRect shown = place;
  const int needed = label->sizeHint().width();
  // QRect::right() is left + width - 1, hence the + 1. Example: RangeLabel at 29, 100 wide, has
  // right 128; a needed 120 gives left 128 + 1 - 120 = 9. The max keeps the left at 0 at least.
  if ((alignment & Qt::AlignRight) && needed > shown.width()) shown.setLeft(std::max(0, shown.right() + 1 - needed));
  area_->Place(label, shown, anchors);
  return label;
}

QPushButton* MainWindow::MakeButton(const char* name, const QString& text, const QRect& place, bool enabled,
                                    Anchors anchors) {
  auto* button = new QPushButton(text, area_);
  button->setObjectName(name);
  // No button is a default button, so Return pressed elsewhere presses none of them.
  button->setAutoDefault(false);
  button->setDefault(false);
  button->setEnabled(enabled);
  area_->Place(button, place, anchors);
  return button;
}

QComboBox* MainWindow::MakePopup(const char* name, const QRect& place, bool enabled) {
  auto* popup = new QComboBox(area_);
  popup->setObjectName(name);
  popup->setEnabled(enabled);
  // Popups get no anchors.
  area_->Place(popup, place);
  return popup;
}

QCheckBox* MainWindow::MakeCheckBox(const char* name, const QString& text, const QRect& place, bool ticked,
                                    Anchors anchors) {
  auto* box = new QCheckBox(text, area_);
  box->setObjectName(name);
  // The box starts ticked or not as the caller asks.
  box->setChecked(ticked);
  area_->Place(box, place, anchors);
  return box;
}
