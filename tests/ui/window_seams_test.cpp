// The window's replaceable functions (folder dialog, quit, free space) are the real ones
// again once a test's answer goes, also when the test step ends early on a failed check:
// no later step can call into an answer that is gone.
#include <typeinfo>

#include "window_test_support.h"

using namespace window_test;

namespace {

// A step that fails while every seam is answered; the failed check returns from it as a
// failed check returns from any test step.
void FailWhileAnswered() {
  const FolderDialogAnswer answer("/nowhere");
  const QuitCatcher quit;
  const FreeSpaceAnswer fullDisk(0);
  QEXPECT_FAIL("", "the step fails on purpose", Abort);
  QVERIFY(false);
}

}  // namespace

class WindowSeamsTest : public QObject {
  Q_OBJECT

 private slots:
  void AnswersGoWhenAStepFails();
  void AnswersAreUsedWhileTheyLive();
};

void WindowSeamsTest::AnswersGoWhenAStepFails() {
  const std::type_info& dialog = MainWindow::FolderDialog.target_type();
  const std::type_info& quit = MainWindow::QuitApplication.target_type();
  const std::type_info& freeSpace = MainWindow::FreeSpace.target_type();
  FailWhileAnswered();
  QVERIFY(MainWindow::FolderDialog.target_type() == dialog);
  QVERIFY(MainWindow::QuitApplication.target_type() == quit);
  QVERIFY(MainWindow::FreeSpace.target_type() == freeSpace);
  // The real query answers again: the temporary folder has room, the full disk is gone.
  const std::optional<std::uint64_t> free = MainWindow::FreeSpace(QDir::tempPath().toStdString()).bytes;
  QVERIFY(free.has_value());
  QVERIFY(*free > 0);
}

void WindowSeamsTest::AnswersAreUsedWhileTheyLive() {
  const std::type_info& dialog = MainWindow::FolderDialog.target_type();
  {
    FolderDialogAnswer answer("/chosen");
    QuitCatcher quit;
    QVERIFY(MainWindow::FolderDialog.target_type() != dialog);
    QCOMPARE(MainWindow::FolderDialog(nullptr, "/start"), QString("/chosen"));
    QCOMPARE(answer.asked, 1);
    QCOMPARE(answer.startFolder, QString("/start"));
    MainWindow::QuitApplication(3);
    QCOMPARE(quit.status, std::optional<int>(3));
  }
  QVERIFY(MainWindow::FolderDialog.target_type() == dialog);
}

QTEST_MAIN(WindowSeamsTest)
#include "window_seams_test.moc"
