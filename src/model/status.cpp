/*
 * Builds a status's text: the what, file and reason parts, with separators only between parts
 * present; an ok status gives an empty text.
 */
#include "model/status.h"

#include <cerrno>
#include <cstring>

Status Status::SystemError(std::string what, std::filesystem::path file, int error) {
  // An error code of 0 is reported as EIO.
  return Error(std::move(what), std::move(file), std::strerror(error != 0 ? error : EIO));
}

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
