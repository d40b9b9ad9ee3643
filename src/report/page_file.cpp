/*
 * Checks a page's target in two steps: first what stands at the path, then the name's byte length
 * against the limit of its folder's file system.
 */
#include "report/page_file.h"

#include <string>

#include "base/path_text.h"
#include "platform/name_limit.h"
#include "platform/output_target.h"

Status CheckPageTarget(const std::filesystem::path& path) {
  if (Status usable = CheckOutputTarget(OutputTarget::kPage, path, LookAt(path)); !usable.IsOk()) return usable;
  const std::size_t nameMax = NameMax(path.parent_path());
  if (PathText(path.filename()).size() > nameMax) {
    return Status::Error("cannot create", path,
                         "the name is longer than the " + std::to_string(nameMax) + " bytes the file system holds");
  }
  return Status::Ok();
}
