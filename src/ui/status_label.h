#pragma once

#include <QLabel>
#include <QString>

// A status line: a one-line label whose text, when wider than the label, is shown with its
// middle left out ("Report: /home/…/run7-report.html"), so that both ends of a path stay in
// sight; its tooltip then holds the whole text. text() is always the whole text. A text of
// several lines is shown as a plain label shows it.
class StatusLabel : public QLabel {
  Q_OBJECT

 public:
  using QLabel::QLabel;

  // The text as drawn at the label's present width.
  QString ShownText() const;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
};
