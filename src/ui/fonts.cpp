/*
 * Checks each installed font family in turn and reports whether any matches the name, ignoring
 * letter case.
 */
#include "ui/fonts.h"

#include <QFontDatabase>
#include <QStringList>

bool FontAvailable(const QString& name) {
  const QStringList families = QFontDatabase::families();
  for (const QString& family : families) {
    if (family.compare(name, Qt::CaseInsensitive) == 0) {
      return true;
    }
  }
  return false;
}
