#include "report/page_file.h"

#include <string>

#include "base/path_text.h"
#include "platform/name_limit.h"
#include "platform/output_target.h"

SaveStatus CheckPageTarget(const std::filesystem::path& path) {
  if (SaveStatus usable = CheckOutputTarget(OutputTarget::kPage, path, LookAt(path)); !usable.IsOk()) return usable;
  const std::size_t nameMax = NameMax(path.parent_path());
  if (PathText(path.filename()).size() > nameMax) {
    return SaveStatus::Error("cannot create", path,
                             "the name is longer than the " + std::to_string(nameMax) + " bytes the file system holds");
  }
  return SaveStatus::Ok();
}
