#pragma once

#include "base/status.h"

struct RunState;

// How a scan pass ended; the status line and the last log line say the same.
enum class ScanEnd {
  kComplete,   // every candidate done: "Scan complete"
  kCancelled,  // ThreadKill seen: "Scan cancel"
  kError,      // no input folder, or a file that exists could not be opened or read: "Scan error"
};

// How the pass ended and, when it failed, which file failed and why (for the front ends to
// show beside "Scan error").
struct ScanOutcome {
  ScanEnd end = ScanEnd::kError;
  Status status = Status::Ok();
};

// The scan pass over the run state: reads MonitorMin..MonitorMax and the light controller
// from InputFolder (read anew at every lookup), writes the log and scan status through the
// pending texts, and leaves EarliestAll, LatestAll, OutputTypes and the proposed bin length
// row. Reads VerifyFlag for every line and polls ThreadKill after every line and every
// candidate; leaves ThreadKill as it finds it. Scans several candidates at once on
// WorkerCount workers and reports them in candidate order from the calling thread, so that
// everything it leaves is what one worker leaves; returns when every worker has ended.
// Never throws.
ScanOutcome ScanPass(RunState& state);
