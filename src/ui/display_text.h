#pragma once

#include <QString>
#include <string>

// Texts of the core are UTF-8 with a carriage return as line end; Qt's controls break
// lines at a line feed. These convert at the boundary, so the stored texts keep their
// carriage returns.

inline QString FromCore(const std::string& text) { return QString::fromStdString(text); }
inline std::string ToCore(const QString& text) { return text.toStdString(); }

// Carriage returns become line feeds.
inline QString DisplayText(QString text) { return text.replace(QLatin1Char('\r'), QLatin1Char('\n')); }

// As DisplayText; a label shows no empty line after a final line end, so that is dropped.
inline QString LabelText(const QString& text) {
  QString shown = DisplayText(text);
  if (shown.endsWith(QLatin1Char('\n'))) {
    shown.chop(1);
  }
  return shown;
}
