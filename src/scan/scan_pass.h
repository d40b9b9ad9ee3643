#pragma once

#include "run/pass_end.h"
#include "run/pass_signals.h"

#include <cstdint>

struct RunState;

// What a scan is asked to do, fixed when it starts.
struct ScanRequest {
  std::int64_t monitorMin = 0;  // the numbered monitors to scan; the light controller always
  std::int64_t monitorMax = 0;
  std::int64_t workerCount = 0;  // 0: one worker per hardware thread
};

// The scan pass: reads the request's monitors and the light controller from the shared
// InputFolder (read anew at every lookup), writes the log and scan status through the
// pending texts, and leaves EarliestAll, LatestAll, OutputTypes and the proposed bin length
// row. Reads VerifyFlag for every line and polls ThreadKill after every line and every
// candidate; leaves ThreadKill as it finds it. Ends with "Scan complete", "Scan cancel" or
// "Scan error" (no input folder, or a file that exists could not be opened or read; the
// end says which file and why). Scans several candidates at once on workerCount workers
// and reports them in candidate order from the calling thread, so that everything it
// leaves is what one worker leaves; returns when every worker has ended. Never throws.
PassEnd ScanPass(const ScanRequest& request, RunState& shared, const PassHooks& hooks = PassSignals::NoHooks());
