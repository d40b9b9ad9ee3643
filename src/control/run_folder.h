#pragma once

#include <filesystem>
#include <string_view>

#include "base/status.h"
#include "save/run_folder.h"

// Where a save writes, and whether it may write there. The window's Save button and the
// batch program's save apply the same rules, so both put the run folder in the same place
// and refuse the same folders.

// The item named name beside a folder as the user gave it: a link on the way to the folder
// is not followed, so what a save or a report writes beside a folder given through a link
// sits beside the link, where the user looks for it, not beside its target. A trailing
// separator of the folder is ignored. The run folder is BesideFolderAsGiven(input, RunName).
std::filesystem::path BesideFolderAsGiven(const std::filesystem::path& folder, std::string_view name);

enum class RunFolderCheck {
  kUsable,        // may be written: missing (to be created) or, when allowed, existing
  kExists,        // holds files, and the user has not agreed to save into it yet
  kInputFolder,   // is the input folder itself (by name or through a link): never written
  kLink,          // is a symbolic link: never written through
  kCannotCreate,  // missing and could not be created, or something other than a folder
  kInUse,         // another save (of this or another process) holds the folder
};

// The save status text of a refusal: "RunName files already exist", "RunName is the input
// folder", "RunName folder is a link", "Unable to create folder", "RunName folder in use by
// another save"; empty for kUsable.
std::string_view RunFolderRefusalText(RunFolderCheck check);

// Looks at the run folder without changing anything. A link or the input folder is
// refused every time; an existing folder is refused unless useExisting (the second press
// of Save, or --force) or it holds nothing but the temporaries of a killed save (or
// nothing); a missing one is usable.
RunFolderCheck CheckRunFolder(const std::filesystem::path& runFolder, const std::filesystem::path& inputFolder,
                              bool useExisting);

struct PreparedRunFolder {
  RunFolderCheck check = RunFolderCheck::kCannotCreate;
  // The folder, and whether this call made it; with kUsable opened once and locked, to be
  // written through and held until the save has ended. Abandon it after a refusal.
  RunFolder folder;
  // With kUsable: why the temporaries a killed save left could not all be removed. They
  // take room only, so the save goes on.
  Status sweepFailure = Status::Ok();
};

// CheckRunFolder, then creates a missing folder and makes sure that what stands there now
// is a real folder, not a link or a file, opens it and takes its lock on that handle:
// kUsable means the save may start writing through it. A folder that appears between the check and the creation is
// another's (refused unless useExisting); one that another save holds is kInUse, refused at once. With the lock taken,
// the temporaries that a killed save left in the folder are removed through the same handle (see sweepFailure).
PreparedRunFolder PrepareRunFolder(const std::filesystem::path& runFolder, const std::filesystem::path& inputFolder,
                                   bool useExisting);
