#pragma once

#include <filesystem>
#include <string>

#include "control/run_folder.h"
#include "control/save_settings.h"
#include "control/save_space.h"
#include "run/monitor_range.h"
#include "run/pass_output.h"
#include "save/save_plan.h"

struct PassEnd;

// The start of a save, in one order for the window's Save button and the batch program's
// save: the run folder beside the input folder as given, the names the save would create,
// the link, input-folder and exists checks, the lock of a folder that is there already,
// the free space, the creation and lock of a missing folder. Whatever step refuses, nothing
// is left behind: a refused save creates no folder.

// What the front end answers: the folder, monitors and name the user gave, whether an
// existing run folder may be written (the second press of Save, or --force), and how to ask
// the file system for free space.
struct SaveStartRequest {
  std::filesystem::path inputFolder;  // as the user gave it, links not resolved
  MonitorRange monitors;
  std::string runName;  // a run name CheckRunName accepted
  bool useExisting = false;
  std::int64_t workerCount = 0;  // 0: one worker per hardware thread
  FreeSpaceQuery freeBytes = FreeBytesOnDisk;
};

enum class SaveStartRefusal {
  kNone,
  kUnfitTypeTag,  // the type the file names would carry cannot stand in a file name
  kNameTooLong,   // a name the save would create is longer than the file system holds
  kRunFolder,     // the run folder cannot be used (folderCheck says why)
  kNoSpace,       // the estimate exceeds the free space (space has both figures)
};

struct SaveStart {
  SaveStartRefusal refusal = SaveStartRefusal::kNone;
  RunFolderCheck folderCheck = RunFolderCheck::kUsable;
  std::string unfitType;
  SaveSpace space;
  // The save's plan, with its run name and its run folder, opened and locked once started:
  // what the checks above looked at, and what the pass writes through.
  SavePlan plan;

  bool Started() const { return refusal == SaveStartRefusal::kNone; }
};

// Makes the save's plan once from the settings (PlanSave) with the run name and the run
// folder beside the input folder as given, then checks and prepares the run folder.
// Started() means the save pass may write. What it met and went on past is logged through
// log, each a line of its own: "Free space not checked: ..." when the file system cannot
// tell its free space, "Temporaries of a killed save kept: ..." when they could not be
// removed.
SaveStart StartSave(const SaveSettings& settings, const SaveStartRequest& request, const PassOutput& log);

// After a save: when it failed or was cancelled before it placed any output file, abandons
// its run folder, which removes it when the save start made it, so that a retry is not
// refused as "RunName files already exist". A folder that holds anything is left alone,
// as is every folder after a complete save (its lock is let go with the plan).
void RemoveRunFolderOfFailedSave(RunFolder& folder, const PassEnd& end);
