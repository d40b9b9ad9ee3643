#pragma once

#include "base/status.h"

struct RunState;
class OutputFolder;

// How a pass ended, for callers that act on it (the batch program's exit status, the
// reason shown beside "Save error", the removal of a run folder that stayed empty).
enum class SaveEnd { Complete, Cancel, Error };
struct SaveOutcome {
  SaveEnd end = SaveEnd::Complete;
  Status status = Status::Ok();  // which file failed and why, when end is Error
  bool outputCreated = false;    // at least one output file took its name
};

// The save (or preview) pass over the run state: normalises OutputTypes, writes the run
// header, bins every taken monitor into the files of the output mode in SaveFolder, and
// logs each monitor's R/E/S/X/I line. Polls ThreadKill. Ends with "<label> complete",
// "<label> cancel" or "Save error"; never throws. Saves several monitors at once on
// WorkerCount workers and reports them in monitor order from the calling thread; the files
// of monitors past a cancel or a failure are removed, so that the log and the files are
// what one worker leaves. Returns when every worker has ended.
SaveOutcome SavePass(RunState& state);

// The same pass writing into the given folder instead of SaveFolder on disk (tests give
// it memory). SaveFolder is still the path the log names. The workers create files in the
// folder from their own threads, one at a time.
SaveOutcome RunSavePass(RunState& state, OutputFolder& folder);
