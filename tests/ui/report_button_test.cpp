// The Report button: enabled once a scan of the folder in hand has ended, it writes the
// folder's activity page beside the folder on the pass thread, says where, and opens it;
// its second press cancels.
#include <QApplication>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "ui/status_label.h"
#include "window_test_support.h"

using namespace window_test;

namespace {

// While it lives, a report that opens records its page instead of starting a browser, and
// answers whether a browser opened.
class BrowserCatcher {
 public:
  explicit BrowserCatcher(bool browserOpens = true) : previous_(MainWindow::OpenInBrowser) {
    MainWindow::OpenInBrowser = [this, browserOpens](const QString& page) {
      ++opened;
      lastPage = page;
      return browserOpens;
    };
  }
  ~BrowserCatcher() { MainWindow::OpenInBrowser = previous_; }
  BrowserCatcher(const BrowserCatcher&) = delete;
  BrowserCatcher& operator=(const BrowserCatcher&) = delete;

  int opened = 0;
  QString lastPage;

 private:
  std::function<bool(const QString&)> previous_;
};

}  // namespace

class ReportButtonTest : public QObject {
  Q_OBJECT

 private slots:
  void EnabledOnlyAfterAScanOfTheFolderInHand();
  void WritesThePageBesideTheFolderAndOpensIt();
  void SecondPressCancelsAndWritesNothing();
  void ACancelTooLateToStopIsSaid();
  void AFailedPageNamesItsFileAndWhy();
  void AFolderChosenDuringTheReportWaitsForItsScan();
  void WithoutABrowserTheStatusSaysWhereThePageIs();
  void AFileRemovedSinceTheScanIsNamed();
  void AStatusTooWideKeepsBothEnds();
};

void ReportButtonTest::EnabledOnlyAfterAScanOfTheFolderInHand() {
  auto window = MakeWindow();
  auto* report = Find<QPushButton>(*window, "ReportButton");
  const FixtureCopy first("report-known-cells");
  const FixtureCopy second("ui-small");
  ChooseFolder(*window, first.InputFolder());
  QVERIFY(!report->isEnabled());
  QVERIFY(ScanFolder(*window, first.InputFolder()));
  QVERIFY(report->isEnabled());
  ChooseFolder(*window, second.InputFolder());  // not scanned yet
  QVERIFY(!report->isEnabled());
  QVERIFY(ScanFolder(*window, second.InputFolder()));
  QVERIFY(report->isEnabled());
  ChooseFolder(*window, QString());  // the dialog cancelled: no folder in hand
  QVERIFY(!report->isEnabled());
}

void ReportButtonTest::WritesThePageBesideTheFolderAndOpensIt() {
  auto window = MakeWindow();
  const BrowserCatcher browser;
  const FixtureCopy fixture("report-known-cells");
  QVERIFY(ScanFolder(*window, fixture.InputFolder()));
  const QRect scanPlace = PlaceOf(*window, Find<QPushButton>(*window, "ScanButton"));
  Click(*window, "ReportButton");
  QVERIFY(TickUntilIdle(*window));
  const QString page = fixture.Root() + "/input-report.html";
  QCOMPARE(browser.opened, 1);
  QCOMPARE(browser.lastPage, page);
  QVERIFY(std::filesystem::exists(page.toStdString()));
  QCOMPARE(Find<QLabel>(*window, "ScanStatus")->text(), "Report: " + page);
  QVERIFY(window->LogText().contains("Report: " + page + "\r"));
  QCOMPARE(Find<QPushButton>(*window, "ReportButton")->text(), QString("Report"));
  for (const char* name : {"ScanButton", "SaveButton", "PreviewButton", "ReportButton"}) {
    QVERIFY2(Find<QPushButton>(*window, name)->isEnabled(), name);
  }
  QCOMPARE(PlaceOf(*window, Find<QPushButton>(*window, "ScanButton")), scanPlace);
}

