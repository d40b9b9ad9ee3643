#include "base/status.h"

std::string Status::ToString() const {
  if (IsOk()) return {};
  std::string text = what_;
  if (!file_.empty()) {
    if (!text.empty()) text += ' ';
    text += file_.string();
  }
  if (!reason_.empty()) {
    if (!text.empty()) text += ": ";
    text += reason_;
  }
  return text;
}
