// The whole road of one run through the real widgets, and the files it writes compared
// with those of zupfilescan-cli for the same settings.
#include <QProcess>

#include "window_test_support.h"

using namespace window_test;

namespace {

// Every file of a folder by name, with its bytes.
QMap<QString, QByteArray> FilesIn(const QString& folder) {
  QMap<QString, QByteArray> files;
  const QDir dir(folder);
  for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
    QFile file(dir.filePath(name));
    if (file.open(QIODevice::ReadOnly)) files.insert(name, file.readAll());
  }
  return files;
}

// The monitor lines of a save's log (from the column header to the end text).
QStringList MonitorLines(QString log) {
  log.replace('\r', '\n');
  const qsizetype from = log.lastIndexOf("Monitor   Readings/Errors/Skips/Extra/Ignored");
  return log.mid(from).split('\n', Qt::SkipEmptyParts);
}

}  // namespace

class RunRoadTest : public QObject {
  Q_OBJECT

 private slots:
  void ScanChooseSaveMatchesTheBatchProgram();
};

void RunRoadTest::ScanChooseSaveMatchesTheBatchProgram() {
  FixtureCopy fixture("ui-small");
  auto window = MakeWindow();

  // Choose the folder and scan.
  QVERIFY(ScanFolder(*window, fixture.InputFolder()));
  QCOMPARE(Find<QLabel>(*window, "ScanStatus")->text(), QString("Scan complete"));

  // The scan proposed one-minute bins; the bars span 08:00 to 08:11 on 12 Mar 15.
  QCOMPARE(Find<QComboBox>(*window, "IntervalPopup")->currentText(), QString("1 minute"));
  auto* start = Find<ScrollBar64>(*window, "StartScroll");
  auto* stop = Find<ScrollBar64>(*window, "StopScroll");
  const qint64 first = start->Minimum64();
  QCOMPARE(stop->Maximum64(), first + 11);
  QCOMPARE(Find<QLabel>(*window, "StartText")->text(), QString("Date: 12 Mar 15\nTime: 08:00:00"));
  QCOMPARE(Find<QComboBox>(*window, "OutputTypePopup")->count(), 5);

  // Move the bars with the rectangles: the first bin two later, the last three earlier.
  for (int i = 0; i < 2; ++i) QTest::mouseClick(Find<ArrowRectangle>(*window, "StartRectangleUp0"), Qt::LeftButton);
  for (int i = 0; i < 3; ++i) QTest::mouseClick(Find<ArrowRectangle>(*window, "StopRectangleDown0"), Qt::LeftButton);
  QCOMPARE(start->Position64(), first + 2);
  QCOMPARE(stop->Position64(), first + 8);
  QCOMPARE(Find<QLabel>(*window, "StopText")->text(), QString("Date: 12 Mar 15\nTime: 08:08:00"));

  // Mark two types, average extra readings, name the run, save.
  ChooseOutputTypeRow(*window, 2);
  ChooseOutputTypeRow(*window, 0);
  Find<QComboBox>(*window, "ExtraPopup")->setCurrentIndex(1);
  auto* runName = Find<QLineEdit>(*window, "RunNameField");
  runName->selectAll();
  QTest::keyClicks(runName, "Road1");
  Click(*window, "SaveButton");
  QVERIFY(TickUntilIdle(*window));
  window->ThreadTimer_Action();
  QCOMPARE(Find<QLabel>(*window, "Status")->text(), QString("Save complete"));
  const WindowState& state = window->Own();
  QCOMPARE(state.StartTime, (first + 2) * 60);
  QCOMPARE(state.StopTime, (first + 8) * 60);
  const QMap<QString, QByteArray> saved = FilesIn(fixture.Root() + "/Road1");
  QCOMPARE(saved.keys(), QStringList({"Road1CtPnLC.txt", "Road1CtPnM001.txt", "Road1CtPnM002.txt"}));
  QCOMPARE(saved.value("Road1CtPnM001.txt").count("\r\n"), 7 * 2);  // bins 08:02 to 08:08, two types

  // The batch program with the same settings, on a copy of the same folder.
  FixtureCopy batchFixture("ui-small");
  QProcess batch;
  batch.start(ZFS_CLI_PATH, {"save", batchFixture.InputFolder(), "--run", "Road1", "--monitors", "1-2", "--bin", "60",
                             "--first", QString::number(state.StartTime), "--last", QString::number(state.StopTime),
                             "--types", "Ct,Pn", "--average"});
  QVERIFY(batch.waitForFinished(60000));
  QCOMPARE(batch.exitCode(), 0);
  QCOMPARE(FilesIn(batchFixture.Root() + "/Road1"), saved);
  QCOMPARE(MonitorLines(QString::fromUtf8(batch.readAllStandardOutput())), MonitorLines(window->LogText()));
}

QTEST_MAIN(RunRoadTest)
#include "run_road_test.moc"
