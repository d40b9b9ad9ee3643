/*
 * Copies the UTF-8 form of a path byte by byte into a plain string, because u8string holds
 * char8_t.
 */
#include "base/path_text.h"

std::string PathText(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}
