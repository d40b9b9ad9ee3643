/*
 * Checks, kind by kind of output, whether the entry standing at a path may be written over, and
 * returns an error status naming the path when it may not.
 */
#include "platform/output_target.h"

#include <system_error>

#include "platform/system_error.h"

Status CheckOutputTarget(OutputTarget target, const std::filesystem::path& path, const Entry& standing) {
  switch (target) {
    case OutputTarget::kRunFolderFile:
      if (standing.kind == EntryKind::kFolder) {
        // A folder is refused with the system's own is-a-directory text; a link or any other entry
        // passes, since the rename replaces it.
        return SystemError("cannot create", path, std::make_error_code(std::errc::is_a_directory));
      }
      break;
    case OutputTarget::kPage:
      if (standing.kind != EntryKind::kMissing && standing.kind != EntryKind::kRegular) {
        return Status::Error("cannot replace", path, "it is " + EntryKindText(standing));
      }
      break;
    case OutputTarget::kAppendedLog: {
      // Only an appended log looks past a link: what it leads to is looked at again, so a link to
      // a folder is refused and a link to a file passes.
      const Entry reached = standing.kind == EntryKind::kLink ? LookAt(path, true) : standing;
      if (reached.kind == EntryKind::kFolder) return Status::Error("cannot append to", path, "it is a folder");
      break;
    }
  }
  return Status::Ok();
}