void ReportButtonTest::SecondPressCancelsAndWritesNothing() {
  auto window = MakeWindow();
  const BrowserCatcher browser;
  const FixtureCopy fixture("report-known-cells");
  QVERIFY(ScanFolder(*window, fixture.InputFolder()));
  RunState& state = window->State();
  // The report's scan waits at its first line until the cancel has been pressed.
  std::atomic<bool> waited{false};
  window->PassTestHooks().afterScanLine = [&](int, std::int64_t) {
    if (waited.exchange(true)) return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!state.ThreadKill.load() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  };
  Click(*window, "ReportButton");
  window->ThreadTimer_Action();  // starts the report
  auto* button = Find<QPushButton>(*window, "ReportButton");
  QCOMPARE(button->text(), QString("Cancel"));
  QVERIFY(button->isEnabled());
  QVERIFY(!Find<QPushButton>(*window, "ScanButton")->isEnabled());
  QTRY_VERIFY_WITH_TIMEOUT(waited.load(), 20000);  // the report is under way
  Click(*window, "ReportButton");
  QVERIFY(TickUntilIdle(*window));
  window->PassTestHooks().afterScanLine = nullptr;
  QCOMPARE(Find<QLabel>(*window, "ScanStatus")->text(), QString("Report cancel"));
  QCOMPARE(browser.opened, 0);
  QVERIFY(!std::filesystem::exists((fixture.Root() + "/input-report.html").toStdString()));
  QCOMPARE(button->text(), QString("Report"));
}

// A press of Cancel once the page is on the disk and taking its name does not stop the
// report: the page stays, the status line and the log say the cancel came too late, and no
// browser opens.
void ReportButtonTest::ACancelTooLateToStopIsSaid() {
  auto window = MakeWindow();
  const BrowserCatcher browser;
  const FixtureCopy fixture("report-known-cells");
  QVERIFY(ScanFolder(*window, fixture.InputFolder()));
  RunState& state = window->State();
  // The report waits just before its page takes its name until Cancel has been pressed.
  std::atomic<bool> reached{false};
  window->PassTestHooks().beforeReportPlaced = [&] {
    reached = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!state.ThreadKill.load() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  };
  Click(*window, "ReportButton");
  window->ThreadTimer_Action();  // starts the report
  QTRY_VERIFY_WITH_TIMEOUT(reached.load(), 20000);
  Click(*window, "ReportButton");
  QVERIFY(TickUntilIdle(*window));
  window->PassTestHooks().beforeReportPlaced = nullptr;
  const QString page = fixture.Root() + "/input-report.html";
  const QString tooLate = "Report cancel came too late: the report is written";
  QCOMPARE(Find<QLabel>(*window, "ScanStatus")->text(), tooLate);
  QVERIFY2(window->LogText().contains("Report: " + page + "\r" + tooLate + "\r"), qPrintable(window->LogText()));
  QVERIFY(std::filesystem::is_regular_file(page.toStdString()));
  QCOMPARE(browser.opened, 0);
  QCOMPARE(Find<QPushButton>(*window, "ReportButton")->text(), QString("Report"));
}

void ReportButtonTest::AFailedPageNamesItsFileAndWhy() {
  auto window = MakeWindow();
  const BrowserCatcher browser;
  const FixtureCopy fixture("report-known-cells");
  const QString page = fixture.Root() + "/input-report.html";
  std::filesystem::create_directory(page.toStdString());  // a folder where the page goes
  QVERIFY(ScanFolder(*window, fixture.InputFolder()));
  Click(*window, "ReportButton");
  QVERIFY(TickUntilIdle(*window));
  QCOMPARE(Find<QLabel>(*window, "ScanStatus")->text(), QString("Report error"));
  QVERIFY2(window->LogText().contains("Report error\rcannot replace " + page + ": it is a folder\r"),
           qPrintable(window->LogText()));
  QCOMPARE(browser.opened, 0);
  QVERIFY(std::filesystem::is_directory(page.toStdString()));
}

// A folder chosen while the report runs has never been scanned: once the report ends, Save,
// Preview, Report and the bin range wait for its scan, as after choosing it when idle.
void ReportButtonTest::AFolderChosenDuringTheReportWaitsForItsScan() {
  auto window = MakeWindow();
  const BrowserCatcher browser;
  const FixtureCopy first("report-known-cells");
  const FixtureCopy second("ui-small");
  QVERIFY(ScanFolder(*window, first.InputFolder()));
  // The report waits at its first line until the other folder has been chosen.
  std::atomic<bool> reached{false};
  std::atomic<bool> release{false};
  window->PassTestHooks().afterScanLine = [&](int, std::int64_t) {
    if (reached.exchange(true)) return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!release.load() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  };
  Click(*window, "ReportButton");
  window->ThreadTimer_Action();
  QTRY_VERIFY_WITH_TIMEOUT(reached.load(), 20000);
  ChooseFolder(*window, second.InputFolder());
  QVERIFY(Find<QPushButton>(*window, "ReportButton")->isEnabled());  // its Cancel
  QVERIFY(!Find<QPushButton>(*window, "ScanButton")->isEnabled());   // it would cancel the report
  release = true;
  QVERIFY(TickUntilIdle(*window));
  window->PassTestHooks().afterScanLine = nullptr;
  QCOMPARE(browser.opened, 1);  // the first folder's page
  for (const char* name : {"SaveButton", "PreviewButton", "ReportButton"}) {
    QVERIFY2(!Find<QPushButton>(*window, name)->isEnabled(), name);
  }
  for (const char* name : {"StartScroll", "StopScroll"}) {
    QVERIFY2(!Find<ScrollBar64>(*window, name)->isEnabled(), name);
  }
  QVERIFY(Find<QPushButton>(*window, "ScanButton")->isEnabled());
  Click(*window, "ScanButton");
  QVERIFY(TickUntilIdle(*window));
  for (const char* name : {"SaveButton", "PreviewButton", "ReportButton"}) {
    QVERIFY2(Find<QPushButton>(*window, name)->isEnabled(), name);
  }
  QVERIFY(Find<ScrollBar64>(*window, "StartScroll")->isEnabled());
}

