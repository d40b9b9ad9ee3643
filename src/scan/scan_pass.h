#pragma once

struct RunState;

// The scan pass over the run state: reads MonitorMin..MonitorMax and the light controller
// from InputFolder, writes the log and scan status through the pending texts, and leaves
// EarliestAll, LatestAll, OutputTypes and the proposed bin length row. Polls ThreadKill.
// Ends with "Scan complete", "Scan cancel" or "Scan error"; never throws.
void ScanPass(RunState& state);
