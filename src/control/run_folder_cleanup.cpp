/*
 * Removes again a run folder that a failed or cancelled save created and left without output.
 */
#include "control/run_folder_cleanup.h"

#include "control/run_folder.h"
#include "save/save_pass.h"

void RemoveRunFolderOfFailedSave(const std::filesystem::path& runFolder, bool createdBySave,
                                 const SaveOutcome& outcome) {
  // Any one of these conditions keeps the folder.
  if (!createdBySave || outcome.end == SaveEnd::Complete || outcome.outputCreated || runFolder.empty()) return;
  RemoveUnusedRunFolder(runFolder);
}
