#pragma once

#include "run/pass_end.h"
#include "run/pass_signals.h"

struct RunState;
class PassFolder;

// The save (or preview) pass over the run state: normalises OutputTypes, writes the run
// header, bins every taken monitor into the files of the output mode in SaveFolder, and
// logs each monitor's R/E/S/X/I line. Polls ThreadKill. Ends with "<label> complete",
// "<label> cancel" or "Save error"; never throws. Saves several monitors at once on
// WorkerCount workers and reports them in monitor order from the calling thread; the files
// of monitors past a cancel or a failure are removed, so that the log and the files are
// what one worker leaves. The monitor a cancel cuts short places its files as far as they
// were written only where no file stood; an earlier save's file stays, the cut text is
// dropped, and its log line says so ("earlier file kept, cut text dropped"). Returns when
// every worker has ended; the end tells whether an output file was created.
PassEnd SavePass(RunState& state, const PassHooks& hooks = PassSignals::NoHooks());

// The same pass writing into the given folder instead of SaveFolder on disk (tests give
// it memory). SaveFolder is still the path the log names. The workers create files in the
// folder from their own threads, one at a time.
PassEnd RunSavePass(RunState& state, PassFolder& folder, const PassHooks& hooks = PassSignals::NoHooks());
