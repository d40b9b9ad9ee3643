#pragma once

#include <string>

struct RunState;
class OutputFolder;

// The save (or preview) pass over the run state: normalises OutputTypes, writes the run
// header, bins every taken monitor into the files of the output mode in SaveFolder, and
// logs each monitor's R/E/S/X/I line. Polls ThreadKill. Ends with "<label> complete",
// "<label> cancel" or "Save error"; never throws.
void SavePass(RunState& state);

// How a pass ended, for callers that act on it (the batch program's exit status).
enum class SaveEnd { Complete, Cancel, Error };
struct SaveOutcome {
  SaveEnd end = SaveEnd::Complete;
  std::string errorDetail;  // what failed, when end is Error (not part of the log)
};

// The same pass writing into the given folder instead of SaveFolder on disk (tests give
// it memory). SaveFolder is still the path the log names.
SaveOutcome RunSavePass(RunState& state, OutputFolder& folder);
