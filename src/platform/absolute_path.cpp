/*
 * Makes a path absolute without resolving links, falling back to the path as given when that
 * fails.
 */
#include "platform/absolute_path.h"

#include <system_error>

std::filesystem::path AbsoluteAsGiven(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error) absolute = path;
  absolute = absolute.lexically_normal();
  // "/a/b/" keeps an empty filename after normalizing; this turns it into "/a/b".
  if (!absolute.has_filename() && absolute.has_parent_path()) absolute = absolute.parent_path();
  return absolute;
}
