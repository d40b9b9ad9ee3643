/*
 * Resolves the input folder and the page path to absolute form and marks whether the page can be
 * written where it would go.
 */
#include "report/report_place.h"

#include <system_error>

namespace fs = std::filesystem;

namespace {

// The absolute path with links resolved and no trailing separator.
fs::path Resolved(const std::string& path) {
  std::error_code error;
  // weakly_canonical resolves links in the part of the path that exists. On error the path is only
  // made absolute and normalised lexically.
  fs::path resolved = fs::weakly_canonical(fs::absolute(path), error);
  if (error) resolved = fs::absolute(path).lexically_normal();
  // A path such as "a/b/" has an empty filename, so its parent "a/b" is used in its place.
  if (!resolved.has_filename() && resolved.has_parent_path()) resolved = resolved.parent_path();
  return resolved;
}

}  // namespace

ReportPlace PlaceReport(const std::string& inputGiven, const std::string& pageGiven) {
  ReportPlace place;
  place.input = Resolved(inputGiven);
  place.page = pageGiven.empty() ? place.input.parent_path() / (place.input.filename().string() + "-report.html")
                                 : Resolved(pageGiven);
  std::error_code error;
  // The inside-input check comes first. is_directory with an error code returns false on error,
  // which also counts as a missing folder.
  if (place.page.parent_path() == place.input) {
    place.check = ReportPlaceCheck::kInsideInput;
  } else if (!fs::is_directory(place.page.parent_path(), error)) {
    place.check = ReportPlaceCheck::kNoFolder;
  }
  return place;
}
