// The folder dialog as a GNOME desktop shows it: under the GTK platform theme, with a home
// folder of its own that starts empty. The user picks a folder in the real dialog; the
// program keeps no recently used folders and no settings, so the home folder stays empty.
// The theme's larger font must not clip the window's right-aligned labels either.
//
// GTK needs an X display, so CTest runs this binary under xvfb-run; Qt itself still draws
// offscreen. main() sets the environment before the application object exists.
#include <QApplication>
#include <QDialogButtonBox>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QTemporaryDir>
#include <cstdlib>

#include "window_test_support.h"

using namespace window_test;

namespace {

// Everything below the folder, hidden items too.
QStringList Contents(const QString& folder) {
  QStringList found;
  QDirIterator items(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                     QDirIterator::Subdirectories);
  while (items.hasNext()) found << items.next();
  return found;
}

// Whether the GTK platform theme's plugin is loaded into this process.
bool GtkThemeLoaded() {
  QFile maps("/proc/self/maps");
  return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libqgtk3.so");
}

}  // namespace

class FolderDialogTest : public QObject {
  Q_OBJECT

 public:
  explicit FolderDialogTest(QString home) : home_(std::move(home)) {}

 private slots:
  void ChoosingAFolderLeavesTheHomeFolderUntouched();
  void RightAlignedLabelsShowTheirWholeText();

 private:
  QString home_;
};

void FolderDialogTest::ChoosingAFolderLeavesTheHomeFolderUntouched() {
  QVERIFY2(GtkThemeLoaded(), "the GTK platform theme did not load");
  FixtureCopy fixture("ui-small");
  auto window = MakeWindow();
  // The toolkit's own dialog, answered as a user does: go to the folder, press Choose.
  bool answered = false;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible()) return;
    answer.stop();
    dialog->setDirectory(fixture.InputFolder());
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    QPushButton* choose = buttons != nullptr ? buttons->button(QDialogButtonBox::Open) : nullptr;
    if (choose == nullptr) {
      dialog->reject();
      return;
    }
    answered = true;
    QTest::mouseClick(choose, Qt::LeftButton);
  });
  answer.start(20);
  QTimer::singleShot(30000, [&] {
    if (auto* modal = QApplication::activeModalWidget()) modal->close();  // never hang on a dialog we cannot see
  });
  QTest::mousePress(Find<QPushButton>(*window, "InputButton"), Qt::LeftButton);
  QVERIFY2(answered, "no dialog of the toolkit's own was shown");
  QCOMPARE(QString::fromStdString(window->State().InputFolder.Get().string()), fixture.InputFolder());
  window->ThreadTimer_Action();
  QVERIFY(window->LogText().contains("Monitors: 1 - 2"));
  window.reset();
  const QStringList left = Contents(home_);
  QVERIFY2(left.isEmpty(), qPrintable(left.join(", ")));
}

void FolderDialogTest::RightAlignedLabelsShowTheirWholeText() {
  auto window = MakeWindow();
  const QList<QLabel*> labels = window->findChildren<QLabel*>();
  for (QLabel* label : labels) {
    if (!(label->alignment() & Qt::AlignRight)) continue;
    const int needed = QFontMetrics(label->font()).horizontalAdvance(label->text());
    QVERIFY2(needed <= label->contentsRect().width(), qPrintable(label->objectName()));
  }
  auto* outputTypes = Find<QLabel>(*window, "OutputTypeLabel");
  // Its right edge stays where the layout puts it, beside the popup.
  QCOMPARE(PlaceOf(*window, outputTypes).right(), 36 + 110 - 1);
}

int main(int argc, char** argv) {
  const QTemporaryDir home;
  if (!home.isValid()) return 1;
  qputenv("HOME", home.path().toUtf8());
  for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
    qunsetenv(variable);
  }
  qputenv("XDG_CURRENT_DESKTOP", "GNOME");
  qputenv("QT_QPA_PLATFORMTHEME", "gtk3");
  QApplication app(argc, argv);
  FolderDialogTest test(home.path());
  return QTest::qExec(&test, argc, argv);
}

#include "folder_dialog_test.moc"