void ReportButtonTest::WithoutABrowserTheStatusSaysWhereThePageIs() {
  auto window = MakeWindow();
  const BrowserCatcher browser(false);
  const FixtureCopy fixture("report-known-cells");
  QVERIFY(ScanFolder(*window, fixture.InputFolder()));
  Click(*window, "ReportButton");
  QVERIFY(TickUntilIdle(*window));
  const QString page = fixture.Root() + "/input-report.html";
  QCOMPARE(browser.opened, 1);
  QCOMPARE(Find<QLabel>(*window, "ScanStatus")->text(), "No browser could be opened for " + page);
  QVERIFY2(window->LogText().contains("Report: " + page + "\rNo browser could be opened for " + page + "\r"),
           qPrintable(window->LogText()));
  QVERIFY(std::filesystem::exists(page.toStdString()));
}

// A monitor file scanned and then removed is named with why, on the page and in the log,
// instead of being left out of the report.
void ReportButtonTest::AFileRemovedSinceTheScanIsNamed() {
  auto window = MakeWindow();
  const BrowserCatcher browser;
  const FixtureCopy fixture("report-known-cells");
  QVERIFY(ScanFolder(*window, fixture.InputFolder()));
  QVERIFY(std::filesystem::remove((fixture.InputFolder() + "/Monitor1.txt").toStdString()));
  Click(*window, "ReportButton");
  QVERIFY(TickUntilIdle(*window));
  const QString page = fixture.Root() + "/input-report.html";
  const QString why = "cannot open Monitor1.txt: no longer in the folder";
  QCOMPARE(Find<QLabel>(*window, "ScanStatus")->text(), "Report: " + page);
  QVERIFY2(window->LogText().contains(why + "\rReport: " + page + "\r"), qPrintable(window->LogText()));
  QFile written(page);
  QVERIFY(written.open(QIODevice::ReadOnly));
  QVERIFY(QString::fromUtf8(written.readAll()).contains(why));
}

// A status line too narrow for its text leaves out the middle, keeps both ends in sight and
// holds the whole text in its tooltip; a text that fits is shown whole, with no tooltip.
void ReportButtonTest::AStatusTooWideKeepsBothEnds() {
  auto window = MakeWindow();
  const QString wide = "Report: /home/someone/recordings/2026/laboratory-three/run-seven-report.html";
  const QString narrow = "Report cancel";
  for (const char* name : {"ScanStatus", "Status"}) {
    auto* status = Find<StatusLabel>(*window, name);
    QVERIFY2(status->fontMetrics().horizontalAdvance(wide) > status->contentsRect().width(), name);
    for (const QString& text : {wide, narrow}) {
      if (QString(name) == "ScanStatus") {
        window->State().WriteScanStatus(text.toStdString(), false);
      } else {
        window->State().WriteSaveStatus(text.toStdString(), false);
      }
      window->ThreadTimer_Action();
      QCOMPARE(status->text(), text);
      QHelpEvent help(QEvent::ToolTip, status->rect().center(), status->mapToGlobal(status->rect().center()));
      QApplication::sendEvent(status, &help);
      if (text == narrow) {
        QCOMPARE(status->ShownText(), text);
        QVERIFY(!help.isAccepted());  // no tooltip to show
        continue;
      }
      const QString shown = status->ShownText();
      QVERIFY2(shown.contains(QChar(0x2026)), qPrintable(shown));
      QVERIFY2(shown.startsWith("Report: /"), qPrintable(shown));
      QVERIFY2(shown.endsWith("-report.html"), qPrintable(shown));
      QVERIFY(status->fontMetrics().horizontalAdvance(shown) <= status->contentsRect().width());
      QCOMPARE(QToolTip::text(), wide);
    }
  }
}

QTEST_MAIN(ReportButtonTest)
#include "report_button_test.moc"
