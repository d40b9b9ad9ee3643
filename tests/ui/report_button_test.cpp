// The Report button: enabled once a scan of the folder in hand has ended, it writes the
// folder's activity page beside the folder on the pass thread, says where, and opens it;
// its second press cancels.
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "window_test_support.h"

using namespace window_test;

namespace {

// While it lives, a report that opens records its page instead of starting a browser.
class BrowserCatcher {
 public:
  BrowserCatcher() : previous_(MainWindow::OpenInBrowser) {
    MainWindow::OpenInBrowser = [this](const QString& page) {
      ++opened;
      lastPage = page;
    };
  }
  ~BrowserCatcher() { MainWindow::OpenInBrowser = previous_; }
  BrowserCatcher(const BrowserCatcher&) = delete;
  BrowserCatcher& operator=(const BrowserCatcher&) = delete;

  int opened = 0;
  QString lastPage;

 private:
  std::function<void(const QString&)> previous_;
};

}  // namespace

class ReportButtonTest : public QObject {
  Q_OBJECT

 private slots:
  void EnabledOnlyAfterAScanOfTheFolderInHand();
  void WritesThePageBesideTheFolderAndOpensIt();
  void SecondPressCancelsAndWritesNothing();
  void AFailedPageNamesItsFileAndWhy();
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

QTEST_MAIN(ReportButtonTest)
#include "report_button_test.moc"
