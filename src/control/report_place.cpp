#include "control/report_place.h"

#include <system_error>

#include "control/run_folder.h"
#include "platform/absolute_path.h"
#include "platform/entry.h"

namespace fs = std::filesystem;

namespace {

// The absolute path with links resolved and no trailing separator.
fs::path Resolved(const fs::path& path) {
  std::error_code error;
  fs::path resolved = fs::weakly_canonical(fs::absolute(path), error);
  if (error) resolved = fs::absolute(path).lexically_normal();
  if (!resolved.has_filename() && resolved.has_parent_path()) resolved = resolved.parent_path();
  return resolved;
}

}  // namespace

ReportPlace PlaceReport(const std::string& inputGiven, const std::string& pageGiven) {
  ReportPlace place;
  place.input = Resolved(inputGiven);
  // Only the page's folder is resolved: a link named as the page is the page's own
  // business (refused when it is written), never followed to its target.
  if (pageGiven.empty()) {
    const fs::path asGiven = AbsoluteAsGiven(inputGiven);
    place.page = BesideFolderAsGiven(asGiven, asGiven.filename().string() + "-report.html");
  } else {
    const fs::path given = fs::absolute(pageGiven).lexically_normal();
    place.page = given.has_filename() ? Resolved(given.parent_path()) / given.filename() : Resolved(given);
  }
  if (Resolved(place.page.parent_path()) == place.input) {
    place.check = ReportPlaceCheck::kInsideInput;
  } else if (LookAt(place.page.parent_path(), true).kind != EntryKind::kFolder) {
    place.check = ReportPlaceCheck::kNoFolder;
  }
  return place;
}
