/*
 * Joins the what, file and reason of a failed status into one line, with separators only between
 * the parts that are present.
 */
#include "base/status.h"

#include "base/path_text.h"

std::string Status::ToString() const {
  if (IsOk()) return {};
  std::string text = What();
  if (!File().empty()) {
    if (!text.empty()) text += ' ';
    text += PathText(File());
  }
  if (!Reason().empty()) {
    if (!text.empty()) text += ": ";
    text += Reason();
  }
  return text;
}
