#pragma once

struct RunState;

// The save (or preview) pass over the run state: normalises OutputTypes, writes the run
// header, bins every taken monitor into the files of the output mode in SaveFolder, and
// logs each monitor's R/E/S/X/I line. Polls ThreadKill. Ends with "<label> complete",
// "<label> cancel" or "Save error"; never throws.
void SavePass(RunState& state);
