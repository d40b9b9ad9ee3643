// Output type selection: offering the scanned types, marking them at each choice, and
// collecting the marks when a save starts. The rules are the core's; here they meet the
// popup.
#include <QCheckBox>
#include <QComboBox>
#include <QSignalBlocker>

#include "control/output_type_marks.h"
#include "ui/display_text.h"
#include "ui/main_window.h"

namespace {

std::vector<std::string> RowsOf(const QComboBox* popup) {
  std::vector<std::string> rows;
  rows.reserve(static_cast<std::size_t>(popup->count()));
  for (int i = 0; i < popup->count(); ++i) {
    rows.push_back(ToCore(popup->itemText(i)));
  }
  return rows;
}

}  // namespace

void MainWindow::FillOutputTypePopup(const OutputTypeRows& offer) {
  {
    // Adding rows is not a choice; selecting the offered row is.
    const QSignalBlocker blocker(OutputTypePopup);
    OutputTypePopup->clear();
    for (const std::string& row : offer.rows) {
      OutputTypePopup->addItem(FromCore(row));
    }
    OutputTypePopup->setCurrentIndex(-1);
  }
  OutputTypePopup->setCurrentIndex(offer.selectedRow);
}

void MainWindow::OutputTypePopup_Change() {
  const int chosen = OutputTypePopup->currentIndex();
  if (chosen < 0) {
    return;
  }
  const std::vector<std::string> rows = ApplyOutputTypeChoice(RowsOf(OutputTypePopup), chosen,
                                                              ChannelCheckBox->isChecked());
  // Rewriting the rows in place and selecting the chosen row again is no new choice.
  const QSignalBlocker blocker(OutputTypePopup);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    OutputTypePopup->setItemText(static_cast<int>(i), FromCore(rows[i]));
  }
  OutputTypePopup->setCurrentIndex(chosen);
}

std::vector<std::string> MainWindow::MarkedOutputTypes() const { return CollectMarkedTypes(RowsOf(OutputTypePopup)); }
