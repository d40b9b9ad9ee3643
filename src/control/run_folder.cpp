#include "control/run_folder.h"

#include <string>

#include "platform/entry.h"
#include "platform/folder_handle.h"
#include "platform/temporary_file.h"

namespace fs = std::filesystem;

namespace {

// The same folder under two names (a run name equal to the input folder's, or an input
// folder reached through a link whose target is the run folder).
bool SameItem(const Entry& item, const fs::path& other) {
  const Entry otherEntry = LookAt(other, true);
  return otherEntry.kind != EntryKind::kMissing && item.id == otherEntry.id;
}

// CheckRunFolder, telling also whether the folder was there when it was looked at.
struct RunFolderLook {
  RunFolderCheck check = RunFolderCheck::kUsable;
  bool there = false;
};

RunFolderLook LookAtRunFolder(const fs::path& runFolder, const fs::path& inputFolder, bool useExisting) {
  // What cannot be looked at counts as missing: creating it then fails.
  const Entry entry = LookAt(runFolder);
  if (entry.kind == EntryKind::kMissing) return {RunFolderCheck::kUsable, false};
  if (entry.kind == EntryKind::kLink) return {RunFolderCheck::kLink, true};
  if (SameItem(entry, inputFolder)) return {RunFolderCheck::kInputFolder, true};
  // A folder that holds no file yet (a killed save's temporaries at most) has no files to
  // lose; one that cannot be listed may have.
  if (!useExisting && !HoldsOnlyTemporaries(runFolder)) return {RunFolderCheck::kExists, true};
  return {entry.kind == EntryKind::kFolder ? RunFolderCheck::kUsable : RunFolderCheck::kCannotCreate, true};
}

}  // namespace

fs::path BesideFolderAsGiven(const fs::path& folder, std::string_view name) {
  fs::path normal = folder.lexically_normal();
  if (!normal.has_filename() && normal.has_parent_path()) normal = normal.parent_path();
  return normal.parent_path() / std::string(name);
}

std::string_view RunFolderRefusalText(RunFolderCheck check) {
  switch (check) {
    case RunFolderCheck::kExists:
      return "RunName files already exist";
    case RunFolderCheck::kInputFolder:
      return "RunName is the input folder";
    case RunFolderCheck::kLink:
      return "RunName folder is a link";
    case RunFolderCheck::kCannotCreate:
      return "Unable to create folder";
    case RunFolderCheck::kInUse:
      return "RunName folder in use by another save";
    case RunFolderCheck::kUsable:
      break;
  }
  return {};
}

RunFolderCheck CheckRunFolder(const fs::path& runFolder, const fs::path& inputFolder, bool useExisting) {
  return LookAtRunFolder(runFolder, inputFolder, useExisting).check;
}

PreparedRunFolder PrepareRunFolder(const fs::path& runFolder, const fs::path& inputFolder, bool useExisting) {
  PreparedRunFolder prepared;
  const RunFolderLook look = LookAtRunFolder(runFolder, inputFolder, useExisting);
  prepared.check = look.check;
  if (prepared.check != RunFolderCheck::kUsable) return prepared;
  // Usable and there already: allowed, or free. Only one that appears after the look is
  // another's.
  const bool takeExisting = useExisting || look.there;
  // Never made through a link of that name: one that appeared meanwhile makes it fail.
  const MadeFolder made = MakeFolder(runFolder);
  prepared.folder = RunFolder(runFolder, made == MadeFolder::kMade);
  // Made by someone else since the check (another save, most likely): it exists.
  if (made == MadeFolder::kExists && !takeExisting) {
    prepared.check = CheckRunFolder(runFolder, inputFolder, false);
    if (prepared.check == RunFolderCheck::kUsable) prepared.check = RunFolderCheck::kCannotCreate;
    return prepared;
  }
  const Entry now = LookAt(runFolder);
  if (now.kind == EntryKind::kLink) {
    prepared.check = RunFolderCheck::kLink;
  } else if (now.kind != EntryKind::kFolder) {
    prepared.check = RunFolderCheck::kCannotCreate;
  } else if (SameItem(now, inputFolder)) {
    prepared.check = RunFolderCheck::kInputFolder;
  }
  if (prepared.check != RunFolderCheck::kUsable) return prepared;
  Status failure = Status::Ok();
  switch (prepared.folder.Claim(failure)) {
    case LockOutcome::kTaken:
      break;
    case LockOutcome::kBusy:
      prepared.check = RunFolderCheck::kInUse;
      return prepared;
    case LockOutcome::kFailed:
      prepared.check = RunFolderCheck::kCannotCreate;
      return prepared;
  }
  prepared.sweepFailure = SweepStaleTemporaries(prepared.folder.Handle()).failure;
  return prepared;
}
