#include "control/run_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

enum class Entry { kMissing, kFolder, kLink, kOther };

Entry Lookup(const fs::path& path, struct stat& info) {
  // What cannot be looked at counts as missing: creating it then fails.
  if (lstat(path.c_str(), &info) != 0) return Entry::kMissing;
  if (S_ISLNK(info.st_mode)) return Entry::kLink;
  return S_ISDIR(info.st_mode) ? Entry::kFolder : Entry::kOther;
}

// The same folder under two names (a run name equal to the input folder's, or an input
// folder reached through a link whose target is the run folder).
bool SameItem(const struct stat& item, const fs::path& other) {
  struct stat otherInfo {};
  return stat(other.c_str(), &otherInfo) == 0 && item.st_dev == otherInfo.st_dev && item.st_ino == otherInfo.st_ino;
}

}  // namespace

fs::path RunFolderBeside(const fs::path& inputFolder, std::string_view runName) {
  fs::path folder = inputFolder.lexically_normal();
  if (!folder.has_filename() && folder.has_parent_path()) folder = folder.parent_path();
  return folder.parent_path() / std::string(runName);
}

fs::path AbsoluteFolderAsGiven(const fs::path& folder) {
  std::error_code error;
  fs::path absolute = fs::absolute(folder, error);
  if (error) absolute = folder;
  absolute = absolute.lexically_normal();
  if (!absolute.has_filename() && absolute.has_parent_path()) absolute = absolute.parent_path();
  return absolute;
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
    case RunFolderCheck::kUsable:
      break;
  }
  return {};
}

RunFolderCheck CheckRunFolder(const fs::path& runFolder, const fs::path& inputFolder, bool useExisting) {
  struct stat info {};
  const Entry entry = Lookup(runFolder, info);
  if (entry == Entry::kMissing) return RunFolderCheck::kUsable;
  if (entry == Entry::kLink) return RunFolderCheck::kLink;
  if (SameItem(info, inputFolder)) return RunFolderCheck::kInputFolder;
  if (!useExisting) return RunFolderCheck::kExists;
  return S_ISDIR(info.st_mode) ? RunFolderCheck::kUsable : RunFolderCheck::kCannotCreate;
}

PreparedRunFolder PrepareRunFolder(const fs::path& runFolder, const fs::path& inputFolder, bool useExisting) {
  PreparedRunFolder prepared;
  prepared.check = CheckRunFolder(runFolder, inputFolder, useExisting);
  if (prepared.check != RunFolderCheck::kUsable) return prepared;
  // mkdir never follows a link of that name: one that appeared meanwhile makes it fail.
  prepared.created = mkdir(runFolder.c_str(), 0777) == 0;
  struct stat info {};
  const Entry now = Lookup(runFolder, info);
  if (now == Entry::kLink) {
    prepared.check = RunFolderCheck::kLink;
  } else if (now != Entry::kFolder) {
    prepared.check = RunFolderCheck::kCannotCreate;
  } else if (SameItem(info, inputFolder)) {
    prepared.check = RunFolderCheck::kInputFolder;
  }
  return prepared;
}

void RemoveUnusedRunFolder(const fs::path& runFolder) {
  rmdir(runFolder.c_str());  // fails, and so keeps the folder, unless it is empty
}
