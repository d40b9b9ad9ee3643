#include "base/status.h"

#include "base/path_text.h"

std::string Status::ToString() const {
  if (IsOk()) return {};
  std::string text = what_;
  if (!file_.empty()) {
    if (!text.empty()) text += ' ';
    text += PathText(file_);
  }
  if (!reason_.empty()) {
    if (!text.empty()) text += ": ";
    text += reason_;
  }
  return text;
}
