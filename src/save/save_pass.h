#pragma once

#include "run/pass_end.h"
#include "run/pass_output.h"
#include "run/pass_signals.h"
#include "save/save_plan.h"

class PassFolder;

// The save (or preview) pass of a plan: writes the run header, bins every taken monitor
// into the files of the output mode in the plan's run folder, and logs each monitor's
// R/E/S/X/I line through the output. Polls the cancel flag. Ends with "<label> complete",
// "<label> cancel" or "Save error"; never throws. Saves several monitors at once on
// the plan's workers and reports them in monitor order from the calling thread; the files
// of monitors past a cancel or a failure are removed, so that the log and the files are
// what one worker leaves. The monitor a cancel cuts short places its files as far as they
// were written only where no file stood; an earlier save's file stays, the cut text is
// dropped, and its log line says so ("earlier file kept, cut text dropped"). Returns when
// every worker has ended; the end tells whether an output file was created. A plan whose bin
// length is below 1, or whose type tag cannot stand in a file name while the names carry
// it, fails before anything is created.
PassEnd SavePass(const SavePlan& plan, const PassSignals& passSignals, const PassOutput& output);

// The same pass writing into the given folder instead of the run folder on disk (tests give
// it memory). The run folder is still the path the log names. The workers create files in
// the folder from their own threads, one at a time.
PassEnd RunSavePass(const SavePlan& plan, const PassSignals& passSignals, const PassOutput& output, PassFolder& folder);
