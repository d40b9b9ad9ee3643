#pragma once

#include <filesystem>

struct SaveOutcome;

// After a save: when it failed or was cancelled before it placed any output file and this
// save created runFolder, removes the folder again, so that a retry is not refused as
// "RunName files already exist". A folder that holds anything is left alone, as is every
// folder after a complete save.
void RemoveRunFolderOfFailedSave(const std::filesystem::path& runFolder, bool createdBySave,
                                 const SaveOutcome& outcome);
