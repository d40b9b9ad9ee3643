/*
 * A text fits when display-safe and free of refused name characters.
 */
#include "save/file_name_text.h"

#include "model/display_escape.h"

bool FitsInFileName(std::string_view text) {
  return IsDisplaySafe(text) && text.find_first_of("/\\:*?\"<>|") == std::string_view::npos;
}
