#pragma once

#include "run/pass_end.h"
#include "run/pass_signals.h"

struct RunState;

// The scan pass over the run state: reads MonitorMin..MonitorMax and the light controller
// from InputFolder (read anew at every lookup), writes the log and scan status through the
// pending texts, and leaves EarliestAll, LatestAll, OutputTypes and the proposed bin length
// row. Reads VerifyFlag for every line and polls ThreadKill after every line and every
// candidate; leaves ThreadKill as it finds it. Ends with "Scan complete", "Scan cancel" or
// "Scan error" (no input folder, or a file that exists could not be opened or read; the
// end says which file and why). Scans several candidates at once on WorkerCount workers
// and reports them in candidate order from the calling thread, so that everything it
// leaves is what one worker leaves; returns when every worker has ended. Never throws.
PassEnd ScanPass(RunState& state, const PassHooks& hooks = PassSignals::NoHooks());
